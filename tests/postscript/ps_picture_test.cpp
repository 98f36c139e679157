/*
 * Checks the PostScript page by writing it into memory and comparing its text with lines worked
 * out by hand. A test takes a small crystal, sets the view and the page settings, and gets back
 * the page cut at CR LF. PictureLines strips the fixed frame and PolygonsOf picks out the face
 * polygons, so that a colour or corner can be read by its index. Those indices rest on the line
 * counts in the fixture: a line added to the head or foot of the page shifts them. The tests at
 * the end cover a full disk, the hooks and the page's file name.
 */
#include "postscript/ps_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace quanvex {
namespace {

using pagetest::AddFace;
using pagetest::AddVertex;
using pagetest::Cube;
using pagetest::Lines;
using pagetest::MemoryPage;
using pagetest::PictureLines;
using pagetest::WriteMemoryPage;

using Point = std::pair<int, int>;

// The lines of one face polygon: its colour line (if any), the corners, the paint.
Lines Polygon(const std::vector<std::string>& colourLines, const std::vector<Point>& points,
              const std::string& paint)
{
    // The trailing blank is part of the expected line. PolygonsOf recognises a polygon by the same
    // text, so the two literals must stay alike.
    Lines lines{"gsave", "0.5 setlinewidth newpath "};
    // An empty colourLines stands for a page that sets no colour; the first moveto then stands at
    // index 2 instead of 3.
    lines.insert(lines.end(), colourLines.begin(), colourLines.end());
    // The first corner is not listed again at the end, although the model's corner list repeats
    // it: closepath draws the closing edge.
    for (std::size_t i = 0; i < points.size(); ++i)
        lines.push_back(std::to_string(points[i].first) + " " + std::to_string(points[i].second) +
                        (i == 0 ? " moveto" : " lineto"));
    lines.push_back("closepath " + paint);
    lines.push_back("grestore");
    return lines;
}

// The eight lines of one label: a white copy one unit left and lower, then the black one.
Lines Label(const std::string& x, const std::string& y, const std::string& xLess,
            const std::string& yLess, const std::string& label)
{
    // The coordinates come in as text because the page pads them to six characters, so 5 must be
    // given as " 5.000" with its blank. The black copy is written last and paints over the white
    // one, which leaves a light rim to the left and below.
    return {"1.00 setgray", "gsave", xLess + " " + yLess + " moveto (" + label + ") show", "grestore",
            "0.00 setgray", "gsave", x + " " + y + " moveto (" + label + ") show", "grestore"};
}

void Append(Lines& lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// The face polygons of one page, without their colour lines.
std::vector<Lines> PolygonsOf(const Lines& picture)
{
    std::vector<Lines> polygons;
    // Labels write gsave too, so the line after it decides whether a polygon starts here. The
    // bound i + 1 < size() keeps picture[i + 1] in range and copes with an empty picture, where
    // size() - 1 would wrap round to a huge number.
    for (std::size_t i = 0; i + 1 < picture.size(); ++i) {
        if (picture[i] != "gsave" || picture[i + 1] != "0.5 setlinewidth newpath ")
            continue;
        Lines polygon;
        // The copy stops before grestore, so back() is the closepath line with its paint. Index 2
        // holds the colour line, or the first moveto where no colour is set.
        for (std::size_t j = i; j < picture.size() && picture[j] != "grestore"; ++j)
            polygon.push_back(picture[j]);
        polygons.push_back(polygon);
    }
    return polygons;
}

bool Contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Pins the complete page, so a change of order, spacing or number format shows up here. The
// corners follow from page x = 271 + 10 * y and page y = 194 - 10 * z of the vertex: vertex 1 at
// (-2, -2, -2) lands on 251 214. The crystal's own x is the depth and does not enter into this
// parallel view.
TEST(PsPictureTest, WholePageOfAShadedLabelledCube)
{
    CrystalModel model = Cube();
    ViewSettings view;
    view.labelAll = true;
    PostScriptSettings settings;
    settings.psTitle = "CUBE";
    const MemoryPage page = WriteMemoryPage(model, view, settings);
    ASSERT_TRUE(page.result.ok()) << page.result.Message();

    // In the title, the PostScript loop puts .95, .90 and so on down on the stack; setgray takes
    // each value, and the translate after the text shifts the next copy by -2 and 0.5. The copy in
    // 0.96 comes last and so lies on top.
    Lines expected = {
        "%!   Created By Korvint Pradl's ZIRK ",
        "%   (12:30/5.6.1996)",
        "%%BoundingBox 0 0 598 840",
        "/Times-BoldItalic findfont 40.00 scalefont setfont",
        "gsave", "/printZip", "{0 0 moveto (ZIRK) show} def", "100.000 760.000 translate", ".95 -.05 0",
        "{setgray printZip -2.000  0.500 translate} for", "0.96 setgray printZip", "grestore",
        "gsave", "/Times-BoldItalic findfont 20.00 scalefont setfont", "0.00 setgray", "gsave",
        "200.000 766.000 moveto (Crystal Shape) show", "grestore", "grestore",
        "gsave", "30.000 250.000 translate", "/Times-Roman findfont 6.00 scalefont setfont",
        " 0.000  0.000 translate",
    };
    // The back face (+x) is not drawn; the front face and the four seen
    // edge-on are, the ones lit from the front, the right and above in 0.70.
    const std::vector<std::pair<std::vector<Point>, bool>> faces = {
        {{{251, 214}, {291, 214}, {291, 174}, {251, 174}}, true},   // 1 front
        {{{291, 214}, {291, 214}, {291, 174}, {291, 174}}, true},   // 3 right
        {{{251, 214}, {251, 174}, {251, 174}, {251, 214}}, false},  // 4 left
        {{{251, 174}, {291, 174}, {291, 174}, {251, 174}}, false},  // 5 bottom
        {{{251, 214}, {251, 214}, {291, 214}, {291, 214}}, true},   // 6 top
    };
    // A shaded face is painted twice, first its area and then its edge in a grey 0.10 lighter.
    // Five faces thus give ten polygons, with the fills at even indices and the strokes at odd
    // ones; the later tests of filled modes count on this pattern.
    for (const auto& [points, lit] : faces) {
        Append(expected, Polygon({lit ? "0.70 setgray" : "0.30 setgray"}, points, "fill"));
        Append(expected, Polygon({lit ? "0.80 setgray" : "0.40 setgray"}, points, "stroke"));
    }
    // The labels follow the last polygon, so no fill can cover them. Each stands in the middle of
    // its projected face: 251 to 291 and 174 to 214 give 271 194. The back face is not drawn and
    // gets no label either.
    Append(expected, Label("271.000", "194.000", "270.000", "193.000", "-100"));
    Append(expected, Label("291.000", "194.000", "290.000", "193.000", "010"));
    Append(expected, Label("251.000", "194.000", "250.000", "193.000", "0-10"));
    Append(expected, Label("271.000", "174.000", "270.000", "173.000", "001"));
    Append(expected, Label("271.000", "214.000", "270.000", "213.000", "00-1"));
    Append(expected, {
        "grestore",
        "/Times-BoldItalic findfont 15.00 scalefont setfont",
        "gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub", "(CUBE) stringwidth pop sub", "2 div ",
        "50.00 moveto", "0.00 setgray", "(CUBE) show", "grestore",
        "/Times-Roman findfont 5.00 scalefont setfont",
        "gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub", "((12:30/5.6.1996)) stringwidth pop sub",
        "2 div ", "40.00 moveto", "0.00 setgray", "((12:30/5.6.1996)) show", "grestore",
        "showpage",
    });
    EXPECT_EQ(page.lines, expected);
    // The fixture sets this flag before the call, so finding it false shows that writing the page
    // ends the request.
    EXPECT_FALSE(view.postScriptOutput);
}

TEST(PsPictureTest, VerticalOffsetMovesTheOriginNotThePicture)
{
    CrystalModel plain = Cube();
    ViewSettings plainView;
    const MemoryPage reference = WriteMemoryPage(plain, plainView, PostScriptSettings{});

    CrystalModel model = Cube();
    ViewSettings view;
    view.offsetY = 50;
    const MemoryPage page = WriteMemoryPage(model, view, PostScriptSettings{});
    ASSERT_EQ(page.lines.size(), reference.lines.size());
    // Index 22 is the last of the 23 lines before the picture. The origin takes the offset with
    // its sign reversed.
    EXPECT_EQ(page.lines[22], " 0.000 -50.000 translate");
    // The origin moved down by 50 and every y 50 larger: the picture stays put.
    EXPECT_EQ(PictureLines(reference.lines)[3], "251 214 moveto");
    EXPECT_EQ(PictureLines(page.lines)[3], "251 264 moveto");

    // Panning down by one step has the same effect.
    CrystalModel panned = Cube();
    ViewSettings panView;
    const MemoryPage pannedPage = WriteMemoryPage(panned, panView, PostScriptSettings{}, PanDown);
    // The pan step is stored in the view itself, so the offset outlasts this page.
    EXPECT_EQ(panView.offsetY, 50);
    EXPECT_EQ(pannedPage.lines, page.lines);
}

TEST(PsPictureTest, HorizontalOffsetAddsToEveryX)
{
    CrystalModel model = Cube();
    ViewSettings view;
    view.offsetX = 50;
    view.renderMode = RenderMode::Solid;
    const MemoryPage page = WriteMemoryPage(model, view, PostScriptSettings{});
    const Lines picture = PictureLines(page.lines);
    // Two opening lines and the black colour line come before the first corner, hence index 3. Its
    // x is 271 + 10 * -2 + 50 = 301.
    EXPECT_EQ(picture[3], "301 214 moveto");
    EXPECT_EQ(picture[4], "341 214 lineto");
}

TEST(PsPictureTest, ParallelProjectionRoundsHalvesToEven)
{
    CrystalModel model;
    const int a = AddVertex(model, 0, 1.25f, -0.25f);
    const int b = AddVertex(model, 0, 2, 0);
    const int c = AddVertex(model, 0, 2, 1);
    AddFace(model, 1, 0, 0, -1, 0, 0, {a, b, c});
    ViewSettings view;
    view.renderMode = RenderMode::Solid;
    const Lines picture = PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines);
    EXPECT_EQ(picture, Polygon({"0.00 setgray"}, {{283, 196}, {291, 194}, {291, 184}}, "stroke"));
}

TEST(PsPictureTest, TriangleAndItsLabelAnchor)
{
    CrystalModel model;
    ViewSettings view;
    // At scale 1 the page point is simply 271 + y and 194 - z, so vertices can be chosen that land
    // on round numbers.
    view.monoScale = 1;
    view.labelAll = true;
    view.renderMode = RenderMode::Transparent;
    // Page points (0, 0), (10, 0), (10, 10).
    const int a = AddVertex(model, 0, -271, 194);
    const int b = AddVertex(model, 0, -261, 194);
    const int c = AddVertex(model, 0, -261, 184);
    // The normal points away from the viewer, so this face is drawn only because the mode is
    // Transparent; Solid would leave it out.
    AddFace(model, 1, 1, 1, 1, 0, 0, {a, b, c});
    const Lines picture = PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines);
    Lines expected = Polygon({"0.00 setgray"}, {{0, 0}, {10, 0}, {10, 10}}, "stroke");
    // The anchor is the middle of the ranges 0 to 10 in x and y. The mean of the three corners
    // would give 6.667 and 3.333 instead, which is why a triangle is used: on the cube's faces
    // both come out the same.
    Append(expected, Label(" 5.000", " 5.000", " 4.000", " 4.000", "111"));
    EXPECT_EQ(picture, expected);
}

