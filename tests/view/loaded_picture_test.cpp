/*
 * Draws hand-built cubes through DrawLoadedPicture into an in-memory framebuffer and through
 * WriteLoadedPicturePng into a temporary file, then checks pixels and PNG header bytes. The flag
 * passed to both tells whether the vertices are already magnified, so a cube of 1 with false must
 * match a cube of 5 with true.
 */
#include "view/loaded_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <unistd.h>

#include "tests/view/hand_built_crystals.h"
#include "view/screen_renderer.h"

namespace quanvex {
namespace {

using testing::MakeCube;

TEST(LoadedPicture, ShowsAFreshDescriptionMagnifiedAndShadedWithoutChangingTheModel)
{
    testing::HandBuiltCrystal cube = MakeCube(1.0f);
    auto screen = std::make_unique<Framebuffer>();
    DrawLoadedPicture(cube.model(), false, *screen);
    // MakeCube adds its corners from index 1, so vertex 8 is (h, h, h); 5 here would mean the
    // magnification was written back.
    EXPECT_EQ(cube.model().vertexTable[8].x, 1.0f);

    // Magnified by 5 at 10 pixels a unit: the face turned to the viewer spans
    // 221..321 x 144..244 of the picture, in wide light-blue dots (level 5).
    const auto at = [&](int x, int y) { return screen->Pixel(PictureLeft + x, PictureTop + y); };
    EXPECT_EQ(at(221, 144), LightBlue);
    EXPECT_EQ(at(321, 244), LightBlue);
    EXPECT_EQ(at(220, 194), Black);
    int lightBlue = 0;
    // This 80 x 90 window lies inside the outline, so edge pixels cannot count; a total strictly
    // between 0 and 7200 proves a dot pattern, not a solid or empty fill.
    for (int y = 150; y < 240; ++y)
        for (int x = 230; x < 310; ++x)
            lightBlue += at(x, y) == LightBlue;
    EXPECT_GT(lightBlue, 0);
    EXPECT_LT(lightBlue, 90 * 80);

    // A shape file's vertices are already magnified: the same picture from them.
    testing::HandBuiltCrystal magnified = MakeCube(5.0f);
    auto again = std::make_unique<Framebuffer>();
    DrawLoadedPicture(magnified.model(), true, *again);
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            ASSERT_EQ(again->Pixel(x, y), screen->Pixel(x, y)) << x << "," << y;
}

TEST(LoadedPicture, PngHoldsThePictureAreaAlone)
{
    testing::HandBuiltCrystal cube = MakeCube(1.0f);
    // The process id keeps test processes running at the same time off each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quanvex_loaded_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WriteLoadedPicturePng(cube.model(), false, path.string()));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    // word(20) reads up to byte 23, so shorter files must stop here.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes[1], 'P');
    // IHDR: width and height, big-endian, at bytes 16 and 20.
    const auto word = [&](std::size_t i) {
        // For example, bytes 0, 0, 2, 31 give 2 * 256 + 31 = 543.
        return (bytes[i] << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3];
    };
    EXPECT_EQ(word(16), 543);
    EXPECT_EQ(word(20), 388);

    EXPECT_FALSE(WriteLoadedPicturePng(cube.model(), false, "/nonexistent-dir/x.png"));
}

} // namespace
} // namespace quanvex
