// The gestures and keys of the main screen, played headless: drags turn or
// move the picture, the wheel zooms, each key does what the click it stands
// for does (pixel for pixel), the help comes and goes without a trace, Escape
// leaves menus and choosers, Home goes back to the start-up view. A long drag
// leaves the crystal as one turn by the whole angle would: the shape file
// written after it is checked against that turn done here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "model/miller_label.h"
#include "model/shape_file.h"
#include "program_run.h"
#include "screen_text.h"
#include "shell/help_screen.h"
#include "view/screen_renderer.h"
#include "view/view.h"
#include "tests/model/test_data.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::SameScreen;
using testing::TextAnywhere;
using testing::TextShown;
using testing::ReadSource;

int PictureDifference(const Framebuffer& a, const Framebuffer& b)
{
    int differing = 0;
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            differing += a.Pixel(x, y) != b.Pixel(x, y);
    return differing;
}

constexpr const char* ChooseOnlyFile = "click 60 98\nwait 10\n";
constexpr const char* WriteShapeFileAndClose =
    "click 340 462\nwait 500\nclick 340 395\nwait 1500\nclick 340 440\nwait 500\n";

// A run on one bundled crystal, with the screen shot after every step.
class Gestures : public ::testing::Test {
protected:
    void Use(const std::string& name)
    {
        name_ = name;
        run.WriteFile("SHAPE/" + name, ReadSource("examples/SHAPE/" + name));
    }

    std::vector<Framebuffer> PlayShots(const std::vector<std::string>& steps)
    {
        std::string script = ChooseOnlyFile;
        for (std::size_t i = 0; i < steps.size(); ++i)
            script += steps[i] + "wait 10\nshot s" + std::to_string(i) + ".png\n";
        EXPECT_EQ(run.Play(script), 0) << run.out();
        std::vector<Framebuffer> shots;
        for (std::size_t i = 0; i < steps.size(); ++i)
            shots.push_back(run.Shot("s" + std::to_string(i) + ".png"));
        return shots;
    }

    // The crystal here: built in the run's directory, magnified as shown.
    void BuildHere(CrystalModel& model, const std::string& path)
    {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(run.directory());
        const bool shape = path.ends_with(".SHP");
        const LoadResult result = shape ? ReadShapeFile(model, path) : BuildCrystal(model, path);
        std::filesystem::current_path(previous);
        ASSERT_TRUE(result.ok()) << result.error.Message();
        if (!shape)
            for (int v = 1; v <= model.vertexCount; ++v) {
                Vertex& p = model.vertexTable[static_cast<std::size_t>(v)];
                p = {p.x * ModelMagnification, p.y * ModelMagnification, p.z * ModelMagnification};
            }
    }

    ProgramRun run;
    std::string name_;
};

// 25 drags of 400 one-pixel steps, to the right and back, end 400 pixels to
// the right: 10,000 steps that must leave the crystal as one turn of 200
// degrees about the vertical axis would.
TEST_F(Gestures, TenThousandDragStepsLeaveTheCrystalAsOneTurnByTheWholeAngle)
{
    Use("QUARTZ.IND");
    std::string drags;
    for (int i = 0; i < 25; ++i)
        drags += i % 2 == 0 ? "drag 120 250 520 250 left 400\n" : "drag 520 250 120 250 left 400\n";
    const std::vector<Framebuffer> shots = PlayShots({"", drags, WriteShapeFileAndClose});
    EXPECT_GT(PictureDifference(shots[0], shots[1]), 1000);
    EXPECT_EQ(run.Beeps(), 1);   // the beep of the written shape file

    auto dragged = std::make_unique<CrystalModel>();
    auto turned = std::make_unique<CrystalModel>();
    BuildHere(*dragged, "QUARTZ.SHP");
    BuildHere(*turned, "QUARTZ.IND");
    RotateModel(*turned, AxisZ, TurnNegative, 200.0f);   // the front follows the pointer to the right
    ASSERT_EQ(dragged->vertexCount, turned->vertexCount);
    ASSERT_EQ(dragged->faceCount, turned->faceCount);
    // The file holds three decimals: every number within one unit of the last.
    for (int v = 1; v <= turned->vertexCount; ++v) {
        const Vertex& a = dragged->vertexTable[static_cast<std::size_t>(v)];
        const Vertex& b = turned->vertexTable[static_cast<std::size_t>(v)];
        EXPECT_NEAR(a.x, b.x, 0.0011) << "vertex " << v;
        EXPECT_NEAR(a.y, b.y, 0.0011) << "vertex " << v;
        EXPECT_NEAR(a.z, b.z, 0.0011) << "vertex " << v;
    }
    for (int f = 1; f <= turned->faceCount; ++f) {
        const FacePlane& a = dragged->planeList[static_cast<std::size_t>(f)];
        const FacePlane& b = turned->planeList[static_cast<std::size_t>(f)];
        EXPECT_NEAR(a.nx, b.nx, 0.0011) << "face " << f;
        EXPECT_NEAR(a.ny, b.ny, 0.0011) << "face " << f;
        EXPECT_NEAR(a.nz, b.nz, 0.0011) << "face " << f;
    }
}

