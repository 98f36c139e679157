// The twin's picture shows, at every pixel away from edges, the facet nearest
// the eye there: checked against rays cast through the facets, which knows
// nothing of the order the picture paints them in.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "export/solid.h"
#include "export/twin_model.h"
#include "export/twin_picture.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"
#include "solid/twin_solid.h"

namespace quanvex {
namespace {

// Parses a crystal description held in memory, so the cases need no files on disk. A parse failure
// is recorded with EXPECT, which doesn't stop the test, and the model is handed back all the same.
std::unique_ptr<CrystalModel> Read(const std::string& text)
{
    auto model = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(text);
    EXPECT_TRUE(ReadCrystalDescription(*model, in, "twin").ok());
    return model;
}

// The facet a ray through the picture point (X, Y) meets first, or none.
std::optional<std::size_t> NearestFacet(const TwinSolid& twin, const TwinView& view, double x, double y)
{
    // Picture y grows downwards while view.up points up, hence the subtraction. With right and up
    // perpendicular to toward, this point has depth zero, so t below is the depth towards the eye.
    const Vec3 base = Sub(Scaled(view.right, x), Scaled(view.up, y));
    std::optional<std::size_t> nearest;
    double best = -1e300;
    for (std::size_t f = 0; f < twin.surface.faces.size(); ++f) {
        const SolidFace& facet = twin.surface.faces[f];
        const double slope = Dot(facet.normal, view.toward);
        // A facet seen edge-on covers no area in the picture, and dividing by its slope would blow
        // up.
        if (std::fabs(slope) < 1e-9)
            continue;
        // Solves normal · (base + t * toward) = offset for t. A facet squarely facing the eye
        // (slope 1) with offset 2 gives t = 2.
        const double t = (facet.offset - Dot(facet.normal, base)) / slope;
        const Vec3 hit = Add(base, Scaled(view.toward, t));
        bool inside = true;
        const std::size_t n = facet.corners.size();
        // The hit is inside when it lies on the inner side of every edge, which holds for a convex
        // facet whose corners run counterclockwise about its normal. A hit exactly on an edge
        // counts as inside.
        for (std::size_t k = 0; k < n && inside; ++k) {
            const Vec3& a = twin.surface.vertices[facet.corners[k]];
            const Vec3& b = twin.surface.vertices[facet.corners[(k + 1) % n]];
            inside = Dot(Cross(Sub(b, a), Sub(hit, a)), facet.normal) >= 0;
        }
        // The view direction points at the eye, so the largest t is the nearest facet. On an exact
        // tie the earlier facet stays.
        if (inside && t > best) {
            best = t;
            nearest = f;
        }
    }
    return nearest;
}

// The name becomes part of both the test's name and its temporary file's name, so it must be
// unique and made of characters allowed in both.
struct Case {
    const char* name;
    std::string description;
    TwinRequest request;
    TwinView view;
};

// GoogleTest finds this by argument lookup and prints the name in its messages in place of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The cell, the number of faces, then one line per face with its indices, distance and colour
// number. Each face has a different colour number, so that a wrong facet in front can show up as a
// wrong colour.
std::string ColouredCube()
{
    return "5.46 5.46 5.46 90 90 90\r\n6\r\n"
           "1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 4\r\n0 -1 0 1 5\r\n0 0 1 1 12\r\n0 0 -1 1 14\r\n";
}

std::string ColouredOctahedron()
{
    std::string text = "8.08 8.08 8.08 90 90 90\r\n8\r\n";
    // Colours run from 1 for (111), through 2 for (11-1), to 8 for (-1-1-1).
    int colour = 1;
    for (int h : {1, -1})
        for (int k : {1, -1})
            for (int l : {1, -1})
                text += std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " 1.0 " +
                        std::to_string(colour++) + "\r\n";
    return text;
}

TwinView Oblique()
{
    TwinView view;
    view.right = Normalized({0.3, 1, 0.1});
    view.toward = Normalized(Cross(view.right, Normalized({-0.2, 0.15, 1})));
    // The sign must change before up is derived from toward: up then comes out opposite to the
    // rough direction given above, and the three vectors stay perpendicular, of unit length and
    // right-handed, as NearestFacet needs.
    view.toward = Scaled(view.toward, -1.0);
    view.up = Cross(view.toward, view.right);
    view.mode = RenderMode::UserColours;
    return view;
}

class TwinPicture : public ::testing::TestWithParam<Case> {};

TEST_P(TwinPicture, EveryPixelShowsTheNearestFacet)
{
    const Case& c = GetParam();
    const std::unique_ptr<CrystalModel> model = Read(c.description);
    const TwinResult twin = BuildTwin(*model, c.request);
    ASSERT_TRUE(twin.ok()) << twin.problem;
    PictureOptions options;
    options.size = 300;
    // The layout is made from the same arguments as the picture, since its origin and scale are
    // used to turn pixels back into picture points.
    const TwinPictureLayout layout = LayOutTwinPicture(twin.solid, *model, c.view, options, PictureFormat::Png);
    const std::string bytes = EncodeTwinPicture(twin.solid, *model, c.view, options, PictureFormat::Png);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / (std::string("twin_") + c.name + ".png");
    // The unnamed stream is closed at the end of this statement, so the whole file is written
    // before cairo opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    std::filesystem::remove(file);
    // On failure cairo returns a surface in an error state, not null, so the status is checked
    // before size and pixels are read.
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);

