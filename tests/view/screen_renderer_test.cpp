#include "view/screen_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "tests/view/hand_built_crystals.h"
#include "view/view.h"

namespace quanvex {
namespace {

using testing::HandBuiltCrystal;
using testing::MakeCube;

// A screen with a picture drawn by RenderScreen; pixels are read in picture
// coordinates. Views start magnified (vertexTableScaled) so vertices are
// given in picture units of the model.
class ScreenRenderer : public ::testing::Test {
protected:
    ScreenRenderer()
    {
        graphics.InitGraph();
        view.vertexTableScaled = true;
    }

    void Render(CrystalModel& model, int pan = PanNone)
    {
        RenderScreen(model, view, graphics, &mouse, pan);
    }
    int PictureAt(int x, int y) const { return screen->Pixel(PictureLeft + x, PictureTop + y); }

    // Every picture pixel that is not the paper colour.
    std::set<std::pair<int, int>> Marked() const
    {
        std::set<std::pair<int, int>> marked;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                if (PictureAt(x, y) != view.paperColour)
                    marked.insert({x, y});
        return marked;
    }
    int CountInPicture(int colour) const
    {
        int count = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                count += PictureAt(x, y) == colour;
        return count;
    }

    // A face made of one vertex three times: its outline is a single point.
    static HandBuiltCrystal Dot(float x, float y, float z, float nx = -1)
    {
        HandBuiltCrystal dot;
        const int v = dot.AddVertex(x, y, z);
        dot.AddFace({v, v, v}, nx, 0, 0);
        return dot;
    }

    // A square facing the viewer, half-edge h (model units), centre (cy, cz).
    static HandBuiltCrystal Square(float h, float nx = -1, float cy = 0, float cz = 0)
    {
        HandBuiltCrystal square;
        const int a = square.AddVertex(0, cy - h, cz - h);
        const int b = square.AddVertex(0, cy + h, cz - h);
        const int c = square.AddVertex(0, cy + h, cz + h);
        const int d = square.AddVertex(0, cy - h, cz + h);
        square.AddFace({a, b, c, d}, nx, 0, 0, {1, 0, -1, 1}, LightRed);
        return square;
    }

    std::unique_ptr<Framebuffer> screen = std::make_unique<Framebuffer>();
    Graphics graphics{*screen};
    MouseDriver mouse;
    ViewSettings view;
};

TEST_F(ScreenRenderer, VertexOnTheAxisLandsOnTheCentreWhateverItsDepth)
{
    view.renderMode = RenderMode::Transparent;
    for (float depth : {-40.0f, 0.0f, 75.0f}) {
        HandBuiltCrystal dot = Dot(depth, 0, 0);
        Render(dot.model());
        EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{271, 194}})) << "depth " << depth;
        EXPECT_EQ(screen->Pixel(345, 251), view.lineColour);
    }
}

TEST_F(ScreenRenderer, ProjectionRoundsHalvesToEven)
{
    view.renderMode = RenderMode::Transparent;
    HandBuiltCrystal dot = Dot(3, 1.25f, -0.25f);
    Render(dot.model());
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{283, 192}}));

    struct Case {
        float y, z;
        std::int64_t across, down;
    };
    for (const Case& c : {Case{1.25f, -0.25f, 12, -2}, Case{0.75f, -0.75f, 8, -8}, Case{-1.25f, 0.25f, -12, 2},
                          Case{0.0f, 0.0f, 0, 0}}) {
        const RoundedProjection r = ProjectRounded(Projection{10.0f, 135.0f, false}, Vertex{9, c.y, c.z});
        EXPECT_TRUE(r.inFront);
        EXPECT_EQ(r.across, c.across) << c.y;
        EXPECT_EQ(r.down, c.down) << c.z;
    }
}

TEST_F(ScreenRenderer, OffsetsMoveThePicture)
{
    view.renderMode = RenderMode::Transparent;
    view.offsetX = -100;
    view.offsetY = 20;
    HandBuiltCrystal dot = Dot(0, 0, 0);
    Render(dot.model(), PanDown);   // the pan comes first: offsetY 70
    EXPECT_EQ(view.offsetY, 70);
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{171, 264}}));
}