// Drags in every direction turn about both screen axes at once: the crystal
// keeps its size and shape, and every face's normal still stands on its corners.
TEST_F(Gestures, DiagonalDragsKeepTheShapeAndTheNormalsWithTheCorners)
{
    Use("ALBITE.IND");
    std::string drags;
    for (int i = 0; i < 10; ++i)
        drags += "drag 100 80 600 430 left 250\ndrag 600 80 150 400 left 250\n";
    PlayShots({drags, WriteShapeFileAndClose});

    auto dragged = std::make_unique<CrystalModel>();
    auto start = std::make_unique<CrystalModel>();
    BuildHere(*dragged, "ALBITE.SHP");
    BuildHere(*start, "ALBITE.IND");
    ASSERT_EQ(dragged->vertexCount, start->vertexCount);
    const auto distance = [](const Vertex& a, const Vertex& b) {
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    double largestTurn = 0;
    for (int v = 1; v <= start->vertexCount; ++v) {
        for (int w = v + 1; w <= start->vertexCount; ++w)
            EXPECT_NEAR(distance(dragged->vertexTable[v], dragged->vertexTable[w]),
                        distance(start->vertexTable[v], start->vertexTable[w]), 0.003)
                << v << "-" << w;
        largestTurn = std::max<double>(largestTurn, distance(dragged->vertexTable[v], start->vertexTable[v]));
    }
    EXPECT_GT(largestTurn, 1.0);   // it did turn
    for (int f = 1; f <= dragged->faceCount; ++f) {
        if (!dragged->faceVisible[f])
            continue;
        const FacePlane& p = dragged->planeList[f];
        EXPECT_NEAR(std::hypot(p.nx, p.ny, p.nz), 1.0, 0.002) << "face " << f;
        const CornerList& corners = dragged->cornerLists[f];
        for (int c = 1; c <= corners.count; ++c) {
            const Vertex& q = dragged->vertexTable[corners.corner[static_cast<std::size_t>(c)]];
            EXPECT_NEAR(p.nx * q.x + p.ny * q.y + p.nz * q.z, ModelMagnification * p.distance, 0.01)
                << "face " << f << " corner " << c;
        }
    }
}

TEST_F(Gestures, ClickWithoutMotionChangesNothingAndARightDragMovesThePicture)
{
    Use("CUBE.IND");
    const std::vector<Framebuffer> shots = PlayShots({
        "",
        "click 300 250\nclick 300 250 right\nhold 400 300 900\n",
        "drag 300 250 350 250 right 7\n",
        "drag 350 250 300 250 right 7\nclick 40 230\nwait 500\n",   // back, then pan right by the button
    });
    EXPECT_TRUE(SameScreen(shots[0], shots[1]));
    EXPECT_GT(PictureDifference(shots[0], shots[2]), 100);
    // A drag of 50 pixels to the right moves the picture as the pan button's 50.
    EXPECT_TRUE(SameScreen(shots[2], shots[3]));
}

TEST_F(Gestures, TheWheelZoomsAsTheZoomButtonsWithTheirBoundsAndBeeps)
{
    Use("CUBE.IND");
    const std::vector<Framebuffer> wheel = PlayShots({"wheel up\n", "wheel down 2\n", "wheel down 30\n"});
    const int wheelBeeps = run.Beeps();
    const std::vector<Framebuffer> buttons = PlayShots({
        "click 40 330\nwait 500\n",
        "click 40 297\nwait 500\nclick 40 297\nwait 500\n",
        "hold 40 297 12000\nwait 500\n",
    });
    for (std::size_t i = 0; i < wheel.size(); ++i)
        EXPECT_TRUE(SameScreen(wheel[i], buttons[i])) << i;
    // Up to 14, down to 10 and 7.14, then 5.10, 3.64, 2.60, 1.86 and 1.33: the
    // other 25 of the last 30 notches are refused with a beep each.
    EXPECT_EQ(wheelBeeps, 25);
}

TEST_F(Gestures, EachKeyDoesWhatTheClickItStandsForDoes)
{
    Use("ALBITE.IND");
    struct Case {
        const char* key;
        const char* click;
    };
    const Case cases[] = {
        {"key left\n", "click 40 98 left\n"},    {"key right\n", "click 40 98 right\n"},
        {"key up\n", "click 40 65 left\n"},      {"key down\n", "click 40 65 right\n"},
        {"key shift+left\n", "click 40 98 right\n"}, {"key shift+up\n", "click 40 65 right\n"},
        {"key pageup\n", "click 40 131 left\n"}, {"key pagedown\n", "click 40 131 right\n"},
        {"key +\n", "click 40 330\n"},           {"key -\n", "click 40 297\n"},
        {"key s\n", "click 12 380\n"},           {"key S\n", "click 12 380\n"},
        {"key p\n", "click 12 200\n"},
        // The next render mode after shading: user colours, from the Mode menu.
        {"key m\n", "click 230 462\nwait 500\nclick 230 440\n"},
        // Labels: "label all" of the Options menu.
        {"key l\n", "click 340 462\nwait 500\nclick 340 380\n"},
    };
    std::vector<std::string> keys, clicks;
    for (const Case& c : cases) {
        keys.push_back(std::string(c.key) + "wait 1000\n");
        clicks.push_back(std::string(c.click) + "wait 1000\n");
    }
    const std::vector<Framebuffer> byKey = PlayShots(keys);
    const std::vector<Framebuffer> byClick = PlayShots(clicks);
    for (std::size_t i = 0; i < byKey.size(); ++i)
        EXPECT_TRUE(SameScreen(byKey[i], byClick[i])) << cases[i].key;
    EXPECT_GT(PictureDifference(byKey[0], byKey[1]), 100);
}

TEST_F(Gestures, TheHelpComesAndGoesWithoutATrace)
{
    Use("CUBE.IND");
    const std::vector<Framebuffer> shots = PlayShots({
        "key left\nwait 500\n", "key f1\n", "key escape\n", "key ?\n", "click 300 300\n", "key f1\n", "key x\n"});
    // The help's heading, in yellow at the top of its window.
    EXPECT_TRUE(TextShown(shots[1], 45, 35 + 25, Yellow, HelpLines()[0]));
    EXPECT_FALSE(SameScreen(shots[0], shots[1]));
    EXPECT_TRUE(SameScreen(shots[1], shots[3]));
    EXPECT_TRUE(SameScreen(shots[1], shots[5]));
    // Escape, a click or another key closes it; the click does nothing else.
    EXPECT_TRUE(SameScreen(shots[0], shots[2]));
    EXPECT_TRUE(SameScreen(shots[0], shots[4]));
    EXPECT_TRUE(SameScreen(shots[0], shots[6]));
}

// G shows the poles of the crystal as it stands and any key or click takes
// them away without a trace. The cube seen from the start: the face turned to
// the viewer, (1 0 0), has its pole at the centre, c up and b to the right on
// the primitive, in the faces' light green.
TEST_F(Gestures, TheStereogramComesAndGoesWithoutATrace)
{
    Use("CUBE.IND");
    const std::vector<Framebuffer> shots = PlayShots({"wait 500\n", "key g\n", "key x\n", "key G\n", "click 300 300\n"});
    EXPECT_FALSE(SameScreen(shots[0], shots[1]));
    EXPECT_TRUE(SameScreen(shots[1], shots[3]));
    EXPECT_TRUE(SameScreen(shots[0], shots[2]));
    EXPECT_TRUE(SameScreen(shots[0], shots[4]));
    // The drawing window starts 25 rows down the screen.
    const int centreX = 25 + 590 / 2, centreY = 25 + 20 + 205, radius = 170;
    EXPECT_EQ(shots[1].Pixel(centreX, centreY), LightGreen);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius}})
        EXPECT_EQ(shots[1].Pixel(centreX + dx, centreY + dy), LightGreen) << dx << " " << dy;
    EXPECT_TRUE(TextShown(shots[1], 45, 35 + 25, Yellow, "Stereogram of the faces' poles, as the crystal stands"));
}

