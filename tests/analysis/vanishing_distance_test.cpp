// Where a face vanishes, checked the way a user would: build the crystal again
// with the face moved just inside and just outside that distance.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/analysis/measured_crystal.h"

namespace quanvex {
namespace {

using testing::FaceLine;
using testing::MeasuredCrystal;

// Farther than the build's corner and merge tolerances, so that the face cut
// just inside has corners of its own.
constexpr double Step = 0.2;

// The name also becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct VanishCase {
    const char* name;
    const char* cell;
    std::vector<FaceLine> faces;
};

// The order matters to the last test: (1 0 0) is index 0 and, as the loops start at 1, (1 1 1) is
// index 6. Both kinds of face show: the corner (10, 10, 10) lies at 17.32, beyond 15, and the
// octahedron's tip at 25.98, beyond 10.
std::vector<FaceLine> CubeWithOctahedron()
{
    std::vector<FaceLine> faces = {{1, 0, 0, 10, 1}, {-1, 0, 0, 10, 1}, {0, 1, 0, 10, 1},
                                   {0, -1, 0, 10, 1}, {0, 0, 1, 10, 1}, {0, 0, -1, 10, 1}};
    for (int h : {1, -1})
        for (int k : {1, -1})
            for (int l : {1, -1})
                faces.push_back({double(h), double(k), double(l), 15, 2});
    return faces;
}

// A monoclinic crystal with faces of several sizes and one face outside it.
std::vector<FaceLine> Monoclinic()
{
    // The outlying (0 1 1) at 30 takes the branch for absent faces in the first test. It has no
    // opposite in the list and shares its distance with no other face.
    return {{1, 0, 0, 6, 1},   {-1, 0, 0, 6, 1},  {0, 1, 0, 8, 2},   {0, -1, 0, 8, 2},   {0, 0, 1, 9, 3},
            {0, 0, -1, 9, 3},  {1, 1, 0, 8.5, 4}, {-1, -1, 0, 8.5, 4}, {1, -1, 0, 8.5, 4}, {-1, 1, 0, 8.5, 4},
            {1, 0, 1, 9, 5},   {-1, 0, -1, 9, 5}, {0, 1, 1, 30, 6}};
}

class VanishTest : public ::testing::TestWithParam<VanishCase> {};

// Moves one face at a time while the others stay put. For (1 0 0) of the cube, which vanishes at
// 25.98, the crystal is rebuilt with it at 25.78, where it must show, and at 26.18, where it must
// not.
TEST_P(VanishTest, FaceJustInsideItsVanishingDistanceIsPresentJustOutsideItIsNot)
{
    const VanishCase& c = GetParam();
    const MeasuredCrystal crystal(c.cell, c.faces);
    ASSERT_TRUE(crystal.result().ok()) << crystal.result().problem;
    int checked = 0;
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        const std::optional<double> at = crystal.measures().faces[i].vanishesAt;
        if (!at)
            continue;
        // A face that shows can still move outwards before it goes, so its limit is not below its
        // present distance; one already gone must come inwards, so its limit is not above it.
        // Faces are numbered from 1 here but indexed from 0 in the measures.
        if (crystal.Present(static_cast<int>(i) + 1))
            EXPECT_GE(*at, c.faces[i].distance - 1e-9) << "face " << i + 1;
        else
            EXPECT_LE(*at, c.faces[i].distance + 1e-9) << "face " << i + 1;
        for (double step : {-Step, Step}) {
            std::vector<FaceLine> moved = c.faces;
            moved[i].distance = *at + step;
            const MeasuredCrystal again(c.cell, moved);
            ASSERT_TRUE(again.built().ok());
            EXPECT_EQ(again.Present(static_cast<int>(i) + 1), step < 0)
                << c.name << ": face " << i + 1 << " at " << moved[i].distance << ", vanishing at " << *at;
        }
        ++checked;
    }
    // Without this, a crystal whose faces all lacked a vanishing distance would pass with nothing
    // compared.
    EXPECT_GT(checked, 0);
}

TEST_P(VanishTest, FormMovedTogetherVanishesAtItsDistance)
{
    const VanishCase& c = GetParam();
    const MeasuredCrystal crystal(c.cell, c.faces);
    ASSERT_TRUE(crystal.result().ok()) << crystal.result().problem;
    const CrystalMeasures& m = crystal.measures();
    // Forms come from the unmoved crystal. Moving faces leaves their order alone, so formOf,
    // indexed by face number from 1, still holds for the rebuilt crystals.
    const FaceForms forms = FormsByDistanceAndColour(crystal.model());
    for (std::size_t f = 0; f < m.forms.size(); ++f) {
        // A form of one face moves just as the single face does in the test above.
        if (!m.forms[f].vanishesAt || m.forms[f].faces < 2)
            continue;
        for (double step : {-Step, Step}) {
            std::vector<FaceLine> moved = c.faces;
            for (std::size_t i = 0; i < moved.size(); ++i)
                if (forms.formOf[i + 1] == static_cast<int>(f))
                    moved[i].distance = *m.forms[f].vanishesAt + step;
            const MeasuredCrystal again(c.cell, moved);
            ASSERT_TRUE(again.built().ok());
            // The form's distance is where the last of its faces goes: just inside it one
            // remaining face is enough, just outside none may be left.
            bool anyPresent = false;
            for (std::size_t i = 0; i < moved.size(); ++i)
                anyPresent = anyPresent || (forms.formOf[i + 1] == static_cast<int>(f) && again.Present(int(i) + 1));
            EXPECT_EQ(anyPresent, step < 0) << c.name << ": form " << f + 1 << " at " << *m.forms[f].vanishesAt + step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crystals, VanishTest,
                         ::testing::Values(VanishCase{"CubeWithOctahedron", "1 1 1 90 90 90", CubeWithOctahedron()},
                                           VanishCase{"Monoclinic", "1.1 1.0 0.9 90 105 90", Monoclinic()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanishingDistance, CubeWithOctahedronAgainstItsCorners)
{
    const MeasuredCrystal crystal("1 1 1 90 90 90", CubeWithOctahedron());
    ASSERT_TRUE(crystal.result().ok());
    const CrystalMeasures& m = crystal.measures();
    // (1 0 0) goes when the four octahedron faces around it meet: at 15 sqrt(3);
    // (1 1 1) when it no longer cuts the cube's corner (10, 10, 10): at 10 sqrt(3).
    ASSERT_TRUE(m.faces[0].vanishesAt && m.faces[6].vanishesAt);
    EXPECT_NEAR(*m.faces[0].vanishesAt, 15 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(*m.faces[6].vanishesAt, 10 * std::sqrt(3.0), 1e-9);
    // The cube is form 0 and the octahedron form 1. Each form has the same limit as its single
    // face, because (1 0 0) is bounded only by octahedron faces and (1 1 1) only by cube faces,
    // which stay put in both cases.
    ASSERT_EQ(m.forms.size(), 2u);
    EXPECT_NEAR(*m.forms[0].vanishesAt, 15 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(*m.forms[1].vanishesAt, 10 * std::sqrt(3.0), 1e-9);
}

} // namespace
} // namespace quanvex