TEST(PsPictureTest, FaceOfTwentyCornersIsOneMovetoAndNineteenLinetos)
{
    CrystalModel model;
    std::vector<int> corners;
    for (int i = 0; i < 20; ++i) {
        const double angle = i * 2 * 3.14159265358979 / 20;
        corners.push_back(AddVertex(model, 0, static_cast<float>(3 * std::cos(angle)),
                                    static_cast<float>(3 * std::sin(angle))));
    }
    // AddFace takes its corners as a list written out in the code, so the face is made empty and
    // its corner list filled by hand. Corners count from 1, and the entry after the last must
    // repeat the first, here corner[21], as AddFace does for its own lists.
    const int f = AddFace(model, 1, 0, 0, -1, 0, 0, {});
    model.cornerLists[f].count = 20;
    for (int k = 1; k <= 20; ++k)
        model.cornerLists[f].corner[k] = static_cast<std::uint16_t>(corners[k - 1]);
    model.cornerLists[f].corner[21] = model.cornerLists[f].corner[1];
    ViewSettings view;
    view.renderMode = RenderMode::Solid;
    const Lines picture = PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines);
    // Two opening lines, one colour line, twenty corners, closepath and grestore make 25. The
    // corner at angle 0 has y = 3, so it lands on 271 + 30 = 301.
    ASSERT_EQ(picture.size(), 2u + 1 + 20 + 2);
    EXPECT_EQ(picture[3], "301 194 moveto");
    EXPECT_EQ(std::count_if(picture.begin(), picture.end(),
                            [](const std::string& line) { return line.ends_with(" lineto"); }),
              19);
}