// The poles below the crystal are labelled too, after those above, as in the
// stereogram pictures: quartz shows all 18 faces, the six of its lower
// rhombohedron among them.
TEST_F(Gestures, TheStereogramLabelsThePolesBelowAsWell)
{
    Use("QUARTZ.IND");
    const std::vector<Framebuffer> shots = PlayShots({"wait 500\nkey g\n"});
    auto quartz = std::make_unique<CrystalModel>();
    BuildHere(*quartz, "QUARTZ.IND");
    ASSERT_EQ(quartz->faceCount, 18);
    int below = 0;
    for (int f = 1; f <= quartz->faceCount; ++f) {
        const std::string label = LabelText(MillerLabel(quartz->faceList[f], UsesFourIndices(quartz->cell)));
        EXPECT_TRUE(TextAnywhere(shots[0], label)) << label;
        below += quartz->faceList[f].l < 0 ? 1 : 0;
    }
    EXPECT_EQ(below, 6);
}

// Escape leaves a chooser as a click beside its list does, and each menu as
// its way out: the render mode unchanged (the menu itself has no such entry),
// "okay", "cancel" (no page written).
TEST_F(Gestures, EscapeLeavesChoosersAndMenusAsTheirWayOut)
{
    Use("CUBE.IND");
    const std::string turn = "key left\nwait 500\n";
    const std::vector<Framebuffer> escaped = PlayShots({
        turn,
        "click 150 462\nwait 900\nkey escape\nwait 500\n",   // *.ind chooser
        "click 230 462\nwait 900\nkey escape\nwait 900\n",   // Mode
        "click 340 462\nwait 900\nkey escape\nwait 900\n",   // Options
        "click 450 462\nwait 900\nkey escape\nwait 900\n",   // PostScript
        "click 95 462\nwait 900\nkey escape\nwait 500\n",    // *.shp chooser
    });
    const std::vector<Framebuffer> clicked = PlayShots({
        turn,
        "click 150 462\nwait 900\nclick 500 98\nwait 500\n",
        "click 230 462\nwait 900\nclick 230 425\nwait 900\n",   // "shading", the mode in force
        "click 340 462\nwait 900\nclick 340 440\nwait 900\n",   // "okay"
        "click 450 462\nwait 900\nclick 450 440\nwait 900\n",   // "cancel"
        "click 95 462\nwait 900\nclick 500 98\nwait 500\n",
    });
    for (std::size_t i = 0; i < escaped.size(); ++i)
        EXPECT_TRUE(SameScreen(escaped[i], clicked[i])) << i;
    EXPECT_TRUE(SameScreen(escaped[1], escaped[2]));   // no render mode chosen
    EXPECT_TRUE(std::filesystem::is_empty(run.directory() / "PS"));
}

