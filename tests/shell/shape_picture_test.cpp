// A shape file written after some turns shows, read back, the picture it was
// written from (up to the three decimals the file keeps).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/crystal_builder.h"
#include "model/shape_file.h"
#include "model/text_stream.h"
#include "platform/graphics.h"
#include "tests/model/scratch_directory.h"
#include "view/screen_renderer.h"
#include "view/view.h"

namespace quanvex {
namespace {

struct Picture {
    Framebuffer screen;
    Graphics graphics{screen};
    UpdateTargets targets{graphics, nullptr, {}};
    Picture() { graphics.InitGraph(); }
};

// What the file keeps of a number: the fixed form 7:3, read back.
float ThreeDecimals(float value)
{
    return ParseReal(TrimBlanks(FormatReal(value, 7, 3))).value;
}

// The model as its shape file holds it: coordinates and planes to 3 decimals.
std::unique_ptr<CrystalModel> AsWritten(const CrystalModel& model)
{
    auto rounded = std::make_unique<CrystalModel>(model);
    for (int v = 1; v <= rounded->vertexCount; ++v) {
        Vertex& vertex = rounded->vertexTable[v];
        vertex = Vertex{ThreeDecimals(vertex.x), ThreeDecimals(vertex.y), ThreeDecimals(vertex.z)};
    }
    for (int i = 1; i <= rounded->faceCount; ++i) {
        FacePlane& plane = rounded->planeList[i];
        plane = FacePlane{ThreeDecimals(plane.nx), ThreeDecimals(plane.ny), ThreeDecimals(plane.nz),
                          ThreeDecimals(plane.distance)};
    }
    return rounded;
}

int DifferentPixels(const Framebuffer& a, const Framebuffer& b)
{
    int different = 0;
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            different += a.Pixel(x, y) != b.Pixel(x, y);
    return different;
}

TEST(ShapePictureTest, TurnedCrystalReadBackFromItsShapeFileLooksTheSame)
{
    testing::ScratchDirectory here;
    const std::filesystem::path examples = std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "SHAPE";
    for (const char* name : {"QUARTZ.IND", "GARNET.IND", "GYPSUM.IND"}) {
        std::filesystem::copy_file(examples / name, here.path() / "SHAPE" / name,
                                   std::filesystem::copy_options::overwrite_existing);
        auto model = std::make_unique<CrystalModel>();
        model->currentFileName = name;
        ASSERT_TRUE(BuildCrystal(*model, name).ok()) << name;

        for (RenderMode mode : {RenderMode::Transparent, RenderMode::Shading, RenderMode::UserColours}) {
            ViewSettings view;
            view.renderMode = mode;
            view.labelAll = true;
            auto turned = std::make_unique<CrystalModel>(*model);
            Picture written;
            UpdateView(*turned, view, written.targets, AxisRedraw, PanNone, 0);
            UpdateView(*turned, view, written.targets, AxisY, PanNone, TurnPositive);
            UpdateView(*turned, view, written.targets, AxisZ, PanNone, TurnNegative);
            UpdateView(*turned, view, written.targets, AxisX, PanNone, TurnPositive);
            const LoadResult saved = WriteShapeFile(*turned);
            ASSERT_TRUE(saved.ok()) << saved.error.Message();

            auto read = std::make_unique<CrystalModel>();
            read->currentFileName = ShapeFileName(name);
            const LoadResult loaded = ReadShapeFile(*read, read->currentFileName);
            ASSERT_TRUE(loaded.ok()) << loaded.error.Message();
            ViewSettings readView = view;
            readView.vertexTableScaled = true;   // as the command loop sets it for a shape file
            Picture shown;
            UpdateView(*read, readView, shown.targets, AxisRedraw, PanNone, 0);

            // Exactly the picture of the turned crystal with its numbers
            // rounded as the file keeps them.
            Picture expected;
            auto rounded = AsWritten(*turned);
            ViewSettings expectedView = readView;
            UpdateView(*rounded, expectedView, expected.targets, AxisRedraw, PanNone, 0);
            EXPECT_EQ(DifferentPixels(expected.screen, shown.screen), 0)
                << name << " mode " << static_cast<int>(mode);

            // And that is the picture it was written from but for a pixel's
            // shift of an edge here and there, where a corner lay near half a pixel.
            int drawn = 0;
            for (int y = PictureTop; y <= PictureBottom; ++y)
                for (int x = PictureLeft; x <= PictureRight; ++x)
                    drawn += written.screen.Pixel(x, y) != Black;
            EXPECT_GT(drawn, 1000) << name;
            EXPECT_LE(DifferentPixels(written.screen, shown.screen), drawn / 20)
                << name << " mode " << static_cast<int>(mode);
        }
    }
}

} // namespace
} // namespace quanvex
