// Face poles against projections worked out by hand: the standard stereogram
// looks down c with b to the right and a towards the lower edge; phi runs
// clockwise from the pole of (010), rho from c.
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/face_poles.h"
#include "tests/analysis/measured_crystal.h"

namespace quanvex {
namespace {

using testing::FaceLine;
using testing::MeasuredCrystal;

struct PoleCase {
    const char* cell;
    FaceLine face;   // measured as face 1 of a crystal that closes with its opposites
    double x, y;
    bool upper;
    double phi, rho;
};

const double Third = 1 / std::sqrt(3.0);

const PoleCase Poles[] = {
    // A cube and an octahedron.
    {"1 1 1 90 90 90", {1, 0, 0, 1}, 0, -1, true, 90, 90},
    {"1 1 1 90 90 90", {0, 1, 0, 1}, 1, 0, true, 0, 90},
    {"1 1 1 90 90 90", {0, 0, 1, 1}, 0, 0, true, 0, 0},
    {"1 1 1 90 90 90", {1, 1, 1, 1}, Third / (1 + Third), -Third / (1 + Third), true, 45, 54.735610317245346},
    {"1 1 1 90 90 90", {1, -1, -1, 1}, -Third / (1 + Third), -Third / (1 + Third), false, 135, 125.26438968275465},
    {"1 1 1 90 90 90", {-1, 1, 0, 1}, std::sqrt(0.5), std::sqrt(0.5), true, 315, 90},
    // Hexagonal axes, c 1.5: (100) along a*, 60 degrees clockwise from (010)
    // (the angle of a* and b*), and (101) 60 degrees from c.
    {"1 1 1.5 90 90 120", {1, 0, 0, 1}, 0, -1, true, 60, 90},
    {"1 1 1.5 90 90 120", {0, 1, 0, 1}, std::sqrt(0.75), -0.5, true, 0, 90},
    {"1 1 1.5 90 90 120", {1, 0, 1, 1}, 0, -std::sqrt(0.75) / 1.5, true, 60, 60},
    {"1 1 1.5 90 90 120", {0, 0, -1, 1}, 0, 0, false, 0, 180},
};

TEST(FacePoles, LieWhereTheyWereWorkedOutByHand)
{
    for (const PoleCase& c : Poles) {
        const FaceLine& f = c.face;
        // The face and enough others for a closed crystal: the cube's six.
        MeasuredCrystal crystal(c.cell, {f, {1, 0, 0, 2}, {-1, 0, 0, 2}, {0, 1, 0, 2}, {0, -1, 0, 2}, {0, 0, 1, 2},
                                         {0, 0, -1, 2}});
        ASSERT_TRUE(crystal.built().ok()) << c.cell;
        const SpherePoint at =
            ProjectPole(StandardStereoFrame(), FaceNormal(crystal.model(), 1), PoleProjection::Stereographic);
        const GoniometerAngles angles = AnglesOfFace(crystal.model(), 1);
        const std::string name = std::string(c.cell) + " (" + std::to_string(f.h) + " " + std::to_string(f.k) +
                                 " " + std::to_string(f.l) + ")";
        EXPECT_NEAR(at.x, c.x, 1e-12) << name;
        EXPECT_NEAR(at.y, c.y, 1e-12) << name;
        EXPECT_EQ(at.upper, c.upper) << name;
        EXPECT_NEAR(angles.rho, c.rho, 1e-9) << name;
        if (std::abs(std::sin(c.rho * 3.14159265358979323846 / 180)) > 1e-9) {
            EXPECT_NEAR(angles.phi, c.phi, 1e-9) << name;
        }
        // measure --json carries the same.
        EXPECT_NEAR(crystal.measures().faces[0].pole.x, c.x, 1e-12) << name;
        EXPECT_NEAR(crystal.measures().faces[0].angles.rho, c.rho, 1e-9) << name;
    }
}

// A triclinic cell: rho from c follows from the spacing alone, cos rho = l d / c,
// with d from the reciprocal metric; and the equal-area projection puts a pole
// at sqrt(1 - cos theta) from the centre where the stereographic one puts it at
// tan(theta / 2).
TEST(FacePoles, ATriclinicCellsRhoAndBothProjections)
{
    const double a = 5, b = 6, c = 7;
    const double al = 80 * M_PI / 180, be = 95 * M_PI / 180, ga = 100 * M_PI / 180;
    const double ca = std::cos(al), cb = std::cos(be), cg = std::cos(ga);
    const double g[3][3] = {{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca}, {a * c * cb, b * c * ca, c * c}};
    // The inverse of g by cofactors.
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) - g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    double inverse[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inverse[i][j] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    const int faces[][3] = {{1, 2, 3}, {0, 0, 1}, {2, -1, 1}, {1, 1, -2}, {0, 1, 0}};
    for (const auto& h : faces) {
        MeasuredCrystal crystal("5 6 7 80 95 100", {{double(h[0]), double(h[1]), double(h[2]), 1}, {1, 0, 0, 2},
                                                    {-1, 0, 0, 2}, {0, 1, 0, 2}, {0, -1, 0, 2}, {0, 0, 1, 2},
                                                    {0, 0, -1, 2}});
        ASSERT_TRUE(crystal.built().ok());
        double inverseSquare = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inverseSquare += h[i] * inverse[i][j] * h[j];
        const double d = 1 / std::sqrt(inverseSquare);
        const double rho = std::acos(h[2] * d / c) * 180 / M_PI;
        EXPECT_NEAR(AnglesOfFace(crystal.model(), 1).rho, rho, 1e-9) << h[0] << h[1] << h[2];
        const Vec3 n = FaceNormal(crystal.model(), 1);
        const SpherePoint wulff = ProjectPole(StandardStereoFrame(), n, PoleProjection::Stereographic);
        const SpherePoint schmidt = ProjectPole(StandardStereoFrame(), n, PoleProjection::EqualArea);
        const double theta = std::acos(std::abs(n[2]));
        EXPECT_NEAR(std::hypot(wulff.x, wulff.y), std::tan(theta / 2), 1e-12);
        EXPECT_NEAR(std::hypot(schmidt.x, schmidt.y), std::sqrt(1 - std::cos(theta)), 1e-12);
        EXPECT_NEAR(std::atan2(wulff.y, wulff.x), std::atan2(schmidt.y, schmidt.x), 1e-12);
    }
}

} // namespace
} // namespace quanvex
