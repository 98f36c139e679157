#include <gtest/gtest.h>

#include <string>

#include "crystallography/form_expansion.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// Every number of a cell line reads back as the number that was read, also
// those that six decimals do not hold: a written description must read.
TEST(CellTexts, EveryCellNumberReadsBackAsItWas)
{
    const struct {
        float value;
        const char* text;   // the first field of the lengths line
    } cases[] = {
        {11.526f, "11.526"},
        {90.0f, "90.00"},
        {4e-11f, "3.99999998401678880E-0011"},
        {1.25e-7f, "1.24999999684405338E-0007"},
    };
    for (const auto& c : cases) {
        const CellTexts texts = ExactCellTexts({c.value, 1, 1, 90, 90, 90});
        TextStream in = TextStream::FromMemory(texts.lengths);
        EXPECT_EQ(ReadReal(in), c.value) << texts.lengths;
        EXPECT_EQ(in.error(), 0) << texts.lengths;
        EXPECT_EQ(TrimBlanks(texts.lengths.substr(0, texts.lengths.find(' ', 1))), c.text);
    }
}

} // namespace
} // namespace quanvex
