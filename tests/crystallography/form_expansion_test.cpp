/*
 * Checks how a form, one face named by its indices, becomes the full set of faces that a point
 * group makes from it, and how those faces are written as a description. ExpandForm is tested
 * alone against known counts, hand-written symmetry and a fixed order. ExpandForms is then tested
 * on whole sources for duplicates, limits, refusals and warnings, and the text functions for
 * numbers that read back unchanged. Sources are parsed from memory, so no test here writes a file.
 * The last test covers the lattice check on its own.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/crystallography/many_forms.h"

#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/point_group.h"
#include "model/crystal_file.h"

namespace quanvex {
namespace {

// An unknown symbol is reported as a failure, and an empty group is returned in place of reading
// an empty optional, so the remaining cases still run.
PointGroup Class(const char* symbol)
{
    const std::optional<PointGroup> group = FindPointGroup(symbol);
    EXPECT_TRUE(group) << symbol;
    return group.value_or(PointGroup{});
}

struct CountCase {
    const char* symbol;
    MillerIndex form;
    std::size_t faces;
};

TEST(FormExpansion, GeneralAndSpecialFormsHaveTheirFaceCounts)
{
    // The counts follow from the distinct orders and signs of the indices: in m-3m, {321} has 6
    // orders times 8 signs, 48, while {211} has 3 orders times 8, 24, and {100} has 3 times 2, 6.
    // The pairs 321 and 312, and -42m and -4m2, are the same class set differently on the axes, so
    // the same indices give different counts.
    const CountCase cases[] = {
        {"m-3m", {1, 0, 0}, 6},  {"m-3m", {1, 1, 1}, 8},   {"m-3m", {1, 1, 0}, 12}, {"m-3m", {2, 1, 1}, 24},
        {"m-3m", {3, 2, 1}, 48}, {"m-3m", {-2, -1, 1}, 24}, {"m-3", {2, 1, 0}, 12},  {"432", {2, 1, 0}, 24},
        {"-43m", {1, 1, 1}, 4},  {"23", {3, 2, 1}, 12},     {"321", {1, 0, 1}, 6},   {"321", {2, -1, 0}, 3},
        {"312", {2, -1, 0}, 6},  {"-3m1", {1, 0, 1}, 6},    {"6/mmm", {1, 0, 1}, 12}, {"-1", {1, 1, 1}, 2},
        {"1", {1, 1, 1}, 1},     {"2/m", {-1, 1, 1}, 4},    {"2/m", {0, 1, 0}, 2},   {"2", {1, 0, 0}, 2},
        {"m", {0, 1, 0}, 2},     {"mmm", {1, 1, 1}, 8},     {"mm2", {0, 0, 1}, 1},   {"-42m", {1, 1, 1}, 4},
        {"-4m2", {1, 1, 1}, 8},  {"4/mmm", {0, 0, 1}, 2},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(ExpandForm(Class(c.symbol), c.form).size(), c.faces)
            << c.symbol << " {" << c.form[0] << c.form[1] << c.form[2] << "}";
}

// Maps of indices written out by hand for three classes; the closure of a
// face under them is its form, without the symmetry database.
using IndexMap = std::function<MillerIndex(const MillerIndex&)>;

// A few generators are enough for a class, since Closure applies them again and again until
// nothing new appears.
struct HandClass {
    const char* symbol;
    std::vector<IndexMap> generators;
};

std::set<MillerIndex> Closure(const std::vector<IndexMap>& generators, const MillerIndex& face)
{
    std::set<MillerIndex> orbit = {face};
    std::vector<MillerIndex> open = {face};
    // A face is put on the open list only when the insertion finds it new, so each is handled once
    // and the loop ends with the finite form. Inverse maps are not needed, because repeating a map
    // of finite order leads back to the start. With the m-3m maps (0 0 1) leads to (0 1 0), then
    // (1 0 0), then (-1 0 0), and ends at six faces.
    while (!open.empty()) {
        const MillerIndex next = open.back();
        open.pop_back();
        for (const IndexMap& map : generators)
            if (orbit.insert(map(next)).second)
                open.push_back(map(next));
    }
    return orbit;
}

TEST(FormExpansion, FormsAgreeWithSymmetryWrittenOutByHand)
{
    // For 321 the three-fold map takes (1 0 1) to (0 -1 1), then to (-1 1 1) and back to (1 0 1);
    // the two-fold map takes (1 0 1) to (1 -1 -1).
    const HandClass classes[] = {
        // Cubic holohedry: every order and every sign of h, k, l.
        {"m-3m",
         {[](const MillerIndex& h) { return MillerIndex{h[1], h[2], h[0]}; },
          [](const MillerIndex& h) { return MillerIndex{h[1], h[0], h[2]}; },
          [](const MillerIndex& h) { return MillerIndex{-h[0], h[1], h[2]}; }}},
        // Pyritohedral: cyclic orders only, every sign.
        {"m-3",
         {[](const MillerIndex& h) { return MillerIndex{h[1], h[2], h[0]}; },
          [](const MillerIndex& h) { return MillerIndex{-h[0], h[1], h[2]}; }}},
        // Hexagonal axes: the three-fold axis along c takes (h k l) to (k i l)
        // with i = -h - k; the two-fold axis along a to (h i -l).
        {"321",
         {[](const MillerIndex& h) { return MillerIndex{h[1], -h[0] - h[1], h[2]}; },
          [](const MillerIndex& h) { return MillerIndex{h[0], -h[0] - h[1], -h[2]}; }}},
        // Unique axis b: the two-fold axis along b and the centre of symmetry.
        {"2/m",
         {[](const MillerIndex& h) { return MillerIndex{-h[0], h[1], -h[2]}; },
          [](const MillerIndex& h) { return MillerIndex{-h[0], -h[1], -h[2]}; }}},
    };
    for (const HandClass& hand : classes) {
        const PointGroup group = Class(hand.symbol);
        // All 343 index triples from -3 to 3 are tried, which covers general and special
        // positions, negative namings and (0 0 0), whose form is itself alone.
        for (int h = -3; h <= 3; ++h)
            for (int k = -3; k <= 3; ++k)
                for (int l = -3; l <= 3; ++l) {
                    const std::vector<MillerIndex> faces = ExpandForm(group, {h, k, l});
                    EXPECT_EQ(std::set<MillerIndex>(faces.begin(), faces.end()), Closure(hand.generators, {h, k, l}))
                        << hand.symbol << " (" << h << " " << k << " " << l << ")";
                    // The comparison of sets above ignores order and hides repeats; equal sizes
                    // show that no face was returned twice.
                    EXPECT_EQ(std::set<MillerIndex>(faces.begin(), faces.end()).size(), faces.size());
                }
    }
}

TEST(FormExpansion, TheNamingFaceComesFirstThenTheOthersByDecreasingIndices)
{
    // The others are sorted by h, then k, then l, from high to low. The naming face is taken out
    // of its place and put in front: (0 0 -1) would otherwise stand between (0 0 1) and (0 -1 0).
    EXPECT_EQ(ExpandForm(Class("m-3m"), {0, 0, -1}),
              (std::vector<MillerIndex>{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}}));
    EXPECT_EQ(ExpandForm(Class("321"), {1, 0, 1}),
              (std::vector<MillerIndex>{{1, 0, 1}, {1, -1, -1}, {0, 1, -1}, {0, -1, 1}, {-1, 1, 1}, {-1, 0, -1}}));
    EXPECT_EQ(ExpandForm(Class("2/m"), {-1, 1, 1}),
              (std::vector<MillerIndex>{{-1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}));
}

// A source model read from the text of a description.
std::unique_ptr<CrystalModel> Source(const std::string& text)
{
    // The file name is only handed to the reader as a label, since the text comes from memory.
    auto model = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(text);
    const LoadResult read = ReadCrystalDescription(*model, in, "forms.ind");
    EXPECT_TRUE(read.ok()) << read.error.Message();
    return model;
}

TEST(FormExpansion, FormsFollowTheSourceWithTheirDistanceAndColourAndAFaceOnlyOnce)
{
    // The line that first yields a face decides its distance and colour: (0 -1 0) keeps 1.50 and
    // 12 from the first line, and the 3 and 4 of the third line appear nowhere in the result.
    const auto source = Source("10 10 10 90 90 90\r\n3\r\n1 0 0 1.5 12\r\n1 1 1 2 9\r\n0 -1 0 3 4\r\n");
    const ExpandedForms full = ExpandForms(*source, Class("m-3m"), "forms.ind");
    ASSERT_TRUE(full.status.ok()) << full.status.error.Message();
    EXPECT_TRUE(full.status.warnings.empty());
    ASSERT_EQ(full.rows.size(), 14u);   // {100} 6 + {111} 8; (0-10) is already a face of {100}
    EXPECT_EQ(FormsDescriptionText(source->cell, full.rows),
              "10.00  10.00  10.00  90.00  90.00  90.00 \r\n14\r\n"
              "  1   0   0  1.50  12\r\n  0   1   0  1.50  12\r\n  0   0   1  1.50  12\r\n"
              "  0   0  -1  1.50  12\r\n  0  -1   0  1.50  12\r\n -1   0   0  1.50  12\r\n"
              "  1   1   1  2.00   9\r\n  1   1  -1  2.00   9\r\n  1  -1   1  2.00   9\r\n"
              "  1  -1  -1  2.00   9\r\n -1   1   1  2.00   9\r\n -1   1  -1  2.00   9\r\n"
              " -1  -1   1  2.00   9\r\n -1  -1  -1  2.00   9\r\n");
}

TEST(FormExpansion, TheDescriptionKeepsTheCellAsRead)
{
    // A cell number gets at least two decimals and more where it needs them: 1E1 becomes 10.00 and
    // 4.9134 keeps its four. The count of 0 makes a valid source that is nothing but a cell.
    const auto source = Source("11.526 4.9134 1E1 90 109.47 120.0\r\n0\r\n");
    EXPECT_EQ(FormsDescriptionText(source->cell, {}), "11.526  4.9134  10.00  90.00  109.47  120.00 \r\n0\r\n");
    // Six decimals are the limit in this text, so 0.1234567 is rounded to 0.123457.
    const auto odd = Source("0.1234567 3 3 89.999999 90 90\r\n0\r\n");
    EXPECT_EQ(FormsDescriptionText(odd->cell, {}), "0.123457  3.00  3.00  90.00  90.00  90.00 \r\n0\r\n");
}

TEST(FormExpansion, TheDescriptionKeepsEveryDistanceAsRead)
{
    // Each distance with the decimals it needs to read back as the same float.
    const struct {
        float distance;
        const char* text;
    } cases[] = {
        {1.0f, " 1.00"},         {1.1f, " 1.10"},          {1.2345f, "1.2345"},        {1.154701f, "1.154701"},
        {1.23456789f, "1.2345679"}, {12345.678f, "12345.678"}, {0.001f, "0.001"},        {3e-7f, "0.0000003"},
    };
    for (const auto& c : cases) {
        // The text has at least two decimals and is padded to at least five characters, so 1.1
        // becomes " 1.10"; the blank has to be trimmed before parsing. 1.23456789f needs seven
        // decimals, 1.2345679, to give the same float again.
        const std::string text = ExactDistanceText(c.distance);
        EXPECT_EQ(text, c.text) << c.distance;
        EXPECT_EQ(ParseReal(TrimBlanks(text)).value, c.distance) << text;
    }
    // Too small for nine decimals: the scientific form, with every digit.
    const std::string tiny = ExactDistanceText(1.234567e-9f);
    // With nine decimals this value would shrink to 0.000000001 and read back as another float.
    // The test asks for an exponent and the exact value, not for a particular spelling.
    EXPECT_NE(tiny.find('E'), std::string::npos) << tiny;
    EXPECT_EQ(ParseReal(tiny).value, 1.234567e-9f) << tiny;
    // The longer distance pushes the colour to the right, but a blank still separates the fields.
    const std::vector<CrystalRow> rows = {{1, 0, 0, 1.2345f, 3}, {0, 1, 0, 1.0f, 4}};
    EXPECT_EQ(FormsDescriptionText(Source("1 1 1 90 90 90\r\n0\r\n")->cell, rows),
              "1.00  1.00  1.00  90.00  90.00  90.00 \r\n2\r\n  1   0   0 1.2345   3\r\n  0   1   0  1.00   4\r\n");
}

TEST(FormExpansion, RefusesMoreFacesThanACrystalHoldsNamingTheLine)
{
    // 20 general forms of 48 faces fit; the 21st does not.
    const auto source = Source(testing::TwentyOneGeneralForms());
    const ExpandedForms full = ExpandForms(*source, Class("m-3m"), "forms.ind");
    EXPECT_FALSE(full.status.ok());
    EXPECT_EQ(full.status.error.Message(),
              "forms.ind, line 23: the forms up to this line give 1008 faces in m-3m; a crystal has at most 1000");
    // A refusal hands back no rows, not even those of the forms that fitted.
    EXPECT_TRUE(full.rows.empty());

    // Six general forms of 4/mmm and {100} make exactly 100 faces.
    const std::string hundred = "1 1 2 90 90 90\r\n7\r\n3 2 1 1 1\r\n4 2 1 1 1\r\n5 2 1 1 1\r\n"
                                "6 2 1 1 1\r\n4 3 1 1 1\r\n5 3 1 1 1\r\n1 0 0 1 1\r\n";
    // A general form of 4/mmm has 16 faces, and {100} has 4 because c is not equivalent to a and
    // b: 6 times 16 plus 4 is 100.
    EXPECT_EQ(ExpandForms(*Source(hundred), Class("4/mmm"), "forms.ind").rows.size(), 100u);
}

TEST(FormExpansion, RefusesIndicesThatAreNotWholeNumbers)
{
    for (const char* face : {"1.5 0 0 1 1", "1 0 1000 1 1", "0 1E30 0 1 1"}) {
        const auto source = Source(std::string("1 1 1 90 90 90\r\n2\r\n1 1 1 1 1\r\n") + face + "\r\n");
        const ExpandedForms full = ExpandForms(*source, Class("m-3m"), "forms.ind");
        EXPECT_EQ(full.status.error.Message(),
                  "forms.ind, line 4: the indices of a form must be whole numbers from -999 to 999")
            << face;
        EXPECT_TRUE(full.rows.empty());
    }
}

TEST(FormExpansion, WarnsWhenTheCellDoesNotFitTheClassButExpands)
{
    // c is 2 % longer than a and b, far beyond the 0.1 % allowed. The status stays ok, and the
    // warning travels with the six rows.
    const auto source = Source("5 5 5.1 90 90 90\r\n1\r\n1 0 0 1 12\r\n");
    const ExpandedForms full = ExpandForms(*source, Class("m-3m"), "forms.ind");
    ASSERT_TRUE(full.status.ok());
    EXPECT_EQ(full.rows.size(), 6u);
    EXPECT_EQ(full.status.warnings,
              std::vector<std::string>{"the cell does not fit the cubic lattice of m-3m (a = b = c and alpha = "
                                       "beta = gamma = 90 degrees, within 0.1 % and 0.01 degrees)"});
}

struct FitCase {
    Cell cell;
    const char* symbol;
    bool fits;
};

TEST(LatticeFit, EachSystemAsksForItsCellWithinTheTolerances)
{
    // Several cases come in pairs just inside and just outside a limit: angles of 90.009 and
    // 90.011 lie on either side of the 0.01 degrees. Others move one cell between classes: beta =
    // 100 fits 2/m but not mmm, alpha = 91 breaks 2/m as well, and -1 accepts unequal edges and
    // oblique angles.
    const FitCase cases[] = {
        {{10, 10, 10, 90, 90, 90}, "m-3m", true},
        {{10, 10, 10.0099f, 90, 90, 90}, "23", true},        // 0.099 %
        {{10, 10, 10.0101f, 90, 90, 90}, "23", false},       // 0.101 %
        {{10, 10, 10, 90, 90, 90.009f}, "m-3m", true},
        {{10, 10, 10, 90, 90, 90.011f}, "m-3m", false},
        {{5, 5, 7, 90, 90, 90}, "4/mmm", true},
        {{5, 5, 7, 90, 90, 90}, "m-3m", false},
        {{5, 5.1f, 7, 90, 90, 90}, "4", false},
        {{4.9f, 4.9f, 5.4f, 90, 90, 120}, "321", true},
        {{4.9f, 4.9f, 5.4f, 90, 90, 120}, "6/mmm", true},
        {{4.9f, 4.9f, 5.4f, 90, 90, 90}, "321", false},
        {{5, 5, 5, 80, 80, 80}, "-3m1", false},              // rhombohedral axes are not taken
        {{3, 4, 5, 90, 90, 90}, "mmm", true},
        {{3, 4, 5, 90, 100, 90}, "mmm", false},
        {{3, 4, 5, 90, 100, 90}, "2/m", true},
        {{3, 4, 5, 91, 100, 90}, "2/m", false},
        {{3, 4, 5, 91, 100, 95}, "-1", true},
    };
    // An empty optional means that the cell fits, hence the negation.
    for (const FitCase& c : cases)
        EXPECT_EQ(!LatticeFitWarning(c.cell, Class(c.symbol)).has_value(), c.fits)
            << c.symbol << " " << c.cell.a << " " << c.cell.b << " " << c.cell.c << " " << c.cell.alpha << " "
            << c.cell.beta << " " << c.cell.gamma;
}

} // namespace
} // namespace quanvex
