#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/view/hand_built_crystals.h"
#include "view/loaded_picture.h"
#include "view/screen_renderer.h"
#include "view/view_settings.h"

namespace quanvex {
namespace {

using testing::HandBuiltCrystal;

// A face whose corners could not be put in order is drawn as the star they
// make. Reaching far past the picture, each edge of the frame it is clipped
// to can double its points: 20 corners became more than the clipped outline
// held, and the drawing wrote past it.
TEST(StarFace, TwentyCornersInStarOrderFarPastThePictureAreClippedWhole)
{
    HandBuiltCrystal star;
    std::vector<int> corners;
    const double radius = 40000;   // picture units, far past the clipping frame
    for (int k = 0; k < MaxCornersPerFace; ++k) {
        const double angle = 2 * std::numbers::pi * ((k * 9) % MaxCornersPerFace) / MaxCornersPerFace;
        corners.push_back(star.AddVertex(0, static_cast<float>(radius * std::cos(angle)),
                                         static_cast<float>(radius * std::sin(angle))));
    }
    const int face = star.AddFace(corners, -1, 0, 0);
    ASSERT_TRUE(star.model().faceVisible[face]);

    for (RenderMode mode : {RenderMode::Transparent, RenderMode::Solid, RenderMode::Shading, RenderMode::UserColours}) {
        ViewSettings view;
        view.vertexTableScaled = true;
        view.renderMode = mode;
        Framebuffer screen;
        DrawLoadedPicture(star.model(), view, screen);
        // The star's middle covers the picture's centre in the filling modes.
        if (mode == RenderMode::UserColours) {
            EXPECT_EQ(screen.Pixel(PictureLeft + PictureWidth / 2, PictureTop + PictureHeight / 2), 14);
        }
    }
}

} // namespace
} // namespace quanvex