TEST(PsPictureTest, OutlineModesWriteBlackOnBlackAndWhiteAndNoColourLineInColour)
{
    for (RenderMode mode : {RenderMode::Transparent, RenderMode::Solid}) {
        for (bool colour : {false, true}) {
            CrystalModel model = Cube();
            ViewSettings view;
            view.renderMode = mode;
            PostScriptSettings settings;
            settings.psColour = colour;
            const std::vector<Lines> polygons =
                PolygonsOf(PictureLines(WriteMemoryPage(model, view, settings).lines));
            // Transparent also draws the back face, which Solid leaves out. The outline modes give
            // one polygon for a face, not the fill and stroke pair of the filled modes.
            EXPECT_EQ(polygons.size(), mode == RenderMode::Transparent ? 6u : 5u);
            for (const Lines& polygon : polygons) {
                if (colour)
                    EXPECT_TRUE(polygon[2].ends_with(" moveto")) << static_cast<int>(mode);
                else
                    EXPECT_EQ(polygon[2], "0.00 setgray") << static_cast<int>(mode);
                EXPECT_EQ(polygon.back(), "closepath stroke");
            }
        }
    }
}

TEST(PsPictureTest, UserColoursOnAColourPageUseThePaletteLines)
{
    CrystalModel model = Cube();
    model.faceColour[1] = 14;
    model.faceColour[3] = 30;   // outside the palette: its low 4 bits, 14
    model.faceColour[4] = -1;   // 65535: low 4 bits, 15
    ViewSettings view;
    view.renderMode = RenderMode::UserColours;
    PostScriptSettings settings;
    settings.psColour = true;
    const std::vector<Lines> polygons = PolygonsOf(PictureLines(WriteMemoryPage(model, view, settings).lines));
    ASSERT_EQ(polygons.size(), 10u);
    // Face 2 is hidden, so the fills at 0, 2 and 4 belong to faces 1, 3 and 4. The stroke at index
    // 1 uses palette entry 0, not the face's own 14.
    EXPECT_EQ(polygons[0][2], "  0.1667 1 1   sethsbcolor ");
    EXPECT_EQ(polygons[0].back(), "closepath fill");
    EXPECT_EQ(polygons[1][2], "  0  setgray ");
    EXPECT_EQ(polygons[1].back(), "closepath stroke");
    EXPECT_EQ(polygons[2][2], "  0.1667 1 1   sethsbcolor ");
    EXPECT_EQ(polygons[4][2], "  1 setgray ");
}

