#include "platform/font8x8.h"

#include <gtest/gtest.h>

namespace quanvex {
namespace {

// The raw VGA font's own code page puts other letters at 9B, 9D and AF; the
// table must hold code page 437's cent, yen and right guillemet there.
TEST(Font8x8Test, HoldsCodePage437) {
    struct Case {
        int character;
        Glyph8x8 rows;
    };
    const Case cases[] = {
        {'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
        {' ', {0, 0, 0, 0, 0, 0, 0, 0}},
        {0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},   // cent sign
        {0x9D, {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x18}},   // yen sign
        {0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},   // right guillemet
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},   // full block
        {0xF8, {0x38, 0x6C, 0x6C, 0x38, 0x00, 0x00, 0x00, 0x00}},   // degree sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437Font[static_cast<std::size_t>(c.character)], c.rows) << "character " << c.character;
    }
}

} // namespace
} // namespace quanvex