TEST_F(ScreenRenderer, CentralProjectionDrawsFarVerticesCloserToTheCentre)
{
    view.perspectiveOn = true;   // D = 3 x 45 = 135
    view.renderMode = RenderMode::Transparent;
    HandBuiltCrystal dot = Dot(135, 4, -2);   // D / (D + x) = 1/2
    Render(dot.model());
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{291, 184}}));
}

TEST_F(ScreenRenderer, FacesAtOrBehindTheEyeAreNotDrawn)
{
    view.perspectiveOn = true;
    view.renderMode = RenderMode::UserColours;
    view.labelAll = true;
    for (float depth : {-135.0f, -200.0f}) {
        HandBuiltCrystal square = Square(5);
        square.model().vertexTable[2].x = depth;
        Render(square.model());
        EXPECT_TRUE(Marked().empty()) << "depth " << depth;
    }
    const RoundedProjection r = ProjectRounded(Projection{10, 135, true}, Vertex{-135, 1, 1});
    EXPECT_FALSE(r.inFront);
    // Just in front of the eye the face is drawn, however large.
    HandBuiltCrystal square = Square(5);
    square.model().vertexTable[2].x = -134.5f;
    Render(square.model());
    EXPECT_EQ(PictureAt(271, 194), LightRed);
}

TEST_F(ScreenRenderer, SolidDrawsFacesTurnedToTheViewerOrEdgeOn)
{
    struct Case {
        RenderMode mode;
        float nx;
        bool drawn;
    };
    const Case cases[] = {
        {RenderMode::Solid, 0.0f, true},          {RenderMode::Solid, -0.0f, true},
        {RenderMode::Solid, 0.001f, false},       {RenderMode::Solid, -0.5f, true},
        {RenderMode::Transparent, 0.9f, true},    {RenderMode::Shading, 0.001f, false},
        {RenderMode::UserColours, 0.001f, false}, {static_cast<RenderMode>(5), -1.0f, false},
    };
    for (const Case& c : cases) {
        HandBuiltCrystal square = Square(5, c.nx);
        view.renderMode = c.mode;
        Render(square.model());
        // The outline's top-left corner (221, 144).
        EXPECT_EQ(PictureAt(221, 144) != view.paperColour, c.drawn)
            << "mode " << static_cast<int>(c.mode) << " nx " << c.nx;
    }
}

TEST_F(ScreenRenderer, AbsentFacesAreNeitherDrawnNorLabelled)
{
    view.renderMode = RenderMode::Transparent;
    view.labelAll = true;
    HandBuiltCrystal square = Square(5);
    square.model().faceVisible[1] = false;
    Render(square.model());
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ScreenRenderer, OutlineModesUseTheLineColour)
{
    view.renderMode = RenderMode::Solid;
    view.lineColour = LightGreen;
    HandBuiltCrystal square = Square(5);
    Render(square.model());
    EXPECT_EQ(PictureAt(221, 144), LightGreen);
    EXPECT_EQ(PictureAt(271, 144), LightGreen);
    EXPECT_EQ(PictureAt(271, 194), view.paperColour);   // not filled
}

TEST_F(ScreenRenderer, UserColoursFillInTheFaceColourWithOutlineInLineColour)
{
    view.renderMode = RenderMode::UserColours;
    HandBuiltCrystal square = Square(5);
    Render(square.model());
    EXPECT_EQ(PictureAt(271, 194), LightRed);
    EXPECT_EQ(PictureAt(221, 144), view.lineColour);
}