TEST(PsPictureTest, UserColoursInBlackAndWhiteGreyOnlyColoursZeroAndOne)
{
    CrystalModel model = Cube();
    model.faceColour[1] = 0;
    model.faceColour[3] = 1;
    model.faceColour[4] = 2;
    model.faceColour[5] = 15;
    ViewSettings view;
    view.renderMode = RenderMode::UserColours;
    const std::vector<Lines> polygons =
        PolygonsOf(PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines));
    ASSERT_EQ(polygons.size(), 10u);
    // A corner at index 2 proves that no colour line was written. Such a fill comes out black
    // because the polygons are wrapped in gsave and grestore: the white set for face 3 ends with
    // its grestore, and PostScript's initial black is in force again.
    EXPECT_EQ(polygons[0][2], "0.00 setgray");
    EXPECT_EQ(polygons[2][2], "1.00 setgray");
    EXPECT_EQ(polygons[4][2], "251 214 moveto");   // colour 2: no grey line, filled black
    EXPECT_EQ(polygons[6][2], "251 174 moveto");   // colour 15 likewise
    for (std::size_t i = 1; i < polygons.size(); i += 2)
        EXPECT_EQ(polygons[i][2], "0.00 setgray");
}

TEST(PsPictureTest, ShadingOnAColourPageWritesTheHueLines)
{
    CrystalModel model = Cube();
    ViewSettings view;
    PostScriptSettings settings;
    settings.psColour = true;
    settings.psShadeHue = 0.6f;
    const std::vector<Lines> polygons = PolygonsOf(PictureLines(WriteMemoryPage(model, view, settings).lines));
    ASSERT_EQ(polygons.size(), 10u);
    // The grey value of a black and white page becomes the brightness here, with the hue from the
    // settings and full saturation: 0.70 and 0.80 return as 0.7000 and 0.8000.
    EXPECT_EQ(polygons[0][2], "0.6000 1 0.7000 sethsbcolor");   // front face, level 5
    EXPECT_EQ(polygons[1][2], "0.6000 1 0.8000 sethsbcolor");
    EXPECT_EQ(polygons[4][2], "0.6000 1 0.3000 sethsbcolor");   // left face, level 1
    EXPECT_EQ(polygons[5][2], "0.6000 1 0.4000 sethsbcolor");
}