TEST_F(Gestures, HomeGoesBackToTheStartUpViewAndCToTheStandardView)
{
    Use("ALBITE.IND");
    const std::vector<Framebuffer> shots = PlayShots({
        "",
        "drag 200 200 400 300\nkey left\nwait 500\nwheel up 2\nclick 40 230\nwait 500\nkey home\nwait 500\n",
        "key c\nwait 500\n",
        "drag 200 200 300 300\nkey up\nwait 500\nkey c\nwait 500\n",
        "key home\nwait 500\n",
    });
    EXPECT_TRUE(SameScreen(shots[0], shots[1]));
    EXPECT_GT(PictureDifference(shots[0], shots[2]), 100);
    EXPECT_TRUE(SameScreen(shots[2], shots[3]));
    EXPECT_TRUE(SameScreen(shots[0], shots[4]));
}

TEST(PlayScript, DragAndWheelAreReadWithTheirFormsAndBounds)
{
    ProgramRun run;
    run.WriteFile("SHAPE/CUBE.IND", testing::CubeDescription);
    const struct {
        const char* line;
        const char* problem;
    } refused[] = {
        {"drag 1 2 3", "too few arguments; the form is \"drag X1 Y1 X2 Y2 [left|right] [STEPS]\""},
        {"drag 1 2 3 4 middle", "STEPS must be a whole number from 1 to 1000000, not \"middle\""},
        {"drag 1 2 3 4 left 0", "STEPS must be a whole number from 1 to 1000000, not \"0\""},
        {"drag 1 2 3 4 left 5 6", "too many arguments; the form is \"drag X1 Y1 X2 Y2 [left|right] [STEPS]\""},
        {"drag 1 2 640 4", "X must be a number from 0 to 639, not \"640\""},
        {"wheel", "too few arguments; the form is \"wheel up|down [N]\""},
        {"wheel left", "the wheel turns up or down, not \"left\""},
        {"wheel up 1001", "N must be a whole number from 1 to 1000, not \"1001\""},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(run.Play(std::string(r.line) + "\n"), 2) << r.line;
        EXPECT_EQ(run.out(), "test.play: line 1: " + std::string(r.problem) + "\n") << r.line;
    }
    EXPECT_EQ(run.Play("click 60 98\ndrag 1 2 3 4 right\ndrag 300 200 310 200 9\nwheel down\nwheel up 1000\n"), 0)
        << run.out();
}

} // namespace
} // namespace quanvex
