// The build command's view options, pictures and 3D models, run as a user
// runs them: the program in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/shell/program_run.h"
#include "tests/model/test_data.h"
#include "tests/view/picture_png.h"
#include "view/screen_renderer.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::ReadSource;

// The -1 is no exit code a program can return, so it marks a run that did not end normally.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome Build(const ProgramRun& run, const std::string& arguments)
{
    // The cd happens in the child shell, so the test's own directory stays as it is and out.txt
    // and err.txt land in the run's directory. The paths are quoted against blanks; the arguments
    // are not, so that the shell splits them.
    const std::string command = "cd '" + run.directory().string() + "' && '" + QUANVEX_PROGRAM + "' build " +
                                arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(run.directory() / "err.txt");
    std::stringstream err;
    err << in.rdbuf();
    // The status from system() is a wait status, not the exit code itself. A program ended by a
    // signal has no exit code and gives -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

// Every test starts with the quartz description and the bundled settings file in a run directory
// of its own, so clicks and options work from the same settings.
class BuildExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.WriteFile("SHAPE/QUARTZ.IND", ReadSource("examples/SHAPE/QUARTZ.IND"));
        run.WriteFile("quanvex.cfg", ReadSource("examples/quanvex.cfg"));
    }
    ProgramRun run;
};

// The turn buttons: first (about y), second (about z), third (about x).
constexpr const char* ChooseOnlyFile = "click 60 98\nwait 10\n";
// One left click turns by the rotation step of 30 degrees in the settings file, the same as
// "--turn y:30".
constexpr const char* FirstButtonLeft = "click 40 65 left\nwait 500\n";
// A right click turns the other way, so this one pairs with "z:-30".
constexpr const char* SecondButtonRight = "click 40 98 right\nwait 500\n";
constexpr const char* ThirdButtonLeft = "click 40 131 left\nwait 500\n";
constexpr const char* ChooseUserColours = "click 230 462\nwait 500\nclick 230 440\nwait 500\n";
constexpr const char* StereoSwitch = "click 12 380\nwait 900\n";