TEST(PsPictureTest, ShadeValuesFollowTheLevels)
{
    // With this r the light direction (-r, r, -r) has length 1, so the cosine of a case is its dot
    // product with it: (-1, 0, 0) gives about 0.577 and (0, -1, 0) about -0.577.
    const float r = 1 / std::sqrt(3.0f);
    struct Case {
        float nx, ny, nz;
        float value;
    };
    const std::vector<Case> cases = {
        {-r, r, -r, 0.9f},        // towards the light: level 8
        {-1, 0, 0, 0.7f},         // straight at the viewer: level 5
        {0, -1, 0, 0.3f},         // level 1
        {r, -r, r, 0.3f},         // away from the light
    };
    for (const Case& c : cases)
        EXPECT_EQ(PsShadeValue(c.nx, c.ny, c.nz), c.value) << c.nx << " " << c.ny << " " << c.nz;
    // Every level from 1 to 8: cosines just above each bound.
    const std::vector<std::pair<float, float>> bounds = {
        {-0.5f, 0.3f}, {-0.2f, 0.4f}, {0.1f, 0.5f}, {0.3f, 0.6f},
        {0.6f, 0.7f},  {0.75f, 0.8f}, {0.9f, 0.9f}, {0.99f, 0.9f}};
    // The last two entries share 0.9, since the two highest levels give the same value.
    for (const auto& [cosine, value] : bounds) {
        // The light turned towards (0, 1, 1) / sqrt 2, which stands at right angles to it.
        const float s = std::sqrt(1 - cosine * cosine);
        // The normal is cosine times the light plus s times the direction at right angles. The
        // squares of cosine and s add up to 1, so it has length 1 and meets the light at exactly
        // the wanted cosine. For 0.6, s is 0.8 and the normal is about (-0.346, 0.912, 0.219).
        const float ux = -r * cosine, uy = r * cosine + s / std::sqrt(2.0f), uz = -r * cosine + s / std::sqrt(2.0f);
        EXPECT_EQ(PsShadeValue(ux, uy, uz), value) << cosine;
    }
}