TEST(ShadeLevels, NormalsFallInTheirLevels)
{
    struct Case {
        float nx, ny, nz;
        int level;
    };
    const float l = 0.577350269189992f;
    const Case cases[] = {
        {-l, -l, l, 8},               // along the light
        {-0.5774f, -0.5774f, 0.5774f, 8},   // cosine slightly above 1 by rounding
        {-1, 0, 0, 5},                // straight at the viewer: 0.577
        {0, 1, 0, 1},                 // edge-on, away from the light: -0.577
        {0, 0, 1, 5},
        {0, -1, 0, 5},
        {1, 0, 0, 1},
        {-0.7071068f, -0.7071068f, 0, 6},   // 0.816
        {0, 0, 0, 3},                 // no direction: taken as edge-on to the light
        {-2, 0, 0, 5},                // length does not matter
        {1, 1, 0, 1},
        {0.2f, -1, 0.2f, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeLevelFor(c.nx, c.ny, c.nz, ScreenLight), c.level)
            << c.nx << " " << c.ny << " " << c.nz;
    EXPECT_EQ(ShadeLevelFor(-1, 1, -1, PageLight), 8);

    // The bounds are decimals: a float just below one (0.866f is
    // 0.86599999...) falls in the level beneath it.
    const std::pair<float, int> bounds[] = {
        {1.0f, 8},     {0.9659f, 8},   {0.9658f, 7},   {0.8661f, 7},  {0.866f, 6},
        {0.7072f, 6},  {0.7071f, 5},   {0.5f, 5},      {0.4999f, 4},  {0.2589f, 4},
        {0.2588f, 3},  {0.0f, 3},      {-0.0001f, 2},  {-0.2588f, 2}, {-0.2589f, 1},
        {-1.0f, 1},
    };
    for (const auto& [cosine, level] : bounds)
        EXPECT_EQ(ShadeLevelFromCosine(cosine), level) << cosine;
}

TEST_F(ScreenRenderer, ShadingFillsInTheShadePatternAndOutlinesInTheShadeColour)
{
    view.renderMode = RenderMode::Shading;
    view.lineColour = LightGreen;
    struct Case {
        float nx, ny, nz;
        int colour;
        bool solid;
    };
    // Level 3 (solid blue), level 5 (wide dots, light blue), level 1 (solid light blue).
    for (const Case& c : {Case{-0.1f, 0.1f, 0.05f, Blue, true}, Case{-1, 0, 0, LightBlue, false},
                          Case{-0.01f, 1, 0, LightBlue, true}}) {
        HandBuiltCrystal square = Square(5);
        square.model().planeList[1] = {c.nx, c.ny, c.nz, 1};
        Render(square.model());
        EXPECT_EQ(PictureAt(221, 144), c.colour);   // outline
        EXPECT_EQ(PictureAt(240, 144), c.colour);
        int inColour = 0, other = 0;
        for (int y = 160; y < 230; ++y)
            for (int x = 240; x < 300; ++x)
                (PictureAt(x, y) == c.colour ? inColour : other) += 1;
        EXPECT_GT(inColour, 0);
        EXPECT_EQ(other == 0, c.solid) << c.nx << " " << c.ny << " " << c.nz;
        EXPECT_EQ(CountInPicture(LightGreen), 0);
    }
}

TEST(FaceLabels, IndicesAreJoinedWithoutBlanks)
{
    struct Case {
        MillerFace face;
        const char* label;
    };
    const Case cases[] = {
        {{1, 0, -1, 1}, "10-1"},
        {{2, 1, 10, 1}, "2110"},
        {{1, 1, 1, 1}, "111"},
        {{-10, -11, -12, 1}, "-10-11-12"},
        {{123456, 7654321, 9, 1}, "12345676543219"},
        {{1234567, 7654321, 1234567, 1}, "12345677654321123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaceLabel(c.face), c.label);
}

TEST_F(ScreenRenderer, LabelsStandOnDrawnFacesAtTheirBoxCentre)
{
    view.renderMode = RenderMode::Solid;
    view.labelAll = true;
    view.paperColour = Green;   // the black shadow shows on green
    HandBuiltCrystal square = Square(5);
    Render(square.model());
    // "10-1" from (271, 194): yellow in the 32 x 8 cell, black shadow one pixel down and right.
    int yellow = 0, black = 0;
    for (int y = 194; y < 203; ++y)
        for (int x = 271; x < 304; ++x) {
            yellow += PictureAt(x, y) == Yellow;
            black += PictureAt(x, y) == Black;
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(black, 10);
    EXPECT_EQ(CountInPicture(Yellow), yellow);

    // A face turned away is not labelled in Solid mode, but is in Transparent mode.
    HandBuiltCrystal back = Square(5, 1);
    Render(back.model());
    EXPECT_EQ(CountInPicture(Yellow), 0);
    view.renderMode = RenderMode::Transparent;
    Render(back.model());
    EXPECT_EQ(CountInPicture(Yellow), yellow);
}

TEST(BoxCentres, HalvesRoundToEven)
{
    const WidePoint triangle[] = {{10, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(BoxCentre(triangle).x, 5);
    EXPECT_EQ(BoxCentre(triangle).y, 5);
    const WidePoint odd[] = {{0, 1}, {11, 4}};   // 5.5 -> 6, 2.5 -> 2
    EXPECT_EQ(BoxCentre(odd).x, 6);
    EXPECT_EQ(BoxCentre(odd).y, 2);
    const WidePoint negative[] = {{-3, -7}, {0, 0}};   // -1.5 -> -2, -3.5 -> -4
    EXPECT_EQ(BoxCentre(negative).x, -2);
    EXPECT_EQ(BoxCentre(negative).y, -4);
}

TEST_F(ScreenRenderer, StereoPairStandsAtBothShiftedCentresAndKeepsTheModel)
{
    view.renderMode = RenderMode::Transparent;
    view.stereoOn = true;
    HandBuiltCrystal dot = Dot(0, 0, 0);
    const int v = dot.AddVertex(3, 4, 5);   // a second vertex, turned and turned back
    CrystalModel& model = dot.model();
    UpdateTargets targets{graphics, &mouse, {}};
    StartStereo(model, view, targets);
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{141, 194}, {401, 194}}));
    EXPECT_NEAR(model.vertexTable[v].x, 3.0f, 1e-6);
    EXPECT_NEAR(model.vertexTable[v].y, 4.0f, 1e-6);
    EXPECT_EQ(model.vertexTable[v].z, 5.0f);
}

TEST_F(ScreenRenderer, StereoImagesAreTurnedOppositeWays)
{
    // A vertex in front of the centre (x = -10) moves left in the right image
    // (turned x towards y) and stands on the axis again in the left one.
    view.renderMode = RenderMode::Transparent;
    view.stereoOn = true;
    view.stereoAngle = 30.0f;
    view.stereoScale = 1.0f;
    HandBuiltCrystal dot = Dot(-10, 0, 0);
    Render(dot.model());
    // Turned by +30: y' = -10 sin 30 = -5, so 5 pixels left of the right centre.
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{141, 194}, {396, 194}}));
}