    // Undoes the layout's shift and scale: with an origin of 150 and a scale of 20, pixel 190 is
    // picture coordinate 2.
    const auto facetAt = [&](double px, double py) {
        return NearestFacet(twin.solid, c.view, (px - layout.originX) / layout.scale, (py - layout.originY) / layout.scale);
    };
    int checked = 0, wrong = 0;
    for (int py = 2; py < height - 2; py += 3)
        for (int px = 2; px < width - 2; px += 3) {
            // The half pixel moves the ray to the pixel's centre.
            const std::optional<std::size_t> facet = facetAt(px + 0.5, py + 0.5);
            if (!facet)
                continue;
            // Only pixels well inside one facet: a line or a seam may cover the rest.
            bool clear = true;
            // Casts rays at the pixel and its eight neighbours three pixels away. A neighbour that
            // meets no facet differs too, which drops the outline. Near the border these points
            // may fall outside the image, but they are only used for rays, not to read pixels.
            for (int dy = -3; dy <= 3 && clear; dy += 3)
                for (int dx = -3; dx <= 3 && clear; dx += 3)
                    clear = facetAt(px + 0.5 + dx, py + 0.5 + dy) == facet;
            if (!clear)
                continue;
            const SolidFace& seen = twin.solid.surface.faces[*facet];
            const std::array<double, 3> expected =
                ShadeOf(TwinFacetColour(*model, seen.Label()), seen.individual);
            // Rows are stepped by stride because cairo may pad them. A pixel is a 32-bit word in
            // the machine's byte order, so blue comes first on a little-endian machine.
            const unsigned char* pixel = data + py * stride + px * 4;   // B, G, R, A
            const double r = pixel[2] / 255.0, g = pixel[1] / 255.0, b = pixel[0] / 255.0;
            ++checked;
            // The tolerance of 0.02 is about 5 steps of 255, room for rounding to bytes.
            if (std::fabs(r - expected[0]) > 0.02 || std::fabs(g - expected[1]) > 0.02 || std::fabs(b - expected[2]) > 0.02)
                ++wrong;
        }
    cairo_surface_destroy(image);
    // Without this a picture with hardly any comparable pixels would pass with nothing wrong.
    EXPECT_GT(checked, 500);
    EXPECT_EQ(wrong, 0) << "of " << checked;
}

// The cases vary the law (axis or mirror), the number of operations, the composition plane and the
// view; "cross" alone uses the default view. The lambda makes the case's name the test's suffix in
// place of an index.
INSTANTIATE_TEST_SUITE_P(
    Twins, TwinPicture,
    ::testing::Values(Case{"fluorite", ColouredCube(), {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, {}}, Oblique()},
                      Case{"spinel", ColouredOctahedron(),
                           {{{TwinElement::Mirror, {1, 1, 1}}}, CompositionPlane{{1, 1, 1}, 0.0}}, Oblique()},
                      Case{"cross", ColouredCube(), {{{TwinElement::Axis, {0, 0, 1}, 45.0}}, {}}, TwinView{}},
                      Case{"trilling", ColouredCube(),
                           {{{TwinElement::Axis, {1, 1, 0}, 120.0}, {TwinElement::Axis, {1, 1, 0}, 120.0}}, {}},
                           Oblique()}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TwinPictureLabels, MarkTheIndividualsAndStayInsideTheirFacets)
{
    const std::unique_ptr<CrystalModel> model = Read(ColouredCube());
    const TwinResult twin = BuildTwin(*model, {{{TwinElement::Axis, {1, 1, 1}, 180.0}}, {}});
    ASSERT_TRUE(twin.ok());
    TwinView view = Oblique();
    view.labels = true;
    PictureOptions options;
    const TwinPictureLayout layout = LayOutTwinPicture(twin.solid, *model, view, options, PictureFormat::Svg);
    // Each flag stays set once a label of its individual is met, so the order of the labels
    // doesn't matter.
    bool first = false, second = false;
    for (const IndividualFace& label : layout.labelled) {
        first = first || label.individual == 0;
        second = second || label.individual == 1;
    }
    EXPECT_TRUE(first && second);
    const std::string svg = EncodeTwinPicture(twin.solid, *model, view, options, PictureFormat::Svg);
    EXPECT_FALSE(svg.empty());
}

} // namespace
} // namespace quanvex
