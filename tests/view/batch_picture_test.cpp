// The batch command's --png: the picture area the viewer shows right after
// loading, for a description just built and for a shape file read back.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "tests/view/picture_png.h"
#include "view/loaded_picture.h"
#include "view/screen_renderer.h"

namespace quanvex {
namespace {

class BatchPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory = std::filesystem::temp_directory_path() /
                    ("quanvex_view_batch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "quartz.ind", std::ios::binary)
            << std::ifstream(std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE/QUARTZ.IND").rdbuf();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    int Build(const std::string& arguments)
    {
        const std::string command = "cd '" + directory.string() + "' && '" + QUANVEX_PROGRAM + "' build " +
                                    arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The PNG's pixels as palette colours, row by row; empty when unreadable.
    std::vector<int> ReadPicture(const std::string& name) { return testing::ReadPictureAreaPng(directory / name); }

    std::filesystem::path directory;
};

TEST_F(BatchPicture, ShowsTheBuiltCrystalAsTheViewerDoesAndTheSameFromItsShapeFile)
{
    ASSERT_EQ(Build("quartz.ind --png quartz.png --shp quartz.shp"), 0);
    const std::vector<int> picture = ReadPicture("quartz.png");
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(PictureWidth * PictureHeight));

    // The same picture drawn here from the same description with the defaults
    // (no settings file in the directory).
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    auto model = std::make_unique<CrystalModel>();
    const bool built = BuildCrystalAt(*model, "quartz.ind").ok();
    std::filesystem::current_path(here);
    ASSERT_TRUE(built);
    auto screen = std::make_unique<Framebuffer>();
    DrawLoadedPicture(*model, false, *screen);
    int differing = 0, paper = 0;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const int colour = picture[static_cast<std::size_t>(y * PictureWidth + x)];
            differing += colour != screen->Pixel(PictureLeft + x, PictureTop + y);
            paper += colour == Black;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(paper, 0);
    EXPECT_LT(paper, PictureWidth * PictureHeight);   // the crystal is drawn

    // Read back from its shape file (already magnified), the picture is the same.
    ASSERT_EQ(Build("quartz.shp --png again.png"), 0);
    EXPECT_EQ(ReadPicture("again.png"), picture);
}

TEST_F(BatchPicture, UsesTheStartUpSettingsAndReportsAnUnwritablePicture)
{
    std::ofstream(directory / "quanvex.cfg", std::ios::binary)
        << "paper colour:            2\r\nperspective factor:      3.0\r\nrotation step:           30.0\r\n"
           "line colour:             11\r\nPostScript shade hue:    0.0\r\n";
    ASSERT_EQ(Build("quartz.ind --png green.png"), 0);
    const std::vector<int> picture = ReadPicture("green.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.front(), Green);
    EXPECT_EQ(picture.back(), Green);

    EXPECT_EQ(Build("quartz.ind --png no_such_directory/x.png"), 1) << "an output that cannot be written";
}

} // namespace
} // namespace quanvex
