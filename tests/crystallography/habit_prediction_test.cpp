/*
 * Tests the path from a symmetry to a predicted crystal habit. A space group symbol or a centring
 * letter gives reflection conditions; these, with a cell and a point group, give forms ranked from
 * the widest interplanar spacing down; the forms are then appended to the rows of a crystal. The
 * absences and the spacings are tested on their own first, so a failure there explains a wrong
 * habit further down. The tests share no changing state, only a constant cell and two helpers.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crystallography/habit_prediction.h"
#include "crystallography/point_group.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/space_group.h"

namespace quanvex {
namespace {

// An ASSERT needs a function that returns void, so an unknown symbol is recorded with EXPECT_TRUE
// and empty conditions are returned instead of dereferencing an empty optional.
ReflectionConditions GroupConditions(const char* symbol)
{
    const std::optional<SpaceGroup> group = FindSpaceGroup(symbol);
    EXPECT_TRUE(group) << symbol;
    return group ? SpaceGroupConditions(*group) : ReflectionConditions{};
}

struct AbsenceCase {
    const char* group;
    MillerIndex h;
    bool allowed;
};

TEST(ReflectionConditions, SpaceGroupsAbsentTheirCentringGlideAndScrewReflections)
{
    const AbsenceCase cases[] = {
        {"Ia-3d", {1, 1, 0}, false}, {"Ia-3d", {2, 2, 0}, true},  {"Ia-3d", {2, 1, 1}, true},
        {"Ia-3d", {2, 0, 0}, false}, {"Ia-3d", {4, 0, 0}, true},  {"Ia-3d", {2, 2, 2}, false},
        {"Ia-3d", {1, 0, 0}, false}, {"Ia-3d", {3, 2, 1}, true},  {"Fd-3m", {1, 1, 1}, true},
        {"Fd-3m", {2, 0, 0}, false}, {"Fd-3m", {2, 2, 0}, true},  {"Fd-3m", {4, 0, 0}, true},
        {"Fd-3m", {2, 2, 2}, true}, {"Fd-3m", {4, 2, 0}, false}, {"Fd-3m", {1, 1, 0}, false}, {"P2_1/c", {0, 1, 0}, false},
        {"P2_1/c", {0, 2, 0}, true}, {"P2_1/c", {1, 0, 1}, false}, {"P2_1/c", {1, 0, 2}, true},
        {"P2_1/c", {1, 1, 1}, true}, {"P3_121", {0, 0, 1}, false}, {"P3_121", {0, 0, 3}, true},
        {"P3_121", {1, 0, 1}, true}, {"R-3m", {1, 0, 1}, true},   {"R-3m", {0, 1, 1}, false},
        {"Pm-3m", {1, 0, 0}, true},
    };
    for (const AbsenceCase& c : cases)
        EXPECT_EQ(IsReflectionAllowed(GroupConditions(c.group), c.h), c.allowed)
            << c.group << " (" << c.h[0] << " " << c.h[1] << " " << c.h[2] << ")";
}

TEST(ReflectionConditions, CentringsKeepTheirLatticeReflections)
{
    // Each centring's rule written out, checked over a block of reflections.
    const std::pair<char, bool (*)(int, int, int)> rules[] = {
        {'P', [](int, int, int) { return true; }},
        {'A', [](int, int k, int l) { return (k + l) % 2 == 0; }},
        {'B', [](int h, int, int l) { return (h + l) % 2 == 0; }},
        {'C', [](int h, int k, int) { return (h + k) % 2 == 0; }},
        {'I', [](int h, int k, int l) { return (h + k + l) % 2 == 0; }},
        {'F', [](int h, int k, int l) { return (h + k) % 2 == 0 && (k + l) % 2 == 0; }},
        {'R', [](int h, int k, int l) { return (-h + k + l) % 3 == 0; }},
    };
    for (const auto& [letter, rule] : rules) {
        const std::optional<Centring> centring = ParseCentring(std::string(1, letter));
        ASSERT_TRUE(centring) << letter;
        const ReflectionConditions conditions = CentringConditions(*centring);
        // Negative indices are covered too. In C++ -3 % 2 is -1, so the rules compare the
        // remainder with 0 and never with 1.
        for (int h = -4; h <= 4; ++h)
            for (int k = -4; k <= 4; ++k)
                for (int l = -4; l <= 4; ++l)
                    EXPECT_EQ(IsReflectionAllowed(conditions, {h, k, l}), rule(h, k, l))
                        << letter << " (" << h << " " << k << " " << l << ")";
    }
    EXPECT_TRUE(ParseCentring("i"));
    for (const char* bad : {"", "Q", "II", "H"})
        EXPECT_FALSE(ParseCentring(bad)) << bad;
}

TEST(HabitPrediction, SpacingsFollowTheCell)
{
    // In a cubic cell d = a / sqrt(h^2 + k^2 + l^2); for (211) the sum is 4 + 1 + 1 = 6, so d is
    // about 4.705.
    EXPECT_NEAR(InterplanarSpacing({11.526f, 11.526f, 11.526f, 90, 90, 90}, {2, 1, 1}), 11.526 / std::sqrt(6.0), 1e-5);
    // Hexagonal: 1/d^2 = 4/3 (h^2 + hk + k^2)/a^2 + l^2/c^2.
    const double a = 4.913, c = 5.405;
    EXPECT_NEAR(InterplanarSpacing({4.913f, 4.913f, 5.405f, 90, 90, 120}, {1, 0, 1}),
                1 / std::sqrt(4.0 / 3.0 / (a * a) + 1 / (c * c)), 1e-5);
    // Monoclinic, unique axis b: 1/d^2 = (h^2/a^2 + l^2/c^2 - 2hl cos(beta)/(ac)) / sin^2(beta) + k^2/b^2.
    const double beta = 100 * 3.14159265358979323846 / 180;
    // The cosine of 100 degrees is negative, so the cross term adds to 1/d^2: d is about 2.032,
    // where a right angle would give 2.164. A wrong sign or a swapped angle shows here.
    const double expected = 1 / std::sqrt((1 / 9.0 + 1 / 25.0 - 2 * std::cos(beta) / 15) /
                                              (std::sin(beta) * std::sin(beta)) + 1 / 16.0);
    EXPECT_NEAR(InterplanarSpacing({3, 4, 5, 90, 100, 90}, {1, 1, 1}), expected, 1e-5);
}

struct Expected {
    MillerIndex index;
    // Relative to the first form: the first form's spacing divided by this one's, so the first is
    // 1 and later ones are no smaller.
    float distance;
    std::size_t faces;
};

void ExpectHabit(const std::vector<PredictedForm>& habit, const std::vector<Expected>& expected)
{
    // Must be fatal, as the loop indexes habit by the length of expected.
    ASSERT_EQ(habit.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(habit[n].index, expected[n].index) << "form " << n + 1;
        // The expected distances are rounded to two decimals, so the tolerance is half of the last
        // one: 1.9149 against 1.91 just passes.
        EXPECT_NEAR(habit[n].distance, expected[n].distance, 0.005) << "form " << n + 1;
        EXPECT_EQ(habit[n].faces.size(), expected[n].faces) << "form " << n + 1;
        EXPECT_EQ(habit[n].colour, HabitColours[n]);
    }
}

const Cell Garnet = {11.526f, 11.526f, 11.526f, 90, 90, 90};

TEST(HabitPrediction, GarnetByItsSpaceGroupIsTheRhombicDodecahedronUnderTheTrapezohedron)
{
    // Donnay-Harker: the d glides of Ia-3d take (110) away; {110} stands as (220).
    ExpectHabit(PredictHabit(Garnet, *FindPointGroup("m-3m"), GroupConditions("Ia-3d"), 4),
                {{{2, 1, 1}, 1.00f, 24}, {{2, 2, 0}, 1.15f, 12}, {{3, 2, 1}, 1.53f, 48}, {{4, 0, 0}, 1.63f, 6}});
}

// The same cell and point group as above, so the change of order comes from the conditions alone:
// the sums are now 2, 4 and 6, and sqrt(4/2) = 1.41.
TEST(HabitPrediction, GarnetByItsCentringAloneHasTheDodecahedronFirst)
{
    ExpectHabit(PredictHabit(Garnet, *FindPointGroup("m-3m"), CentringConditions(Centring::I), 3),
                {{{1, 1, 0}, 1.00f, 12}, {{2, 0, 0}, 1.41f, 6}, {{2, 1, 1}, 1.73f, 24}});
}

TEST(HabitPrediction, SpinelIsTheOctahedron)
{
    const Cell spinel = {8.08f, 8.08f, 8.08f, 90, 90, 90};
    // (200) is absent, or it would come second at sqrt(4/3) = 1.15.
    ExpectHabit(PredictHabit(spinel, *FindPointGroup("m-3m"), GroupConditions("Fd-3m"), 3),
                {{{1, 1, 1}, 1.00f, 8}, {{2, 2, 0}, 1.63f, 12}, {{3, 1, 1}, 1.91f, 24}});
}

TEST(HabitPrediction, PolarFormsAreSeparateAndTiesGoByTheSmallerIndices)
{
    // In 4mm (001) and (00-1) are forms of their own with one spacing; in a
    // cube cell {100} comes before them, and the face with the greater index first.
    const Cell tall = {5, 5, 3, 90, 90, 90};
    // The spacings are 5 for (100), 5 / sqrt(2) = 3.54 for (110) and 3 for both (001) and (00-1),
    // so only the last two tie.
    const std::vector<PredictedForm> habit =
        PredictHabit(tall, *FindPointGroup("4mm"), CentringConditions(Centring::P), 4);
    ASSERT_EQ(habit.size(), 4u);
    EXPECT_EQ(habit[0].index, (MillerIndex{1, 0, 0}));
    EXPECT_EQ(habit[1].index, (MillerIndex{1, 1, 0}));
    EXPECT_EQ(habit[2].index, (MillerIndex{0, 0, 1}));
    EXPECT_EQ(habit[3].index, (MillerIndex{0, 0, -1}));
    // No operation of 4mm reverses c, so (001) has no partner.
    EXPECT_EQ(habit[2].faces.size(), 1u);
}

TEST(HabitPrediction, PredictedFormsFollowTheSourceRowsAndStayWithinACrystal)
{
    std::vector<CrystalRow> rows = {{1, 1, 0, 2.0f, 7}};
    const std::vector<PredictedForm> habit =
        PredictHabit(Garnet, *FindPointGroup("m-3m"), CentringConditions(Centring::I), 2);
    ASSERT_TRUE(AppendPredictedForms(rows, habit, "garnet.ind").ok());
    ASSERT_EQ(rows.size(), 18u);   // (110) of the source, 11 more of {110}, {200}
    // A face already in the rows keeps its own distance and colour and is not added again.
    EXPECT_EQ(rows[0].distance, 2.0f);
    EXPECT_EQ(rows[0].colour, 7.0f);
    // The other faces of {110} take the predicted distance 1, not the 2 given to the source's
    // face.
    EXPECT_EQ(rows[1].distance, 1.0f);
    EXPECT_EQ(rows[1].colour, 12.0f);
    EXPECT_EQ(rows[17].colour, 10.0f);

    // With 200 faces of the user's own, the forms predicted hold more faces than a crystal.
    for (int i = 0; i < 200; ++i)
        rows.push_back({float(20 + i), 13, 17, 3.0f, 1});
    // The append works on a copy, so that rows still has the size from before the call to compare
    // with.
    std::vector<CrystalRow> full = rows;
    const std::vector<PredictedForm> many =
        PredictHabit(Garnet, *FindPointGroup("m-3m"), CentringConditions(Centring::I), 100);
    const LoadResult over = AppendPredictedForms(full, many, "garnet.ind");
    const std::string message = over.error.Message();
    // rfind with position 0 matches only at the start, so this tests a prefix. The total of faces
    // between prefix and ending is left open.
    EXPECT_EQ(message.rfind("garnet.ind: the faces and the " + std::to_string(many.size()) + " predicted forms give ", 0),
              0u) << message;
    EXPECT_TRUE(message.ends_with(" faces; a crystal has at most 1000")) << message;
    // A refused append adds no rows, not even the forms that would have fitted.
    EXPECT_EQ(full.size(), rows.size());
}

} // namespace
} // namespace quanvex