TEST_F(BuildExports, TurnedPictureEqualsTheSessionWithTheSameClicks)
{
    struct Case {
        std::string clicks;
        std::string options;
    };
    // Rotations about different axes do not commute, so --turn has to list them in the order of
    // the clicks. The last case gives --stereo before --turn while the session clicks them the
    // other way round; the picture must not depend on that.
    for (const Case& c : {Case{FirstButtonLeft, "--turn y:30"},
                          Case{std::string(FirstButtonLeft) + SecondButtonRight + ThirdButtonLeft + ChooseUserColours,
                               "--turn y:30,z:-30,x:30 --mode colours"},
                          Case{std::string(SecondButtonRight) + StereoSwitch, "--stereo --turn z:-30"}}) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(run.Play(std::string(ChooseOnlyFile) + c.clicks + "shot played.png\n"), 0) << run.out();
        const Framebuffer played = run.Shot("played.png");
        const Outcome built = Build(run, "SHAPE/QUARTZ.IND --png built.png " + c.options);
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const std::vector<int> picture = testing::ReadPictureAreaPng(run.directory() / "built.png");
        // This must stop the test on failure, as the loops below index the vector by the full
        // picture size.
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(PictureWidth * PictureHeight));
        // Counting the unequal pixels gives one number on failure instead of a message for each
        // pixel. The shot holds the whole screen and the built file just the picture area, hence
        // the PictureLeft and PictureTop offsets on one side.
        int differing = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                differing += picture[static_cast<std::size_t>(y * PictureWidth + x)] !=
                             played.Pixel(PictureLeft + x, PictureTop + y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(BuildExports, WritesEveryOutputItCanAndNamesTheOneItCannot)
{
    // The folder "missing" does not exist, so the SVG and the GLB fail while the outputs named
    // between and after them must still be written.
    const Outcome outcome = Build(run, "SHAPE/QUARTZ.IND --image missing/quartz.svg --stl quartz.stl --obj quartz.obj "
                                       "--glb missing/quartz.glb --png quartz.png --ps quartz.ps --front 1,0,1 --labels");
    EXPECT_EQ(outcome.exitCode, 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the SVG's message comes first.
    EXPECT_EQ(outcome.err.rfind("quanvex build: missing/quartz.svg: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("\nquanvex build: missing/quartz.glb: "), std::string::npos) << outcome.err;
    // Exactly one line for each of the two failures.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2);
    // quartz.mtl is not asked for by name: it comes with quartz.obj.
    for (const char* written : {"quartz.stl", "quartz.obj", "quartz.mtl", "quartz.png", "quartz.ps"})
        EXPECT_TRUE(run.Exists(written)) << written;
}

// Models and pictures of faces that enclose nothing are refused; the
// viewer's own screen shows what the viewer would show.
TEST_F(BuildExports, AnOpenCrystalGetsNoModelNorPictureAndExit2)
{
    run.WriteFile("open.ind", "1 1 1 90 90 90\r\n3\r\n1 0 0 1 1\r\n0 1 0 1 2\r\n0 0 1 1 3\r\n");
    for (const char* picture : {"open.svg", "open.png", "open.pdf"}) {
        const Outcome outcome =
            Build(run, std::string("open.ind --stl open.stl --glb open.glb --png screen.png --image ") + picture);
        EXPECT_EQ(outcome.exitCode, 2);
        // The warning comes first, then the picture's refusal, then a single line for the models
        // although both an STL and a GLB were asked for.
        EXPECT_EQ(outcome.err,
                  "open.ind: warning: the faces do not close the crystal towards [0 0 -1]\n"
                  "quanvex build: the faces do not close the crystal towards [0 0 -1]; no picture written\n"
                  "quanvex build: the faces do not close the crystal towards [0 0 -1]; no model written\n");
        EXPECT_FALSE(run.Exists(picture)) << picture;
        EXPECT_FALSE(run.Exists("open.stl"));
        EXPECT_FALSE(run.Exists("open.glb"));
        EXPECT_TRUE(run.Exists("screen.png"));
    }
}

TEST_F(BuildExports, ModelsPicturesAndOptionsTheCommandLineGives)
{
    // The equals sign ties the value to --along although it begins with a minus.
    Outcome outcome = Build(run, "SHAPE/QUARTZ.IND --stl q.stl --model-size 40 --image q.pdf --size 300 "
                                 "--background none --scale-bar --along=-1,0,0 --perspective 2 --mode outline");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(run.Exists("q.stl"));
    EXPECT_TRUE(run.Exists("q.pdf"));
    // Numbers may be written with an exponent, as in descriptions.
    outcome = Build(run, "SHAPE/QUARTZ.IND --stl e.stl --model-size 4e1");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // 4e1 is 40, so the two models must be equal to the byte. The first run also set a direction,
    // a perspective and a mode, so these must not reach the model.
    EXPECT_EQ(run.ReadFile("e.stl"), run.ReadFile("q.stl"));

    // Refused are malformed or contradictory directions, unknown names, numbers out of range, an
    // unknown picture type, and options such as --size or --model-size without the output they
    // apply to. Each gives exit code 2 and one line of explanation.
    for (const char* refused : {"--turn w:30 --png x.png", "--along 1,0 --png x.png", "--front 0,0,0 --png x.png",
                                "--along 1,0,0 --front 1,0,0 --png x.png", "--mode pretty --png x.png",
                                "--size 400", "--background none", "--model-size 10",
                                "--stl x.stl --model-size -1", "--stl x.stl --model-size 1e999", "--perspective 0 --png x.png",
                                "--image x.gif", "--size 2 --image x.png"}) {
        outcome = Build(run, std::string("SHAPE/QUARTZ.IND ") + refused);
        EXPECT_EQ(outcome.exitCode, 2) << refused;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << refused << "\n" << outcome.err;
        EXPECT_FALSE(run.Exists("x.png")) << refused;
    }
}

} // namespace
} // namespace quanvex
