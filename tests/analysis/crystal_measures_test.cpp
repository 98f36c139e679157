#include "analysis/crystal_measures.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/analysis/measured_crystal.h"

namespace quanvex {
namespace {

using testing::FaceLine;
using testing::MeasuredCrystal;

constexpr double Close = 1e-9;   // relative
constexpr double Degrees = 180 / std::numbers::pi;

std::vector<FaceLine> Pinacoids(double da, double db, double dc)
{
    return {{1, 0, 0, da, 1}, {-1, 0, 0, da, 1}, {0, 1, 0, db, 2}, {0, -1, 0, db, 2}, {0, 0, 1, dc, 3}, {0, 0, -1, dc, 3}};
}

void ExpectRelative(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, Close * std::max(1.0, std::fabs(expected))) << what;
}

double FractionSum(const CrystalMeasures& m)
{
    double sum = 0;
    for (const FormMeasures& f : m.forms)
        sum += f.areaFraction;
    return sum;
}

struct BoxCase {
    const char* cell;
    double da, db, dc;
};

class BoxTest : public ::testing::TestWithParam<BoxCase> {};

// Cubes and cuboids in orthogonal cells: 2da x 2db x 2dc, whatever the cell lengths.
TEST_P(BoxTest, VolumeAreaWidthsAndRightAngledEdges)
{
    const BoxCase& c = GetParam();
    const MeasuredCrystal box(c.cell, Pinacoids(c.da, c.db, c.dc));
    ASSERT_TRUE(box.result().ok()) << box.result().problem;
    const CrystalMeasures& m = box.measures();
    const double x = 2 * c.da, y = 2 * c.db, z = 2 * c.dc;
    ExpectRelative(m.volume, x * y * z, "volume");
    ExpectRelative(m.surfaceArea, 2 * (x * y + y * z + x * z), "area");
    ExpectRelative(m.widths[0], x, "width a");
    ExpectRelative(m.widths[1], y, "width b");
    ExpectRelative(m.widths[2], z, "width c");
    EXPECT_EQ(m.faceCount, 6);
    EXPECT_EQ(m.presentCount, 6);
    EXPECT_EQ(m.vertexCount, 8);
    ASSERT_EQ(m.edges.size(), 12u);
    double lengths = 0;
    for (const EdgeMeasures& e : m.edges) {
        EXPECT_LT(e.faceA, e.faceB);
        ExpectRelative(e.angle, 90, "edge angle");
        lengths += e.length;
    }
    ExpectRelative(lengths, 4 * (x + y + z), "edge lengths");
    ExpectRelative(m.faces[0].area, y * z, "area of (1 0 0)");
    for (const FaceMeasures& f : m.faces)
        EXPECT_FALSE(f.vanishesAt) << "a pinacoid face leaves the crystal open when it goes";
    ExpectRelative(FractionSum(m), 1, "area fractions");
}

INSTANTIATE_TEST_SUITE_P(CubesAndCuboids, BoxTest,
                         ::testing::Values(BoxCase{"1 1 1 90 90 90", 1, 1, 1}, BoxCase{"1 1 1 90 90 90", 1, 2, 3},
                                           BoxCase{"2 3 4 90 90 90", 0.5, 1.25, 7.75}));

TEST(CrystalMeasures, CubeSphericityAndItsOneForm)
{
    const MeasuredCrystal cube("5.64 5.64 5.64 90 90 90", Pinacoids(1, 1, 1));
    ASSERT_TRUE(cube.result().ok());
    ExpectRelative(cube.measures().sphericity, std::cbrt(std::numbers::pi / 6), "sphericity");
    // Colours 1, 2, 3 make three forms; each holds a third of the surface.
    ASSERT_EQ(cube.measures().forms.size(), 3u);
    for (const FormMeasures& form : cube.measures().forms) {
        EXPECT_EQ(form.faces, 2);
        EXPECT_EQ(form.present, 2);
        ExpectRelative(form.areaFraction, 1.0 / 3, "fraction");
    }
    EXPECT_EQ(cube.measures().forms[1].firstFace, 3);
}

std::vector<FaceLine> Octahedron(double d)
{
    std::vector<FaceLine> faces;
    for (int h : {1, -1})
        for (int k : {1, -1})
            for (int l : {1, -1})
                faces.push_back({double(h), double(k), double(l), d, 5});
    return faces;
}

TEST(CrystalMeasures, RegularOctahedron)
{
    const MeasuredCrystal octahedron("1 1 1 90 90 90", Octahedron(1));
    ASSERT_TRUE(octahedron.result().ok()) << octahedron.result().problem;
    const CrystalMeasures& m = octahedron.measures();
    // Corners at sqrt(3) on the axes, edges sqrt(6).
    const double edge = std::sqrt(6.0);
    ExpectRelative(m.volume, std::sqrt(2.0) / 3 * edge * edge * edge, "volume");
    ExpectRelative(m.surfaceArea, 2 * std::sqrt(3.0) * edge * edge, "area");
    for (double w : m.widths)
        ExpectRelative(w, 2 * std::sqrt(3.0), "width");
    ASSERT_EQ(m.edges.size(), 12u);
    for (const EdgeMeasures& e : m.edges) {
        ExpectRelative(e.angle, 70.528779365509308, "interfacial angle");   // 180 - 109.47122...
        ExpectRelative(e.length, edge, "edge");
    }
    // Without (1 1 1) the three faces around it meet at (3, 3, 3)/sqrt(3) along its normal.
    for (const FaceMeasures& f : m.faces) {
        ASSERT_TRUE(f.vanishesAt);
        ExpectRelative(*f.vanishesAt, 3, "face vanishes at");
    }
    ASSERT_EQ(m.forms.size(), 1u);
    EXPECT_FALSE(m.forms[0].vanishesAt) << "nothing is left without the octahedron";
}

// A hexagonal prism {1 0 0} of apothem r between two hexagonal pyramids
// {1 0 1}, {1 0 -1} at central distance p, in a cell with a = b = 1, gamma = 120.
TEST(CrystalMeasures, HexagonalPrismWithBipyramid)
{
    const double c = 0.866025, r = 1, p = 1.5;
    std::vector<FaceLine> faces;
    const int prism[6][2] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
    for (const auto& hk : prism)
        faces.push_back({double(hk[0]), double(hk[1]), 0, r, 4});
    for (int l : {1, -1})
        for (const auto& hk : prism)
            faces.push_back({double(hk[0]), double(hk[1]), double(l), p, 9});
    const MeasuredCrystal crystal("1 1 0.866025 90 90 120", faces);
    ASSERT_TRUE(crystal.result().ok()) << crystal.result().problem;
    const CrystalMeasures& m = crystal.measures();

    // phi: the pyramid faces' normals against the c axis; tan phi = |a*| / |c*|.
    const double phi = std::atan(2 * c / std::sqrt(3.0));
    const double shoulder = (p - r * std::sin(phi)) / std::cos(phi);   // where prism and pyramid meet
    const double apex = p / std::cos(phi);
    const double side = 2 * r / std::sqrt(3.0);
    const double hexagon = 2 * std::sqrt(3.0) * r * r;
    const double rise = apex - shoulder;
    ExpectRelative(m.volume, hexagon * 2 * shoulder + 2.0 / 3 * hexagon * rise, "volume");
    const double prismArea = 6 * side * 2 * shoulder;
    const double pyramidArea = 12 * 0.5 * side * std::hypot(r, rise);
    ExpectRelative(m.surfaceArea, prismArea + pyramidArea, "area");
    ExpectRelative(m.widths[0], 2 * side, "width along a, corner to corner");
    ExpectRelative(m.widths[1], 2 * side, "width along b");
    ExpectRelative(m.widths[2], 2 * apex, "width along c");
    EXPECT_EQ(m.vertexCount, 14);
    ASSERT_EQ(m.edges.size(), 30u);
    int prismEdges = 0, shoulderEdges = 0, pyramidEdges = 0;
    const double pyramidAngle = std::acos(std::pow(std::sin(phi), 2) * 0.5 + std::pow(std::cos(phi), 2)) * Degrees;
    for (const EdgeMeasures& e : m.edges) {
        const bool aPrism = e.faceA <= 6, bPrism = e.faceB <= 6;
        if (aPrism && bPrism) {
            ++prismEdges;
            ExpectRelative(e.angle, 60, "prism edge");
            ExpectRelative(e.length, 2 * shoulder, "prism edge length");
        } else if (aPrism != bPrism) {
            ++shoulderEdges;
            ExpectRelative(e.angle, 90 - phi * Degrees, "shoulder edge");
        } else {
            ++pyramidEdges;
            ExpectRelative(e.angle, pyramidAngle, "pyramid edge");
        }
    }
    EXPECT_EQ(prismEdges, 6);
    EXPECT_EQ(shoulderEdges, 12);
    EXPECT_EQ(pyramidEdges, 12);

    // Without one prism face its two neighbours meet at 2r; without the prism,
    // the bipyramid reaches p / sin(phi) across; without the pyramids the prism is open.
    ASSERT_TRUE(m.faces[0].vanishesAt);
    ExpectRelative(*m.faces[0].vanishesAt, 2 * r, "prism face");
    ASSERT_EQ(m.forms.size(), 2u);
    ASSERT_TRUE(m.forms[0].vanishesAt);
    ExpectRelative(*m.forms[0].vanishesAt, p / std::sin(phi), "prism form");
    EXPECT_FALSE(m.forms[1].vanishesAt);
    ExpectRelative(m.forms[0].areaFraction, prismArea / (prismArea + pyramidArea), "prism fraction");
    ExpectRelative(FractionSum(m), 1, "area fractions");
}

// The parallelepiped of the pinacoids {1 0 0}, {0 1 0}, {0 0 1} in a triclinic
// cell, against the textbook formulas of the cell (volume from the metric).
TEST(CrystalMeasures, TriclinicParallelepiped)
{
    const double a = 1.2, b = 1.0, c = 0.8;
    const double ca = std::cos(80 / Degrees), cb = std::cos(100 / Degrees), cg = std::cos(110 / Degrees);
    const double sa = std::sin(80 / Degrees), sb = std::sin(100 / Degrees), sg = std::sin(110 / Degrees);
    const double da = 0.5, db = 0.75, dc = 1.25;
    const MeasuredCrystal crystal("1.2 1.0 0.8 80 100 110", Pinacoids(da, db, dc));
    ASSERT_TRUE(crystal.result().ok()) << crystal.result().problem;
    const CrystalMeasures& m = crystal.measures();

    const double cell = a * b * c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
    // |a*| = b c sin(alpha) / V and so on; the crystal is |u| <= da |a*| in fractional coordinates.
    const double ra = b * c * sa / cell, rb = c * a * sb / cell, rc = a * b * sg / cell;
    ExpectRelative(m.volume, 8 * da * db * dc * ra * rb * rc * cell, "volume");
    // Its edges are 2 da |a*| a, 2 db |b*| b, 2 dc |c*| c; a width adds their projections.
    const double ea = 2 * da * ra * a, eb = 2 * db * rb * b, ec = 2 * dc * rc * c;
    ExpectRelative(m.widths[0], ea + eb * std::fabs(cg) + ec * std::fabs(cb), "width a");
    ExpectRelative(m.widths[1], ea * std::fabs(cg) + eb + ec * std::fabs(ca), "width b");
    ExpectRelative(m.widths[2], ea * std::fabs(cb) + eb * std::fabs(ca) + ec, "width c");
    // The normals of (1 0 0) and (0 1 0) lie along a* and b*: the reciprocal angle gamma*.
    const double gammaStar = std::acos((ca * cb - cg) / (sa * sb)) * Degrees;
    ASSERT_EQ(m.edges.size(), 12u);
    EXPECT_EQ(m.edges[0].faceA, 1);
    EXPECT_EQ(m.edges[0].faceB, 3);
    ExpectRelative(m.edges[0].angle, gammaStar, "edge (1 0 0) (0 1 0)");
    ExpectRelative(FractionSum(m), 1, "area fractions");
}

} // namespace
} // namespace quanvex
