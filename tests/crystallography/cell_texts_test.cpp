#include <gtest/gtest.h>

#include <array>
#include <string>

#include "crystallography/form_expansion.h"
#include "crystallography/structure_symmetry.h"
#include "model/text_stream.h"
#include "tests/model/comma_locale.h"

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

// A structure file's cell, and the cell a Python caller gives, are read with
// a decimal point even where the locale writes a comma.
TEST(CellTexts, CellFromTextsReadsThePointWhateverTheLocale)
{
    const std::array<std::string, 3> lengths{"5.640200", "5.640200", "1.25e1"};
    const std::array<std::string, 3> angles{"90", "90", "119.75"};
    const Cell expected{5.6402f, 5.6402f, 12.5f, 90, 90, 119.75f};
    const auto expectCell = [&] {
        Cell cell{};
        EXPECT_EQ(CellFromTexts(lengths, angles, cell), "");
        EXPECT_EQ(cell.a, expected.a);
        EXPECT_EQ(cell.c, expected.c);
        EXPECT_EQ(cell.gamma, expected.gamma);
        EXPECT_NE(CellFromTexts({"5,6402", "1", "1"}, angles, cell), "");
    };
    expectCell();
    testing::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    expectCell();
}

} // namespace
} // namespace quanvex
