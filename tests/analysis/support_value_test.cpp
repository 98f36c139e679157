/*
 * Checks SupportValue, which gives the largest value of direction · x over the points x where
 * normal · x <= offset for each half-space, or no value when that grows without limit. Small
 * regions built from a cube or a wedge are checked against values worked out by hand. Random
 * closed regions are then checked against a search that meets the planes three at a time, keeps
 * the points inside the region and takes the best. The last argument is a length of the region's
 * own size: 1 for the cube, 3 for the random regions.
 */
#include "analysis/support_value.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace quanvex {
namespace {

// The cube runs from -1 to 1 on each axis, so its edge is 2. The side towards +x comes first, and
// the open-region test depends on that when it erases the first entry.
std::vector<HalfSpace> UnitCube()
{
    return {{{1, 0, 0}, 1}, {{-1, 0, 0}, 1}, {{0, 1, 0}, 1}, {{0, -1, 0}, 1}, {{0, 0, 1}, 1}, {{0, 0, -1}, 1}};
}

TEST(SupportValue, CubeAlongAnAxisAFaceAndACorner)
{
    const std::vector<HalfSpace> cube = UnitCube();
    EXPECT_NEAR(*SupportValue(cube, {1, 0, 0}, 1), 1, 1e-12);    // a whole face is best
    EXPECT_NEAR(*SupportValue(cube, {1, 1, 0}, 1), 2, 1e-12);    // an edge
    EXPECT_NEAR(*SupportValue(cube, {1, 1, 1}, 1), 3, 1e-12);    // a corner
    EXPECT_NEAR(*SupportValue(cube, {-2, 0, 0}, 1), 2, 1e-12);   // not a unit direction
}

TEST(SupportValue, OpenRegionHasNoneOnlyTowardsItsOpening)
{
    std::vector<HalfSpace> open = UnitCube();
    open.erase(open.begin());   // x unbounded above
    EXPECT_FALSE(SupportValue(open, {1, 0, 0}, 1));
    // One open axis is enough: y and z stop at 1, but x still raises the value without limit.
    EXPECT_FALSE(SupportValue(open, {1, 0.5, 0.5}, 1));
    EXPECT_NEAR(*SupportValue(open, {-1, 0, 0}, 1), 1, 1e-12);
    EXPECT_NEAR(*SupportValue(open, {0, 1, 0}, 1), 1, 1e-12);
}

TEST(SupportValue, RegionReachingFarBeyondItsScaleIsStillBounded)
{
    // y <= -1e-6 x and y >= -1: x reaches 1e6, far outside the first box.
    std::vector<HalfSpace> wedge = {{{0, -1, 0}, 1}, {{1e-6, 1, 0}, 0}, {{-1, 0, 0}, 0},
                                    {{0, 0, 1}, 1}, {{0, 0, -1}, 1}};
    // The two slanted bounds meet where -1 = -1e-6 x, so x = 1e6 although the scale passed is 1.
    // The tolerance below is one part in 1e9 of that.
    const std::optional<double> reach = SupportValue(wedge, {1, 0, 0}, 1);
    ASSERT_TRUE(reach);
    EXPECT_NEAR(*reach, 1e6, 1e-3);
}

// Random polytopes against every corner found by brute force.
TEST(SupportValue, AgreesWithTheBestCornerOfRandomPolytopes)
{
    std::mt19937 random(15);
    std::normal_distribution<double> gauss;
    // Offsets above 0 keep the origin strictly inside, so a region is never empty and the search
    // below always finds a corner.
    std::uniform_real_distribution<double> offset(0.5, 2.0);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<HalfSpace> sides = UnitCube();   // keeps every region bounded
        for (HalfSpace& s : sides)
            s.offset = 3;
        // Between 4 and 33 random sides join the six of the cube; at most 39 sides make 9139
        // triples to try.
        const int count = 4 + trial % 30;
        for (int i = 0; i < count; ++i) {
            Vec3 n{gauss(random), gauss(random), gauss(random)};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            sides.push_back({{n[0] / length, n[1] / length, n[2] / length}, offset(random)});
        }
        const Vec3 direction{gauss(random), gauss(random), gauss(random)};
        double best = -1e300;
        for (std::size_t i = 0; i < sides.size(); ++i)
            for (std::size_t j = i + 1; j < sides.size(); ++j)
                for (std::size_t k = j + 1; k < sides.size(); ++k) {
                    const Vec3 &a = sides[i].normal, &b = sides[j].normal, &c = sides[k].normal;
                    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                                       a[2] * (b[0] * c[1] - b[1] * c[0]);
                    // Parallel or nearly parallel planes, such as opposite cube sides with det 0,
                    // have no single meeting point to divide out.
                    if (std::fabs(det) < 1e-9)
                        continue;
                    // Cramer's rule for the meeting point.
                    const double da = sides[i].offset, db = sides[j].offset, dc = sides[k].offset;
                    const Vec3 x{(da * (b[1] * c[2] - b[2] * c[1]) - a[1] * (db * c[2] - b[2] * dc) +
                                  a[2] * (db * c[1] - b[1] * dc)) / det,
                                 (a[0] * (db * c[2] - b[2] * dc) - da * (b[0] * c[2] - b[2] * c[0]) +
                                  a[2] * (b[0] * dc - db * c[0])) / det,
                                 (a[0] * (b[1] * dc - db * c[1]) - a[1] * (b[0] * dc - db * c[0]) +
                                  da * (b[0] * c[1] - b[1] * c[0])) / det};
                    bool inside = true;
                    // A corner meets its own three planes only up to rounding, so without the 1e-9
                    // it could be thrown out by the sides that made it.
                    for (const HalfSpace& s : sides)
                        inside = inside && s.normal[0] * x[0] + s.normal[1] * x[1] + s.normal[2] * x[2] <= s.offset + 1e-9;
                    if (inside)
                        best = std::max(best, direction[0] * x[0] + direction[1] * x[1] + direction[2] * x[2]);
                }
        const std::optional<double> reach = SupportValue(sides, direction, 3);
        ASSERT_TRUE(reach) << "trial " << trial;
        EXPECT_NEAR(*reach, best, 1e-9) << "trial " << trial;
    }
}

} // namespace
} // namespace quanvex
