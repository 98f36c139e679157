/*
 * Checks the crystal geometry that turns a unit cell and Miller indices into face planes. A model
 * gets a cell, ComputeCellAxes derives its direct and reciprocal axes or gives a reason for
 * refusing, and FacePlaneFromMiller then fills a plane from a listed face. The axes must be
 * computed before any plane is requested, so the tests assert that step first. Separate tests
 * cover matrix inversion, vector normalizing and cells that enclose no usable volume.
 */
#include "model/face_planes.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quanvex {
namespace {

CrystalModel ModelWithCell(Cell cell)
{
    CrystalModel model;
    model.cell = cell;
    return model;
}

// Reuses slot 1 on each call, overwriting the previous face and plane. The result is returned by
// value, so planes collected from several calls stay distinct. The distance 2.5 has an exact float
// form and must pass through unscaled, whatever the length of the normal.
FacePlane PlaneOf(CrystalModel& model, float h, float k, float l)
{
    model.faceList[1] = MillerFace{h, k, l, 2.5f};
    FacePlaneFromMiller(model, 1);
    EXPECT_EQ(model.planeList[1].distance, 2.5f);
    return model.planeList[1];
}

struct NormalCase {
    const char* name;
    Cell cell;
    Vec3f miller;
    Vec3f normal;
};

class FaceNormal : public ::testing::TestWithParam<NormalCase> {};

TEST_P(FaceNormal, PointsOutwardInTheModelFrame)
{
    const NormalCase& c = GetParam();
    CrystalModel model = ModelWithCell(c.cell);
    ASSERT_TRUE(ComputeCellAxes(model).ok());
    const FacePlane plane = PlaneOf(model, c.miller[0], c.miller[1], c.miller[2]);
    EXPECT_NEAR(plane.nx, c.normal[0], 2e-6);
    EXPECT_NEAR(plane.ny, c.normal[1], 2e-6);
    EXPECT_NEAR(plane.nz, c.normal[2], 2e-6);
}

// Edges a, b, c come first, then alpha, beta, gamma in degrees.
const Cell Cubic{1, 1, 1, 90, 90, 90};
const Cell Hexagonal{1, 1, 2, 90, 90, 120};
const Cell Rhombohedral{1, 1, 1, 60, 60, 60};

// The expected normals have x and z reversed against the cell axes, so cubic (1,0,0) faces -x
// while (0,1,0) keeps +y. A common factor drops out: (2,0,0) gives the same normal as (1,0,0).
// Indices 0,0,0 have no direction and must give a zero normal, not NaN.
INSTANTIATE_TEST_SUITE_P(
    Cells, FaceNormal,
    ::testing::Values(
        NormalCase{"cubic100", Cubic, {1, 0, 0}, {-1, 0, 0}},
        NormalCase{"cubic010", Cubic, {0, 1, 0}, {0, 1, 0}},
        NormalCase{"cubic001", Cubic, {0, 0, 1}, {0, 0, -1}},
        NormalCase{"cubic111", Cubic, {1, 1, 1}, {-0.57735f, 0.57735f, -0.57735f}},
        NormalCase{"cubic200", Cubic, {2, 0, 0}, {-1, 0, 0}},
        NormalCase{"hex100", Hexagonal, {1, 0, 0}, {-1, 0, 0}},
        NormalCase{"hex010", Hexagonal, {0, 1, 0}, {-0.5f, 0.866025f, 0}},
        NormalCase{"hex001", Hexagonal, {0, 0, 1}, {0, 0, -1}},
        NormalCase{"rho100", Rhombohedral, {1, 0, 0}, {-1, 0, 0}},
        NormalCase{"rho010", Rhombohedral, {0, 1, 0}, {0.333333f, 0.942809f, 0}},
        NormalCase{"rho001", Rhombohedral, {0, 0, 1}, {0.333333f, -0.471405f, -0.816497f}},
        NormalCase{"zero", Cubic, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellAxes, CubicCellIsTheIdentityUpToTheOldRadianFactor)
{
    CrystalModel model = ModelWithCell(Cubic);
    ASSERT_TRUE(ComputeCellAxes(model).ok());
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            // The tolerance sits just above the 2.05e-10 that the rounded radian factor leaves off
            // the diagonal.
            EXPECT_NEAR(model.cellAxes[r][s], r == s ? 1.0 : 0.0, 3e-10);
            EXPECT_NEAR(model.reciprocalAxes[r][s], r == s ? 1.0 : 0.0, 3e-10);
        }
    // 3.141592654 / 180 is not pi / 180: a right angle leaves a cosine of about -2.05E-10.
    EXPECT_NE(model.cellAxes[0][2], 0.0f);
    // A double-precision pi would also leave a nonzero cosine, about 6e-17, so it is this narrow
    // band that pins the rounded factor.
    EXPECT_NEAR(model.cellAxes[0][2], -2.05e-10, 0.02e-10);
}

TEST(CellAxes, FirstRowOfHexagonalAndRhombohedralCells)
{
    CrystalModel hexagonal = ModelWithCell(Hexagonal);
    ASSERT_TRUE(ComputeCellAxes(hexagonal).ok());
    EXPECT_NEAR(hexagonal.cellAxes[0][0], 0.866025, 1e-6);
    EXPECT_NEAR(hexagonal.cellAxes[0][1], -0.5, 1e-6);
    EXPECT_NEAR(hexagonal.cellAxes[0][2], 0.0, 1e-9);

    CrystalModel rhombohedral = ModelWithCell(Rhombohedral);
    ASSERT_TRUE(ComputeCellAxes(rhombohedral).ok());
    const auto& a = rhombohedral.cellAxes[0];
    // With all angles 60, a[2] = cos beta = 0.5, a[1] = (0.5 - 0.5 * 0.5) / sin 60 = 0.288675, and
    // a[0] = sqrt(1 - 0.25 - 0.083333) = 0.816497.
    EXPECT_NEAR(a[0], 0.816497, 1e-6);
    EXPECT_NEAR(a[1], 0.288675, 1e-6);
    EXPECT_NEAR(a[2], 0.5, 1e-6);
    EXPECT_NEAR(VectorLength(a), 1.0, 1e-6);
}

TEST(CellAxes, RhombohedralNormalsMeetAtEqualAngles)
{
    CrystalModel model = ModelWithCell(Rhombohedral);
    ASSERT_TRUE(ComputeCellAxes(model).ok());
    std::vector<FacePlane> planes = {PlaneOf(model, 1, 0, 0), PlaneOf(model, 0, 1, 0),
                                     PlaneOf(model, 0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        const FacePlane& p = planes[i];
        const FacePlane& q = planes[(i + 1) % 3];
        // The cosine between reciprocal axes is (0.25 - 0.5) / 0.75 = -1/3 when every cell angle
        // is 60.
        EXPECT_NEAR(p.nx * q.nx + p.ny * q.ny + p.nz * q.nz, -1.0 / 3.0, 1e-6);
    }
}

TEST(CellAxes, InverseTimesMatrixIsTheIdentity)
{
    // The determinant is 23, and the matrix is not symmetric, so an inverse returned transposed
    // would fail.
    const Matrix3 m{{{2, 1, 0}, {0.5f, 3, 1}, {1, 0, 4}}};
    const std::optional<Matrix3> inverse = InvertMatrix(m);
    ASSERT_TRUE(inverse);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += double(m[i][k]) * (*inverse)[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-6);
        }
    // The second row is twice the first, so the determinant is exactly 0 and no inverse comes
    // back.
    EXPECT_FALSE(InvertMatrix(Matrix3{{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}));
}

TEST(Vectors, NormalizeGivesUnitVectorAndLength)
{
    const NormalizedVector n = NormalizeVector({3, 0, 4});
    EXPECT_EQ(n.length, 5.0f);
    EXPECT_FLOAT_EQ(n.unit[0], 0.6f);
    EXPECT_FLOAT_EQ(n.unit[2], 0.8f);
    // A zero vector has no direction; it must come back as zeros with length 0 instead of being
    // divided by its length.
    const NormalizedVector zero = NormalizeVector({0, 0, 0});
    EXPECT_EQ(zero.length, 0.0f);
    EXPECT_EQ(zero.unit, (Vec3f{0, 0, 0}));
    EXPECT_EQ(ScaleVector({1, -2, 3}, 2), (Vec3f{2, -4, 6}));
}

struct DegenerateCase {
    const char* name;
    Cell cell;
    const char* reason;
};

class DegenerateCell : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateCell, IsRefusedSayingWhyAndLeavesTheAxesAlone)
{
    const DegenerateCase& c = GetParam();
    CrystalModel model = ModelWithCell(c.cell);
    // The 7 is a marker: a refused cell must not overwrite axes already in the model.
    model.cellAxes[0][0] = 7;
    const CellCheck check = ComputeCellAxes(model);
    EXPECT_EQ(check.reason, c.reason);
    EXPECT_EQ(model.cellAxes[0][0], 7);
}

// The angle limits are exclusive, and zeroCell shows that edge a is reported ahead of the other
// zero values. Three angles of 130 add up to 390, more than the 360 a corner can hold, so the
// radicand is negative. Each edge of 3e38 still fits a float, but their product, 2.7e115, does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cells, DegenerateCell,
    ::testing::Values(
        DegenerateCase{"zeroCell", {0, 0, 0, 0, 0, 0},
                       "the cell edge a must be greater than 0, found 0"},
        DegenerateCase{"negativeEdge", {1, 1, -2, 90, 90, 90},
                       "the cell edge c must be greater than 0, found -2"},
        DegenerateCase{"angle180", {1, 1, 1, 90, 180, 90},
                       "the cell angle beta must lie between 0 and 180 degrees, found 180"},
        DegenerateCase{"angle0", {1, 1, 1, 90, 90, 0},
                       "the cell angle gamma must lie between 0 and 180 degrees, found 0"},
        DegenerateCase{"angleAbove180", {1, 1, 1, 200, 90, 90},
                       "the cell angle alpha must lie between 0 and 180 degrees, found 200"},
        DegenerateCase{"negativeRadicand", {1, 1, 1, 130, 130, 130},
                       "the cell angles alpha, beta and gamma cannot close a cell "
                       "(negative radicand in the a edge)"},
        DegenerateCase{"notFinite", {1, INFINITY, 1, 90, 90, 90},
                       "the cell edge b is not a finite number"},
        DegenerateCase{"notANumber", {1, 1, 1, 90, NAN, 90},
                       "the cell angle beta is not a finite number"},
        DegenerateCase{"overflowingVolume", {3e38f, 3e38f, 3e38f, 90, 90, 90},
                       "the cell's volume is too large or too small to compute with"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DegenerateCell, FlatCellHasAZeroDeterminant)
{
    // alpha + beta = gamma puts the a edge into the b-c plane: the radicand is
    // 0 but for the rounded radian factor, which leaves a sliver of a cell.
    CrystalModel model = ModelWithCell({1, 1, 1, 60, 30, 90});
    // Here cos beta squared takes 0.75 of the radicand and the part along y, -0.5, takes the other
    // 0.25. The refusal therefore has to come from the determinant check, not the negative
    // radicand one.
    EXPECT_EQ(ComputeCellAxes(model).reason, "the cell is flat: its axes have a zero determinant");
}

} // namespace
} // namespace quanvex
