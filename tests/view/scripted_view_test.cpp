// The whole program, run headless: a bundled crystal is loaded and turned
// about each axis in each render mode, in stereo and in perspective. Every
// shot's picture area must equal the picture drawn in this process by the same
// view commands on the same crystal, and chosen pixels are checked against
// values worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "tests/shell/program_run.h"
#include "tests/model/test_data.h"
#include "view/screen_renderer.h"
#include "view/view.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::ReadSource;

// The main screen's controls, in screen coordinates.
constexpr const char* ChooseOnlyFile = "click 60 98\nwait 10\n";
constexpr const char* TurnAboutY = "click 40 65 left\nwait 500\n";    // code 1: axis 2
constexpr const char* TurnAboutZ = "click 40 98 left\nwait 500\n";    // code 2: axis 3
constexpr const char* TurnAboutX = "click 40 131 right\nwait 500\n";  // code 3: axis 1, negative
constexpr const char* TurnBackAboutY = "click 40 65 right\nwait 500\n";
constexpr const char* TurnBackAboutZ = "click 40 98 right\nwait 500\n";
constexpr const char* TurnBackAboutX = "click 40 131 left\nwait 500\n";
constexpr const char* StereoSwitch = "click 12 380\nwait 900\n";
constexpr const char* PerspectiveSwitch = "click 12 200\nwait 500\n";

std::string ChooseMode(RenderMode mode)
{
    const int entryY = 388 + 15 * (static_cast<int>(mode) - 1) + 7;
    return "click 230 462\nwait 500\nclick 230 " + std::to_string(entryY) + "\nwait 500\n";
}

// One step of the run: what the script does, and the same on the model here.
struct Step {
    std::string script;
    std::function<void(CrystalModel&, ViewSettings&, UpdateTargets&)> same;
};

class ScriptedView : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = std::make_unique<ProgramRun>();
        run->WriteFile("SHAPE/CUBE.IND", ReadSource("examples/SHAPE/CUBE.IND"));
        run->WriteFile("quanvex.cfg", ReadSource("examples/quanvex.cfg"));
        // The construction leaves its scratch files where it runs.
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(run->directory());
        const LoadResult built = BuildCrystalAt(*model, "SHAPE/CUBE.IND");
        std::filesystem::current_path(here);
        ASSERT_TRUE(built.ok());
        graphics.InitGraph();
    }

    // Plays every step with a shot after each; compares each shot's picture
    // area with the picture drawn here. Returns the shots.
    std::vector<Framebuffer> PlayAndCompare(const std::vector<Step>& steps)
    {
        std::string script;
        for (std::size_t i = 0; i < steps.size(); ++i)
            script += steps[i].script + "shot s" + std::to_string(i) + ".png\n";
        EXPECT_EQ(run->Play(script), 0) << run->out();
        std::vector<Framebuffer> shots;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].same(*model, view, targets);
            shots.push_back(run->Shot("s" + std::to_string(i) + ".png"));
            int differing = 0;
            for (int y = PictureTop; y <= PictureBottom; ++y)
                for (int x = PictureLeft; x <= PictureRight; ++x)
                    differing += shots.back().Pixel(x, y) != screen->Pixel(x, y);
            EXPECT_EQ(differing, 0) << "shot " << i;
        }
        return shots;
    }

    static int At(const Framebuffer& shot, int x, int y) { return shot.Pixel(PictureLeft + x, PictureTop + y); }

    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<CrystalModel> model = std::make_unique<CrystalModel>();
    std::unique_ptr<Framebuffer> screen = std::make_unique<Framebuffer>();
    Graphics graphics{*screen};
    ViewSettings view;
    UpdateTargets targets{graphics, nullptr, {}};
};

void Redraw(CrystalModel& m, ViewSettings& v, UpdateTargets& t) { UpdateView(m, v, t, AxisRedraw, PanNone, 0); }

Step Turn(const char* script, int axis, int direction)
{
    return {script, [axis, direction](CrystalModel& m, ViewSettings& v, UpdateTargets& t) {
                UpdateView(m, v, t, axis, PanNone, direction);
            }};
}

Step Mode(RenderMode mode)
{
    return {ChooseMode(mode), [mode](CrystalModel& m, ViewSettings& v, UpdateTargets& t) {
                v.renderMode = mode;
                Redraw(m, v, t);
            }};
}