TEST(PsPictureTest, ModelWithoutFacesGivesTheFrameOfThePage)
{
    CrystalModel model;
    ViewSettings view;
    const MemoryPage page = WriteMemoryPage(model, view, PostScriptSettings{});
    ASSERT_TRUE(page.result.ok());
    // 23 lines before the picture and 24 after it make 47. PictureLines also returns nothing for a
    // shorter page, so this count is needed for its empty result to mean anything.
    EXPECT_EQ(page.lines.size(), 23u + 1 + 1 + 10 + 1 + 10 + 1);
    EXPECT_TRUE(PictureLines(page.lines).empty());
    EXPECT_EQ(page.lines[22], " 0.000  0.000 translate");
    EXPECT_EQ(page.lines[23], "grestore");
    EXPECT_TRUE(Contains(page.lines, "() stringwidth pop sub"));
    EXPECT_TRUE(Contains(page.lines, "() show"));
    EXPECT_EQ(page.lines.back(), "showpage");
}

TEST(PsPictureTest, StereoPairWritesTheRightImageFirstAndKeepsTheModel)
{
    CrystalModel model = Cube();
    const CrystalModel before = model;
    ViewSettings view;
    view.stereoOn = true;
    view.stereoAngle = 3.0f;
    view.stereoScale = 5.0f;
    view.renderMode = RenderMode::Solid;
    view.labelAll = true;
    const Lines picture = PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines);
    const std::vector<Lines> polygons = PolygonsOf(picture);
    // The turned right image shows faces 1, 3, 5 and 6 (face 4 has turned
    // away); the front face's corner at y = -2 turned by 3 degrees and scaled
    // by 5 stands about the centre 271 + 130, then as it stood about 271 - 130.
    ASSERT_GE(polygons.size(), 8u);
    // Turned by 3 degrees, the corner's y of -2 becomes about -2.102; times 5 that is -10.51,
    // rounded to -11, and 401 - 11 = 390. The other image gives 141 - 10 = 131. It starts at index
    // 4 because the right image has four polygons.
    EXPECT_EQ(polygons[0][3], "390 204 moveto");
    EXPECT_EQ(polygons[4][3], "131 204 moveto");
    const auto firstLabel = std::find(picture.begin(), picture.end(), "1.00 setgray");
    ASSERT_NE(firstLabel, picture.end());
    // The anchor comes from the rounded corners: 390 and 410 have their middle at 400, and the
    // white copy stands one unit less. The iterator points at the label's first line, so two
    // further on is the text.
    EXPECT_EQ(*(firstLabel + 2), "399.000 193.000 moveto (-100) show");
    // The turn mixes x and y, and float arithmetic cannot be relied on to undo it exactly, so
    // these two get a tolerance. The turn leaves z alone, so z must match exactly.
    for (int v = 1; v <= model.vertexCount; ++v) {
        EXPECT_NEAR(model.vertexTable[v].x, before.vertexTable[v].x, 1e-5);
        EXPECT_NEAR(model.vertexTable[v].y, before.vertexTable[v].y, 1e-5);
        EXPECT_EQ(model.vertexTable[v].z, before.vertexTable[v].z);
    }
}

TEST(PsPictureTest, PerspectiveBringsFarCornersNearerTheCentre)
{
    CrystalModel model = Cube();
    ViewSettings view;
    view.perspectiveOn = true;
    view.perspectiveFactor = 0.1f;   // eye 4.5 units in front of the centre
    view.renderMode = RenderMode::Transparent;
    const std::vector<Lines> polygons =
        PolygonsOf(PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines));
    ASSERT_EQ(polygons.size(), 6u);
    // Front corner (-2, -2, -2): -2 * 4.5 / 2.5 * 10 = -36; back corner: -2 * 4.5 / 6.5 * 10 = -13.8.
    EXPECT_EQ(polygons[0][3], "235 230 moveto");
    // Index 1 is face 2, the back one, which Transparent draws. Here -13.8 rounds to -14, giving
    // 271 - 14 = 257 and 194 + 14 = 208; in front it is 271 - 36 = 235 and 194 + 36 = 230.
    EXPECT_EQ(polygons[1][3], "257 208 moveto");
}

