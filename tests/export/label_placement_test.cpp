// Where face labels go: whole inside their faces, smaller in narrow ones,
// outside the crystal with a leader line when a face has no room, never
// overlapping. Checked with geometry of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/label_placement.h"
#include "tests/export/flat_geometry.h"

namespace quanvex {
namespace {

using testing::BoxesApart;
using testing::InsideConvex;
using testing::SegmentsMeet;
using testing::Span;
using testing::SpanOf;

// An axis-aligned rectangle by its corners.
FlatPolygon Rectangle(double left, double top, double right, double bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

TEST(LabelPlacement, ALabelStaysWholeInsideItsFaceAndShrinksOnlyAsFarAsItMust)
{
    // Faces of one height and ever narrower widths, side by side in one outline.
    const LabelRules rules{.minimumScale = 0.7, .inset = 0.1, .gap = 0.3, .reach = 0};
    const struct {
        double faceWidth;
        LabelPlace place;
        double scale;   // expected, for a label of 3 by 1 in a face with 0.1 inset
    } cases[] = {{10.0, LabelPlace::InFace, 1.0},
                 {3.3, LabelPlace::InFace, 1.0},
                 {2.8, LabelPlace::InFace, 2.6 / 3.0},
                 {2.4, LabelPlace::InFace, 2.2 / 3.0},
                 {2.0, LabelPlace::Outside, 1.0},
                 {0.2, LabelPlace::Outside, 1.0}};
    std::vector<LabelRequest> requests;
    double left = 0;
    for (const auto& c : cases) {
        requests.push_back({Rectangle(left, 0, left + c.faceWidth, 4), 3.0, 1.0});
        left += c.faceWidth;
    }
    const FlatPolygon outline = Rectangle(0, 0, left, 4);
    const std::vector<LabelPlacement> placed = PlaceLabels(requests, {outline}, rules);
    ASSERT_EQ(placed.size(), requests.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("face width " + std::to_string(cases[i].faceWidth));
        EXPECT_EQ(placed[i].place, cases[i].place);
        EXPECT_NEAR(placed[i].scale, cases[i].scale, 1e-6);
        const FlatPolygon box = LabelBox(requests[i], placed[i]);
        ASSERT_EQ(box.size(), 4u);
        const Span span = SpanOf(box);
        if (placed[i].place == LabelPlace::InFace) {
            for (const FlatPoint& corner : box)
                EXPECT_TRUE(InsideConvex(requests[i].face, corner));
            const Span face = SpanOf(requests[i].face);
            EXPECT_GE(span.left - face.left, rules.inset - 1e-9);
            EXPECT_GE(face.right - span.right, rules.inset - 1e-9);
        } else {
            // Clear of the crystal by the gap, the leader from inside the face to the box.
            const Span crystal = SpanOf(outline);
            EXPECT_TRUE(span.bottom <= crystal.top - rules.gap || span.top >= crystal.bottom + rules.gap ||
                        span.right <= crystal.left - rules.gap || span.left >= crystal.right + rules.gap);
            EXPECT_TRUE(InsideConvex(requests[i].face, placed[i].leaderFrom));
            const FlatPoint& end = placed[i].leaderTo;
            EXPECT_TRUE(std::fabs(end.x - span.left) < 1e-9 || std::fabs(end.x - span.right) < 1e-9 ||
                        std::fabs(end.y - span.top) < 1e-9 || std::fabs(end.y - span.bottom) < 1e-9);
        }
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(BoxesApart(box, LabelBox(requests[j], placed[j]))) << "overlaps label " << j;
    }
}

TEST(LabelPlacement, CrowdedLabelsOutsideNeitherOverlapNorCrossLeadersAndTheRestAreLeftOut)
{
    // Thirty slivers across a small crystal: none has room inside; outside
    // there is room for some within the reach, each clear of the others.
    std::vector<LabelRequest> requests;
    for (int i = 0; i < 30; ++i)
        requests.push_back({Rectangle(i * 0.1, 0, i * 0.1 + 0.1, 3), 2.0, 1.0});
    const FlatPolygon outline = Rectangle(0, 0, 3, 3);
    const LabelRules rules{.minimumScale = 0.7, .inset = 0.05, .gap = 0.2, .reach = 3};
    const std::vector<LabelPlacement> placed = PlaceLabels(requests, {outline}, rules);
    int outside = 0, leftOut = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NE(placed[i].place, LabelPlace::InFace);
        if (placed[i].place == LabelPlace::LeftOut) {
            EXPECT_TRUE(LabelBox(requests[i], placed[i]).empty());
            ++leftOut;
            continue;
        }
        ++outside;
        const FlatPolygon box = LabelBox(requests[i], placed[i]);
        for (std::size_t j = 0; j < i; ++j)
            if (placed[j].place == LabelPlace::Outside) {
                EXPECT_TRUE(BoxesApart(box, LabelBox(requests[j], placed[j]))) << i << " and " << j;
                EXPECT_FALSE(SegmentsMeet(placed[i].leaderFrom, placed[i].leaderTo, placed[j].leaderFrom,
                                          placed[j].leaderTo))
                    << "leaders " << i << " and " << j << " cross";
            }
    }
    EXPECT_GE(outside, 5);
    EXPECT_GT(leftOut, 0);
}

TEST(LabelPlacement, ConvexGeometry)
{
    const FlatPolygon hull = ConvexHull({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}});
    EXPECT_EQ(hull.size(), 4u);   // the inner point and the one on an edge dropped
    EXPECT_TRUE(ConvexContains(hull, {{1, 1}}, 0.9));
    EXPECT_FALSE(ConvexContains(hull, {{1, 1}}, 1.1));
    const FlatPolygon square = Rectangle(3, 0, 4, 1);
    EXPECT_FALSE(ConvexOverlap(hull, square));
    EXPECT_TRUE(ConvexOverlap(hull, square, 1.5));   // closer than 1.5
    // Segments on one line, apart along it, and crossing ones.
    EXPECT_FALSE(ConvexOverlap({{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}));
    EXPECT_TRUE(ConvexOverlap({{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}));
    EXPECT_TRUE(ConvexOverlap({{-1, 1}, {5, 1}}, hull));
}

} // namespace
} // namespace quanvex