TEST_F(ScreenRenderer, EmptyShapeGivesOnlyThePaper)
{
    view.paperColour = Brown;
    view.labelAll = true;
    screen->SetPixel(0, 0, White);
    HandBuiltCrystal empty;
    for (RenderMode mode : {RenderMode::Transparent, RenderMode::Solid, RenderMode::Shading,
                            RenderMode::UserColours}) {
        view.renderMode = mode;
        Render(empty.model());
        EXPECT_EQ(CountInPicture(Brown), PictureWidth * PictureHeight);
    }
    // Only the picture area is touched.
    EXPECT_EQ(screen->Pixel(PictureLeft - 1, PictureTop), Black);
    EXPECT_EQ(screen->Pixel(PictureRight + 1, PictureBottom), Black);
    EXPECT_EQ(screen->Pixel(PictureLeft, PictureTop - 1), Black);
    EXPECT_EQ(screen->Pixel(PictureLeft, PictureBottom + 1), Black);
    EXPECT_EQ(screen->Pixel(0, 0), White);
}

TEST_F(ScreenRenderer, MouseCursorIsHiddenWhileDrawingAndShownAfter)
{
    mouse.MouseInit(true);
    mouse.ShowMouse();
    HandBuiltCrystal square = Square(5);
    Render(square.model());
    EXPECT_TRUE(mouse.CursorVisible());
}

