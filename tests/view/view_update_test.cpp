/*
 * Runs the viewer's commands on a small cube and checks what they leave in the model, the settings
 * and the frame buffer. UpdateView carries out a turn, then either hands the picture to the
 * PostScript hook or applies the pan and draws. The zoom and stereo commands report through
 * ViewOutcome whether they redrew, refused or changed nothing. The first update multiplies the
 * corners by 5 and sets vertexTableScaled, so later ones leave the size alone. Tests that compare
 * corners across an update therefore set that flag beforehand or let one update run first.
 */
#include "view/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tests/view/hand_built_crystals.h"

namespace quanvex {
namespace {

using testing::HandBuiltCrystal;
using testing::MakeCube;

// A cube with one absent face, a screen to draw on and the default settings.
class ViewUpdate : public ::testing::Test {
protected:
    ViewUpdate() : cube(MakeCube(1.0f)), model(cube.model())
    {
        graphics.InitGraph();
        // An absent face: its normal must survive every turn.
        model.faceVisible[6] = false;
        // Not of unit length, unlike the cube's own normals, and made of fractions a float holds
        // exactly, so a later check can ask for equality.
        model.planeList[6] = {0.25f, 0.5f, -0.75f, 1.0f};
    }

    // Compares without tolerance, so even a turn by zero degrees that only rounds would be
    // noticed. The absent face is compared too.
    void ExpectSameModel(const CrystalModel& a, const CrystalModel& b)
    {
        for (int v = 1; v <= a.vertexCount; ++v) {
            EXPECT_EQ(a.vertexTable[v].x, b.vertexTable[v].x) << "vertex " << v;
            EXPECT_EQ(a.vertexTable[v].y, b.vertexTable[v].y) << "vertex " << v;
            EXPECT_EQ(a.vertexTable[v].z, b.vertexTable[v].z) << "vertex " << v;
        }
        for (int f = 1; f <= a.faceCount; ++f) {
            EXPECT_EQ(a.planeList[f].nx, b.planeList[f].nx) << "face " << f;
            EXPECT_EQ(a.planeList[f].ny, b.planeList[f].ny) << "face " << f;
            EXPECT_EQ(a.planeList[f].nz, b.planeList[f].nz) << "face " << f;
            EXPECT_EQ(a.planeList[f].distance, b.planeList[f].distance) << "face " << f;
        }
    }

