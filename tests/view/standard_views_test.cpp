// The standard views: the turn list, looking down a lattice direction,
// turning a face to the viewer and the clinographic view, all made of the
// viewer's own turns.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "model/crystal_builder.h"
#include "tests/model/scratch_directory.h"
#include "view/standard_views.h"
#include "view/view.h"
#include "view/view_choice.h"

namespace quanvex {
namespace {

// Builds the example crystals, applies a view to each model in place, then reads the turned
// corners from vertexTable and the turned normals from planeList. Built supplies the model, and
// FaceWithIndices turns a face's three indices into the number that planeList shares with
// faceList. Faces and vertices count from 1. Turns change the model itself, so a test that
// compares before and after copies it first.
std::unique_ptr<CrystalModel> Built(const std::string& example)
{
    testing::ScratchDirectory here;   // the construction's scratch files go there
    auto model = std::make_unique<CrystalModel>();
    const LoadResult result =
        BuildCrystalAt(*model, (std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples/SHAPE" / example).string());
    // A failed build is recorded but does not end the test, and the caller still gets a model that
    // is not null.
    EXPECT_TRUE(result.ok()) << result.error.Message();
    return model;
}

// Gives the first face whose indices match exactly, or 0, which is free to mean "none" because
// faces count from 1.
int FaceWithIndices(const CrystalModel& model, float h, float k, float l)
{
    for (int f = 1; f <= model.faceCount; ++f)
        if (model.faceList[f].h == h && model.faceList[f].k == k && model.faceList[f].l == l)
            return f;
    return 0;
}

TEST(TurnSpec, ReadsAxesAndAnglesInOrder)
{
    // The text mixes small and capital letters, a minus, a plus and a fraction, so all of these
    // have to be read.
    const TurnSpecResult turns = ParseTurnSpec("y:30,Z:-12.5,x:+7");
    ASSERT_TRUE(turns.ok()) << turns.problem;
    ASSERT_EQ(turns.steps.size(), 3u);
    EXPECT_EQ(turns.steps[0].axis, AxisY);
    EXPECT_EQ(turns.steps[0].angle_deg, 30.0f);
    EXPECT_EQ(turns.steps[1].axis, AxisZ);
    EXPECT_EQ(turns.steps[1].angle_deg, -12.5f);
    EXPECT_EQ(turns.steps[2].axis, AxisX);
    EXPECT_EQ(turns.steps[2].angle_deg, 7.0f);
}

TEST(TurnSpec, RefusesWhatItCannotRead)
{
    for (const char* text : {"", "y", "y:", "w:30", "y:30,", ",y:30", "y:3x", "y:1e999", "y:nan", "y 30", "y:30;z:10",
                             "yy:30", "y:--3"}) {
        const TurnSpecResult turns = ParseTurnSpec(text);
        EXPECT_FALSE(turns.ok()) << text;
        // A readable start must not leak out: "y:30," begins with a good turn, yet no step may be
        // handed back.
        EXPECT_TRUE(turns.steps.empty()) << text;
    }
}

TEST(StandardViews, ATurnListIsTheViewersOwnTurn)
{
    auto listed = Built("QUARTZ.IND");
    auto clicked = std::make_unique<CrystalModel>(*listed);
    ApplyTurns(*listed, ParseTurnSpec("y:30,z:-30").steps);
    RotateModel(*clicked, AxisY, TurnPositive, 30.0f);   // left click, first button
    RotateModel(*clicked, AxisZ, TurnNegative, 30.0f);   // right click, second button
    for (int v = 1; v <= listed->vertexCount; ++v) {
        // Exact equality is meant: the list must do the same arithmetic in the same order, since
        // turns about different axes do not commute.
        EXPECT_EQ(listed->vertexTable[v].x, clicked->vertexTable[v].x);
        EXPECT_EQ(listed->vertexTable[v].y, clicked->vertexTable[v].y);
        EXPECT_EQ(listed->vertexTable[v].z, clicked->vertexTable[v].z);
    }
}

TEST(StandardViews, AlongTheAEdgeOfACubeIsTheStartUpView)
{
    auto model = Built("CUBE.IND");
    auto along = std::make_unique<CrystalModel>(*model);
    // The view asked for is already there, so the corners must come back bit for bit, without even
    // rounding from a turn.
    ASSERT_TRUE(ApplyAlongView(*along, {1, 0, 0}));
    for (int v = 1; v <= model->vertexCount; ++v) {
        EXPECT_EQ(along->vertexTable[v].x, model->vertexTable[v].x);
        EXPECT_EQ(along->vertexTable[v].y, model->vertexTable[v].y);
        EXPECT_EQ(along->vertexTable[v].z, model->vertexTable[v].z);
    }
    // Three zeros give no direction to look along, so the call reports failure.
    EXPECT_FALSE(ApplyAlongView(*along, {0, 0, 0}));
}

// The face's normal points at the viewer (-x) after --front, for faces of
// several cells, c staying up where it can.
TEST(StandardViews, FrontTurnsTheFacesNormalToTheViewer)
{
    struct Case {
        const char* example;
        float h, k, l;
    };
    // The cube's last two faces have their normals along c itself, so there c cannot stay up once
    // the face is turned to the viewer.
    for (const Case& c : {Case{"QUARTZ.IND", 1, 0, 1}, Case{"QUARTZ.IND", 1, 0, 0}, Case{"GYPSUM.IND", -1, 2, 0},
                          Case{"ALBITE.IND", 0, 0, 1}, Case{"CUBE.IND", 0, 0, 1}, Case{"CUBE.IND", 0, 0, -1}}) {
        auto model = Built(c.example);
        const int face = FaceWithIndices(*model, c.h, c.k, c.l);
        // Stops here when the face is missing, since 0 would index a plane that belongs to no
        // face.
        ASSERT_NE(face, 0) << c.example << " " << c.h << c.k << c.l;
        ASSERT_TRUE(ApplyFrontView(*model, {c.h, c.k, c.l}));
        const FacePlane& n = model->planeList[face];
        // A small tilt barely shows in nx: with ny at 0.002, nx is off by about 0.000002. That is
        // why nx has the tighter tolerance and ny and nz are checked as well.
        EXPECT_NEAR(n.nx, -1.0f, 1e-5f) << c.example << " " << c.h << c.k << c.l;
        EXPECT_NEAR(n.ny, 0.0f, 2e-3f);
        EXPECT_NEAR(n.nz, 0.0f, 2e-3f);
    }
}

TEST(StandardViews, DownTheCAxisKeepsBToTheRight)
{
    auto model = Built("CUBE.IND");
    ASSERT_TRUE(ApplyAlongView(*model, {0, 0, 1}));
    // A cube's axes are square to each other, so the normals of (0 0 1) and (0 1 0) show where c
    // and b point.
    const FacePlane& top = model->planeList[FaceWithIndices(*model, 0, 0, 1)];
    const FacePlane& right = model->planeList[FaceWithIndices(*model, 0, 1, 0)];
    EXPECT_NEAR(top.nx, -1.0f, 1e-5f);
    EXPECT_NEAR(right.ny, 1.0f, 1e-5f);
}

// A cube in the clinographic view shows its front, its right side a third as
// wide, and its top.
TEST(StandardViews, ClinographicShowsFrontRightAndTop)
{
    auto model = Built("CUBE.IND");
    ApplyClinographicView(*model);
    const FacePlane& front = model->planeList[FaceWithIndices(*model, 1, 0, 0)];
    const FacePlane& right = model->planeList[FaceWithIndices(*model, 0, 1, 0)];
    const FacePlane& top = model->planeList[FaceWithIndices(*model, 0, 0, 1)];
    EXPECT_LT(front.nx, 0.0f);
    EXPECT_LT(right.nx, 0.0f);
    EXPECT_LT(top.nx, 0.0f);
    // Turning by t about the upright axis gives nx of -cos t for the front and -sin t for the
    // right. The tilt that follows scales both alike, so the ratio is tan t whatever the tilt.
    EXPECT_NEAR(right.nx / front.nx, 1.0 / 3.0, 1e-3);   // tan 18 deg 26' is 1/3
    // The top's normal starts upright, so its nx is minus the sine of the tilt alone, and the
    // arcsine gives back 9 degrees 28 minutes.
    EXPECT_NEAR(std::asin(-top.nx) * 180.0 / 3.14159265358979, 9.0 + 28.0 / 60.0, 1e-3);
}

TEST(ViewChoice, AnEmptyChoiceOnlyMagnifiesAndStereoIsTheSwitchs)
{
    auto model = Built("CUBE.IND");
    auto copy = std::make_unique<CrystalModel>(*model);
    ViewSettings startUp;
    ViewSettings view = ApplyViewChoice(*copy, startUp, ViewChoice{});
    EXPECT_TRUE(view.vertexTableScaled);
    EXPECT_EQ(copy->vertexTable[1].x, model->vertexTable[1].x * 5.0f);

    ViewChoice stereo;
    stereo.stereo = true;
    stereo.perspective = 2.0f;
    stereo.mode = RenderMode::UserColours;
    // The settings returned by the first call go in again, so their vertexTableScaled flag tells
    // this call that the corners are already magnified.
    view = ApplyViewChoice(*copy, view, stereo);
    EXPECT_TRUE(view.stereoOn);
    EXPECT_EQ(view.stereoAngle, 3.0f);
    EXPECT_EQ(view.stereoScale, 5.0f);
    EXPECT_TRUE(view.perspectiveOn);
    EXPECT_EQ(view.perspectiveFactor, 2.0f);
    EXPECT_EQ(view.renderMode, RenderMode::UserColours);
    EXPECT_EQ(copy->vertexTable[1].x, model->vertexTable[1].x * 5.0f) << "magnified once only";
}

} // namespace
} // namespace quanvex