TEST_F(ScriptedView, LoadsAndTurnsAboutEachAxisBothWays)
{
    const std::vector<Step> steps{
        {ChooseOnlyFile, Redraw},
        Turn(TurnAboutY, AxisY, 1),
        Turn(TurnAboutZ, AxisZ, 1),
        Turn(TurnAboutX, AxisX, 2),
        // The same turns undone, last first.
        Turn(TurnBackAboutX, AxisX, 1),
        Turn(TurnBackAboutZ, AxisZ, 2),
        Turn(TurnBackAboutY, AxisY, 2),
    };
    const std::vector<Framebuffer> shots = PlayAndCompare(steps);
    ASSERT_EQ(shots.size(), 7u);
    EXPECT_EQ(run->Beeps(), 0);

    // Loaded: the cube (half-edge 1, magnified 5, 10 pixels a unit) shows its
    // face turned to the viewer from 221 to 321, shaded in wide light-blue dots.
    for (int shot : {0, 6}) {
        EXPECT_EQ(At(shots[shot], 221, 144), LightBlue) << shot;
        EXPECT_EQ(At(shots[shot], 321, 244), LightBlue) << shot;
        EXPECT_EQ(At(shots[shot], 220, 194), Black) << shot;
        EXPECT_EQ(At(shots[shot], 322, 194), Black) << shot;
    }
    // Turned 30 degrees about y (x towards z): the top face comes into view,
    // the picture now reaches above row 144.
    int above = 0;
    for (int x = 200; x < 340; ++x)
        above += At(shots[1], x, 140) != Black;
    EXPECT_GT(above, 50);
}

TEST_F(ScriptedView, TurnsAboutEachAxisInEachRenderMode)
{
    std::vector<Step> steps{{ChooseOnlyFile, Redraw}};
    for (RenderMode mode : {RenderMode::Transparent, RenderMode::Solid, RenderMode::UserColours,
                            RenderMode::Shading}) {
        steps.push_back(Mode(mode));
        steps.push_back(Turn(TurnAboutY, AxisY, 1));
        steps.push_back(Turn(TurnAboutZ, AxisZ, 1));
        steps.push_back(Turn(TurnAboutX, AxisX, 2));
    }
    const std::vector<Framebuffer> shots = PlayAndCompare(steps);
    ASSERT_EQ(shots.size(), 17u);
    EXPECT_EQ(run->Beeps(), 0);

    // Transparent, loaded: the square outline in the line colour, not filled.
    EXPECT_EQ(At(shots[1], 221, 144), LightCyan);
    EXPECT_EQ(At(shots[1], 271, 194), Black);
    // User colours after three turns: the centre lies on a face in the cube's colour 10.
    EXPECT_EQ(At(shots[12], 271, 194), LightGreen);
}

TEST_F(ScriptedView, StereoPairAndPerspective)
{
    const std::vector<Step> steps{
        {ChooseOnlyFile, Redraw},
        {StereoSwitch,
         [](CrystalModel& m, ViewSettings& v, UpdateTargets& t) {
             v.stereoOn = true;
             StartStereo(m, v, t);
         }},
        Turn(TurnAboutZ, AxisZ, 1),
        {StereoSwitch,
         [](CrystalModel& m, ViewSettings& v, UpdateTargets& t) {
             v.stereoOn = false;
             Redraw(m, v, t);
         }},
        Turn(TurnAboutX, AxisX, 2),
        Turn(TurnBackAboutX, AxisX, 1),
        Turn(TurnBackAboutZ, AxisZ, 2),
        {PerspectiveSwitch,
         [](CrystalModel& m, ViewSettings& v, UpdateTargets& t) {
             v.perspectiveOn = true;
             Redraw(m, v, t);
         }},
        Turn(TurnAboutY, AxisY, 1),
    };
    const std::vector<Framebuffer> shots = PlayAndCompare(steps);
    ASSERT_EQ(shots.size(), 9u);
    EXPECT_EQ(run->Beeps(), 0);

    // The stereo pair at scale 5: two squares of half-edge 25 about x = 401
    // and x = 141, nothing at the picture's centre.
    EXPECT_EQ(At(shots[1], 271, 194), Black);
    int right = 0, left = 0;
    for (int x = 0; x < PictureWidth; ++x) {
        right += x > 271 && At(shots[1], x, 169) != Black;
        left += x < 271 && At(shots[1], x, 169) != Black;
    }
    EXPECT_GT(right, 40);
    EXPECT_GT(left, 40);

    // Back to a single view, turned back to the start: the face turned to the
    // viewer reaches 50 pixels from the centre. In perspective with D = 135
    // its edges stand 52 pixels out (5 x 135 / 130 x 10 = 51.9).
    EXPECT_EQ(At(shots[6], 271 - 50, 194), LightBlue);
    EXPECT_EQ(At(shots[6], 271 - 51, 194), Black);
    EXPECT_EQ(At(shots[7], 271 - 52, 194), LightBlue);
    EXPECT_EQ(At(shots[7], 271 - 53, 194), Black);
    EXPECT_EQ(At(shots[7], 271 + 52, 194), LightBlue);
    EXPECT_EQ(At(shots[7], 271 + 53, 194), Black);
}

} // namespace
} // namespace quanvex