    // Members are initialised in the order declared: model refers into cube, graphics draws on
    // screen and targets holds graphics, so none of these may move above what it uses.
    HandBuiltCrystal cube;
    CrystalModel& model;
    ViewSettings view;
    std::unique_ptr<Framebuffer> screen = std::make_unique<Framebuffer>();
    Graphics graphics{*screen};
    UpdateTargets targets{graphics, nullptr, {}};
};

TEST_F(ViewUpdate, FirstUpdateMagnifiesOnceAndRedrawsChangeNothing)
{
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    EXPECT_TRUE(view.vertexTableScaled);
    // Corner 8 of the cube starts at (1, 1, 1), and the first update takes it to 5.
    EXPECT_EQ(model.vertexTable[8].x, 5.0f);
    EXPECT_EQ(model.vertexTable[1].y, -5.0f);
    // Magnifying moves the corners and leaves the planes, so the distance stays 1.
    EXPECT_EQ(model.planeList[1].distance, 1.0f);
    EXPECT_EQ(model.planeList[1].nx, 1.0f);

    const auto before = std::make_unique<CrystalModel>(model);
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    UpdateView(model, view, targets, AxisNone, PanNone, 0);
    // A direction without an axis is no turn.
    UpdateView(model, view, targets, AxisNone, PanNone, TurnPositive);
    ExpectSameModel(model, *before);
    EXPECT_EQ(view.offsetX, 0);
    EXPECT_EQ(view.offsetY, 0);
}

TEST_F(ViewUpdate, TwelveTurnsOfThirtyDegreesComeBackWithinRounding)
{
    view.vertexTableScaled = true;
    for (int axis : {AxisX, AxisY, AxisZ}) {
        for (int direction : {TurnPositive, TurnNegative}) {
            // Taken anew for each direction, so that the rounding of earlier rounds does not count
            // against this one.
            const auto start = std::make_unique<CrystalModel>(model);
            for (int turn = 0; turn < 6; ++turn)
                RotateModel(model, axis, direction, 30.0f);
            // Half way round, the two coordinates across the axis have changed sign.
            const Vertex& halfWay = model.vertexTable[8];
            // Six turns of 30 degrees make 180, so about x the corner (1, 1, 1) goes to (1, -1,
            // -1). Without this check a RotateModel that did nothing would pass the full circle
            // below.
            EXPECT_NEAR(halfWay.x, axis == AxisX ? 1.0f : -1.0f, 1e-5);
            EXPECT_NEAR(halfWay.y, axis == AxisY ? 1.0f : -1.0f, 1e-5);
            EXPECT_NEAR(halfWay.z, axis == AxisZ ? 1.0f : -1.0f, 1e-5);
            for (int turn = 0; turn < 6; ++turn)
                RotateModel(model, axis, direction, 30.0f);
            for (int v = 1; v <= model.vertexCount; ++v) {
                EXPECT_NEAR(model.vertexTable[v].x, start->vertexTable[v].x, 1e-5);
                EXPECT_NEAR(model.vertexTable[v].y, start->vertexTable[v].y, 1e-5);
                EXPECT_NEAR(model.vertexTable[v].z, start->vertexTable[v].z, 1e-5);
            }
            // Face 6 is absent and does not turn, so it is left out here.
            for (int f = 1; f <= 5; ++f) {
                EXPECT_NEAR(model.planeList[f].nx, start->planeList[f].nx, 1e-5);
                EXPECT_NEAR(model.planeList[f].ny, start->planeList[f].ny, 1e-5);
                EXPECT_NEAR(model.planeList[f].nz, start->planeList[f].nz, 1e-5);
            }
        }
    }
}

TEST_F(ViewUpdate, TurnKeepsTheAxisCoordinateAndLeavesAbsentFacesAlone)
{
    struct Case {
        int axis;
        // Pointers to members let one loop check x, y or z, whichever belongs to the axis turned
        // about.
        float Vertex::*kept;
        float FacePlane::*keptNormal;
    };
    // Without this the first UpdateView would also multiply the corners by 5, and the kept
    // coordinate would no longer equal its earlier value.
    view.vertexTableScaled = true;
    for (const Case& c : {Case{AxisX, &Vertex::x, &FacePlane::nx}, Case{AxisY, &Vertex::y, &FacePlane::ny},
                          Case{AxisZ, &Vertex::z, &FacePlane::nz}}) {
        RotateModel(model, AxisX, TurnPositive, 17.0f);   // every coordinate non-trivial
        RotateModel(model, AxisY, TurnPositive, 23.0f);
        const auto before = std::make_unique<CrystalModel>(model);
        UpdateView(model, view, targets, c.axis, PanNone, TurnNegative);
        // The coordinate along the axis has to stay exactly the same, so the turn may not pass it
        // through any rounding arithmetic.
        for (int v = 1; v <= model.vertexCount; ++v)
            EXPECT_EQ(model.vertexTable[v].*c.kept, before->vertexTable[v].*c.kept) << "axis " << c.axis;
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(model.planeList[f].*c.keptNormal, before->planeList[f].*c.keptNormal);
        // Each pass makes three turns, so by the end the absent face has come through nine with
        // its normal untouched.
        EXPECT_EQ(model.planeList[6].nx, 0.25f);
        EXPECT_EQ(model.planeList[6].ny, 0.5f);
        EXPECT_EQ(model.planeList[6].nz, -0.75f);
    }
}

TEST_F(ViewUpdate, TurnSenseFollowsTheRightHandedFrame)
{
    // Direction 1 and +90 degrees: axis 1 turns y towards z, axis 2 x towards
    // z, axis 3 x towards y; any other direction turns the other way.
    struct Case {
        int axis;
        int direction;
        Vertex from;
        Vertex to;
    };
    const Case cases[] = {
        {AxisX, TurnPositive, {0, 1, 0}, {0, 0, 1}},
        {AxisY, TurnPositive, {1, 0, 0}, {0, 0, 1}},
        {AxisZ, TurnPositive, {1, 0, 0}, {0, 1, 0}},
        {AxisZ, TurnNegative, {1, 0, 0}, {0, -1, 0}},
        {AxisZ, 0, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        // A crystal of one corner and no faces is enough, as RotateModel goes by the model's own
        // counts.
        HandBuiltCrystal one;
        one.AddVertex(c.from.x, c.from.y, c.from.z);
        RotateModel(one.model(), c.axis, c.direction, 90.0f);
        const Vertex& v = one.model().vertexTable[1];
        // The cosine of 90 degrees does not come out as exactly zero in floating point, hence the
        // tolerance.
        EXPECT_NEAR(v.x, c.to.x, 1e-6) << "axis " << c.axis;
        EXPECT_NEAR(v.y, c.to.y, 1e-6) << "axis " << c.axis;
        EXPECT_NEAR(v.z, c.to.z, 1e-6) << "axis " << c.axis;
    }
}

TEST_F(ViewUpdate, ZoomOutFromTwoStepsDownThenIsRefused)
{
    view.monoScale = 2.0f;
    // The default factor is 1.4: 2 / 1.4 is 1.4286, and dividing again gives 1.0204. A third step
    // would give about 0.729 and is refused, leaving the scale as it was.
    EXPECT_EQ(ZoomOut(model, view, targets), ViewOutcome::Redrawn);
    EXPECT_NEAR(view.monoScale, 1.4286f, 1e-4);
    EXPECT_EQ(ZoomOut(model, view, targets), ViewOutcome::Redrawn);
    EXPECT_NEAR(view.monoScale, 1.0204f, 1e-4);
    const float kept = view.monoScale;
    EXPECT_EQ(ZoomOut(model, view, targets), ViewOutcome::Refused);
    EXPECT_EQ(view.monoScale, kept);
}

TEST_F(ViewUpdate, ZoomInStopsAtFifteenHundredSingleAndFiveHundredInStereo)
{
    // The limit is tested on the scale before the step, not after it: 1499 may still grow to 1499
    // * 1.4 = 2098.6, and only the next step is refused.
    view.monoScale = 1499.0f;
    EXPECT_EQ(ZoomIn(model, view, targets), ViewOutcome::Redrawn);
    EXPECT_NEAR(view.monoScale, 2098.6f, 0.01);
    EXPECT_EQ(ZoomIn(model, view, targets), ViewOutcome::Refused);
    EXPECT_NEAR(view.monoScale, 2098.6f, 0.01);

    view.stereoOn = true;
    view.monoScale = 10.0f;
    // Exactly 500 is already refused, while 499 below still passes. In stereo the zoom works on
    // stereoScale, and monoScale keeps its 10 throughout.
    view.stereoScale = 500.0f;
    EXPECT_EQ(ZoomIn(model, view, targets), ViewOutcome::Refused);
    EXPECT_EQ(view.stereoScale, 500.0f);
    EXPECT_EQ(view.monoScale, 10.0f);
    view.stereoScale = 499.0f;
    EXPECT_EQ(ZoomIn(model, view, targets), ViewOutcome::Redrawn);
    EXPECT_EQ(view.monoScale, 10.0f);
}

TEST_F(ViewUpdate, ZoomWithAFactorOfZeroIsRefusedNotDividedBy)
{
    // Zooming out divides by the factor and zooming in multiplies by it, so zero would give an
    // endless scale one way and none the other. Both are refused before the scale is touched.
    view.zoomFactor = 0.0f;
    EXPECT_EQ(ZoomOut(model, view, targets), ViewOutcome::Refused);
    EXPECT_EQ(ZoomIn(model, view, targets), ViewOutcome::Refused);
    EXPECT_EQ(view.monoScale, 10.0f);
}

TEST_F(ViewUpdate, StartStereoHalvesTheSingleScale)
{
    // StartStereo is called with the stereo switch already on. It sets the stereo scale to half of
    // 10 and leaves the single scale alone.
    view.stereoOn = true;
    StartStereo(model, view, targets);
    EXPECT_EQ(view.stereoScale, 5.0f);
    EXPECT_EQ(view.stereoAngle, 3.0f);
    EXPECT_EQ(view.monoScale, 10.0f);
}

TEST_F(ViewUpdate, NarrowingStepsDownToTenThenStops)
{
    view.stereoOn = true;
    StartStereo(model, view, targets);
    // A copy, not a reference, because the turns below change the table. StartStereo has drawn
    // once, so the corner is already magnified.
    const Vertex start = model.vertexTable[8];   // (5, 5, 5)
    // The separation starts at 130 and drops by 20 at each step.
    for (int expected : {110, 90, 70, 50, 30, 10}) {
        EXPECT_EQ(NarrowStereo(model, view, targets), ViewOutcome::Redrawn);
        EXPECT_EQ(view.stereoSeparation, expected);
    }
    // Six turns of 1.5 degrees about z, all in the positive sense.
    const double angle = 9.0 * std::acos(-1.0) / 180.0;
    // The corner lies at 45 degrees and 7.071 from the z axis. Nine degrees more make 54, so it
    // should end near x = 4.156 and y = 5.721.
    const double r = std::hypot(5.0, 5.0), a0 = std::atan2(5.0, 5.0);
    EXPECT_NEAR(model.vertexTable[8].x, r * std::cos(a0 + angle), 2e-4);
    EXPECT_NEAR(model.vertexTable[8].y, r * std::sin(a0 + angle), 2e-4);
    EXPECT_EQ(model.vertexTable[8].z, start.z);

    const Vertex atTen = model.vertexTable[8];
    // At the lower end the command must skip the turn as well as the step, or the model would go
    // on turning with the separation fixed.
    EXPECT_EQ(NarrowStereo(model, view, targets), ViewOutcome::Unchanged);
    EXPECT_EQ(view.stereoSeparation, 10);
    EXPECT_EQ(model.vertexTable[8].x, atTen.x);
}

TEST_F(ViewUpdate, StereoSeparationCommandsDoNothingWhileStereoIsOff)
{
    // With stereo off both commands leave the separation at its default of 130.
    EXPECT_EQ(NarrowStereo(model, view, targets), ViewOutcome::Unchanged);
    EXPECT_EQ(WidenStereo(model, view, targets), ViewOutcome::Unchanged);
    EXPECT_EQ(view.stereoSeparation, 130);
}

TEST_F(ViewUpdate, WideningStopsAtTheTopOfTheSixteenBitRange)
{
    view.stereoOn = true;
    StartStereo(model, view, targets);
    // A step of 20 would reach 32770, so the value is held at 32767. It still changed, which is
    // why this call counts as a redraw and the next does not.
    view.stereoSeparation = 32750;
    EXPECT_EQ(WidenStereo(model, view, targets), ViewOutcome::Redrawn);
    EXPECT_EQ(view.stereoSeparation, 32767);
    const Vertex before = model.vertexTable[8];
    EXPECT_EQ(WidenStereo(model, view, targets), ViewOutcome::Unchanged);
    EXPECT_EQ(view.stereoSeparation, 32767);
    EXPECT_EQ(model.vertexTable[8].x, before.x);
}

TEST_F(ViewUpdate, PanMovesByFiftyAndStopsAtTheEndsOfTheRange)
{
    struct Case {
        int pan;
        int dx;
        int dy;
    };
    // The last case passes a pan number that stands for no direction, and it moves nothing.
    for (const Case& c : {Case{PanUp, 0, -50}, Case{PanDown, 0, 50}, Case{PanRight, 50, 0},
                          Case{PanLeft, -50, 0}, Case{PanNone, 0, 0}, Case{7, 0, 0}}) {
        ViewSettings v;
        ApplyPan(v, c.pan);
        EXPECT_EQ(v.offsetX, c.dx) << "pan " << c.pan;
        EXPECT_EQ(v.offsetY, c.dy) << "pan " << c.pan;
    }
    // One more step of 50 would give 32810 and -32810, both outside 16 bits, so each offset stops
    // at its own end of the range.
    view.offsetX = 32760;
    view.offsetY = -32760;
    UpdateView(model, view, targets, AxisNone, PanRight, 0);
    UpdateView(model, view, targets, AxisNone, PanUp, 0);
    EXPECT_EQ(view.offsetX, 32767);
    EXPECT_EQ(view.offsetY, -32768);
    // The way back starts from the held value: 32767 - 50 is 32717, and the part cut off earlier
    // is not remembered.
    UpdateView(model, view, targets, AxisNone, PanLeft, 0);
    EXPECT_EQ(view.offsetX, 32717);
}

TEST_F(ViewUpdate, PostScriptRequestGoesToTheHookInsteadOfTheScreen)
{
    int calls = 0;
    int panSeen = -1;
    targets.writePostScriptPicture = [&](CrystalModel&, ViewSettings& v, int pan) {
        ++calls;
        panSeen = pan;
        // This hook clears the request itself, so the check after the update does not show who
        // cleared it. The part without a hook below does.
        v.postScriptOutput = false;
    };
    view.postScriptOutput = true;
    UpdateView(model, view, targets, AxisZ, PanDown, TurnPositive);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panSeen, PanDown);
    EXPECT_FALSE(view.postScriptOutput);
    // A black centre shows that nothing was drawn: the same pixel turns yellow once the screen is
    // used at the end of this test.
    EXPECT_EQ(screen->Pixel(PictureLeft + PictureCentreX, PictureTop + PictureCentreY), Black);
    EXPECT_EQ(view.offsetY, 0);   // the page applies the pan itself
    EXPECT_NE(model.vertexTable[8].x, 5.0f);   // the turn came first

    // Without a hook the request is dropped and the screen is drawn.
    targets.writePostScriptPicture = nullptr;
    view.postScriptOutput = true;
    // This mode fills the faces, so the centre pixel tells a drawn picture from an empty one.
    view.renderMode = RenderMode::UserColours;
    UpdateView(model, view, targets, AxisRedraw, PanNone, 0);
    // Nobody else is there to clear the flag now, so UpdateView has to do it, or the request would
    // still be pending at the next update.
    EXPECT_FALSE(view.postScriptOutput);
    EXPECT_EQ(screen->Pixel(PictureLeft + PictureCentreX, PictureTop + PictureCentreY), Yellow);
}

TEST(ViewPrompts, PerspectiveAndZoomFactorsOutsideTheirRangeAreRefused)
{
    // Negative zero equals zero, and a NaN fails every ordered comparison, so a test such as
    // "refuse if less than or equal to zero" would let NaN through. 1e38 is finite but still too
    // large.
    for (float bad : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), 1e38f})
        EXPECT_FALSE(PerspectiveFactorAccepted(bad)) << bad;
    for (float good : {0.01f, 1.0f, 3.0f, 100.0f})
        EXPECT_TRUE(PerspectiveFactorAccepted(good)) << good;
    for (float bad : {0.0f, -0.0f, -2.0f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(ZoomFactorAccepted(bad)) << bad;
    // A zoom factor below 1 is allowed, as 0.5 shows; it has to be finite and above zero.
    for (float good : {0.5f, 1.1f, 1.4f, 3.0f})
        EXPECT_TRUE(ZoomFactorAccepted(good)) << good;
}

} // namespace
} // namespace quanvex
