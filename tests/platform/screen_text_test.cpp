#include "platform/screen_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quanvex {
namespace {

TEST(ScreenText, UnicodeNamesTakeTheirCodePageCharactersOrAQuestionMark)
{
    struct Case {
        std::string utf8;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"QUARTZ.IND", "QUARTZ.IND"},
        {"", ""},
        {"K\xC3\xA4se.ind", "K\x84se.ind"},                       // ä
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\x8E\x99\x9A\xE1"},   // ÄÖÜß
        {"\xC3\xA9t\xC3\xA9 \xC2\xB0", "\x82t\x82 \xF8"},           // été °
        {"\xCE\xB1-quartz", "\xE0-quartz"},                       // α, three bytes to one
        {"\xE2\x88\x9E", "\xEC"},                                  // ∞
        {"\xC5\x99\xC3\xAD\xC5\xAF", "?\xA1?"},                    // ř í ů: two the code page lacks
        {"\xF0\x9F\x92\x8E gem", "? gem"},                         // four bytes, not in the code page
        {"Latin-1 \xE4 alone", "Latin-1 ? alone"},                 // no UTF-8 character
        {"cut \xC3", "cut ?"},                                     // ends inside a character
        {"\xC0\xAF overlong", "?? overlong"},
        {"\xED\xA0\x80 surrogate", "??? surrogate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenText(c.utf8), c.shown) << c.utf8;
}

} // namespace
} // namespace quanvex