TEST_F(ScreenRenderer, FacesOfUpToTwentyCornersAreFilledAndLabelled)
{
    // A regular 20-gon of radius 10 (100 pixels) facing the viewer.
    for (int corners : {16, 20}) {
        HandBuiltCrystal polygon;
        std::vector<int> outline;
        for (int k = 0; k < corners; ++k) {
            const double a = 2 * std::acos(-1.0) * k / corners;
            outline.push_back(polygon.AddVertex(0, static_cast<float>(10 * std::cos(a)),
                                                static_cast<float>(10 * std::sin(a))));
        }
        polygon.AddFace(outline, -1, 0, 0, {2, 1, 10, 1}, Magenta);
        view.renderMode = RenderMode::UserColours;
        view.labelAll = true;
        Render(polygon.model());
        EXPECT_EQ(PictureAt(240, 230), Magenta) << corners;
        EXPECT_EQ(PictureAt(300, 160), Magenta) << corners;
        EXPECT_GT(CountInPicture(Yellow), 20) << corners;
        EXPECT_EQ(PictureAt(371, 194), view.lineColour) << corners;   // the rightmost corner
    }
}

TEST_F(ScreenRenderer, HugeZoomAndFarPanningNeitherWrapNorLoseThePicture)
{
    view.renderMode = RenderMode::UserColours;
    // The square runs from -1e5 to +1e5 pixels: the whole picture lies inside it.
    view.monoScale = 10000.0f;
    HandBuiltCrystal square = Square(10);
    Render(square.model());
    EXPECT_EQ(CountInPicture(LightRed), PictureWidth * PictureHeight);

    // A triangle reaching far beyond the 16-bit range: its slanted edge keeps
    // its slope inside the picture, from (271, 194) with slope 1/2.
    view.monoScale = 1.0f;
    HandBuiltCrystal wide;
    const int a = wide.AddVertex(0, 0, 0);
    const int b = wide.AddVertex(0, 60000, 30000);
    const int c = wide.AddVertex(0, 60000, 0);
    wide.AddFace({a, b, c}, -1, 0, 0, {}, LightRed);
    Render(wide.model());
    EXPECT_EQ(PictureAt(471, 294), view.lineColour);
    EXPECT_EQ(PictureAt(471, 250), LightRed);
    EXPECT_EQ(PictureAt(471, 300), view.paperColour);
    EXPECT_EQ(PictureAt(271, 193), view.paperColour);
    EXPECT_EQ(PictureAt(542, 200), LightRed);

    // Panned far to the right, the picture leaves the area: nothing wraps back.
    view.offsetX = 32767;
    HandBuiltCrystal small = Square(5);
    Render(small.model(), PanRight);
    EXPECT_EQ(view.offsetX, 32767);
    EXPECT_TRUE(Marked().empty());
}

TEST(Visibility, FacesWithBrokenCornerListsAreNotDrawn)
{
    HandBuiltCrystal square;
    const int a = square.AddVertex(0, 0, 0);
    const int b = square.AddVertex(0, 1, 0);
    const int c = square.AddVertex(0, 1, 1);
    const int f = square.AddFace({a, b, c}, -1, 0, 0);
    CrystalModel& model = square.model();
    EXPECT_TRUE(FaceDrawn(model, RenderMode::Solid, f));
    model.cornerLists[f].corner[2] = 4;   // beyond vertexCount
    EXPECT_FALSE(FaceDrawn(model, RenderMode::Transparent, f));
    model.cornerLists[f].corner[2] = 0;
    EXPECT_FALSE(FaceDrawn(model, RenderMode::Transparent, f));
    model.cornerLists[f].corner[2] = 2;
    model.cornerLists[f].count = 2;
    EXPECT_FALSE(FaceDrawn(model, RenderMode::Transparent, f));
}

} // namespace
} // namespace quanvex