TEST(PsPictureTest, VerticesBehindTheEyeLeaveTheirFacesOut)
{
    CrystalModel model = Cube();
    ViewSettings view;
    view.perspectiveOn = true;
    view.perspectiveFactor = 0.02f;   // eye at x = -0.9, inside the cube
    view.renderMode = RenderMode::Transparent;
    const std::vector<Lines> polygons =
        PolygonsOf(PictureLines(WriteMemoryPage(model, view, PostScriptSettings{}).lines));
    // Vertices 1 to 4 at x = -2 lie behind the eye. Each face but face 2 has at least one of them,
    // and one such corner is enough to drop the whole face.
    EXPECT_EQ(polygons.size(), 1u) << "only the back face lies wholly in front of the eye";
}

TEST(PsPictureTest, AFullDiskIsReportedAndTheRequestEnds)
{
    CrystalModel model = Cube();
    ViewSettings view;
    const MemoryPage page = WriteMemoryPage(model, view, PostScriptSettings{}, PanNone, 1000);
    EXPECT_FALSE(page.result.ok());
    EXPECT_EQ(page.result.errorCode, ErrorDiskFull);
    // The page adds its own ending to the text that the writer's FailureText gives for a full
    // disk.
    EXPECT_EQ(page.result.Message(), "PS\\SHAPE.PS: the disk is full (writing the page) - page abandoned");
    EXPECT_FALSE(view.postScriptOutput);
    EXPECT_LE(page.text.size(), 1000u);
}

TEST(PsPictureTest, HooksAreCalledAroundThePicture)
{
    CrystalModel model = Cube();
    ViewSettings view;
    std::vector<std::string> events;
    int clockReads = 0;
    PageHooks hooks;
    hooks.readClock = [&] {
        ++clockReads;
        // The count is raised before the reading is built, so the first call gives 12:30 and the
        // second 12:31, which tells the head's reading from the foot's.
        return ClockReading{1996, 6, 5, 12, 29 + clockReads};
    };
    // The text arrives as a view that need not outlive the call, so it is copied into a string.
    hooks.showMessage = [&](std::string_view text) { events.push_back(std::string(text)); };
    hooks.closeMessage = [&] { events.push_back("close"); };
    hooks.beep = [&] { events.push_back("beep"); };
    PsWriter writer = PsWriter::InMemory();
    WritePostScriptPage(writer, "PS\\SHAPE.PS", model, view, PostScriptSettings{}, PanNone, hooks);
    EXPECT_EQ(events, (std::vector<std::string>{"creating PS-file ...", "close", "beep"}));
    EXPECT_EQ(clockReads, 2);
    const Lines lines = pagetest::SplitLines(writer.text());
    EXPECT_EQ(lines[1], "%   (12:30/5.6.1996)");
    EXPECT_TRUE(Contains(lines, "((12:31/5.6.1996)) show")) << "the foot reads the clock again";
}

TEST(PsPictureTest, PageNamesAreBareNames)
{
    PostScriptSettings settings;
    EXPECT_TRUE(SetPageFileName(settings, "CUBE"));
    EXPECT_EQ(settings.psFileName, "CUBE.PS");
    EXPECT_TRUE(SetPageFileName(settings, "A.PS"));
    EXPECT_EQ(settings.psFileName, "A.PS");
    // An empty name is accepted and keeps the earlier one, although IsBarePageName refuses it when
    // asked directly.
    EXPECT_TRUE(SetPageFileName(settings, ""));
    EXPECT_EQ(settings.psFileName, "A.PS");
    // Names with a separator or a drive, and the two dot names, could lead out of the page
    // directory. A refusal must leave the stored name as it was.
    for (const char* name : {"..\\X.PS", "SUB\\X.PS", "/TMP/X.PS", "C:X.PS", "..", "."}) {
        EXPECT_FALSE(SetPageFileName(settings, name)) << name;
        EXPECT_EQ(settings.psFileName, "A.PS");
    }
    EXPECT_FALSE(IsBarePageName(""));
    EXPECT_TRUE(IsBarePageName("SHAPE.PS"));
}

} // namespace
} // namespace quanvex
