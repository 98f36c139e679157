// The whole program, run headless by scripts in a working directory of its
// own: start-up, the chooser, the main screen's hit test, the dialogs and the
// settings file, checked on the pixels of its shots and on its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "screen_text.h"
#include "shell/file_chooser.h"
#include "shell/main_screen.h"
#include "shell/toolkit.h"

namespace quanvex {
namespace {

using testing::CubeDescription;
using testing::ProgramRun;
using testing::TextShown;

constexpr int Top = 25;   // the drawing window starts at screen row 25

std::string FileTitle(const std::string& name)
{
    return "Viewing Crystal Shape of File: " + name;
}

// Where DrawCentredText(0, 639, 8, ...) puts the text itself (not its shadow).
int TitleX(const std::string& text)
{
    return Toolkit::CentringOffset(0, 639, text.size()) + 1;
}

void WriteCrystals(const ProgramRun& run, int count)
{
    for (int i = 1; i <= count; ++i)
        run.WriteFile("SHAPE/C" + std::to_string(10 + i) + ".IND", CubeDescription);
}

// The pointer on entry 1 of a list, which counts as highlighted from the start.
constexpr const char* OnFirstEntry = "move 45 97\nwait 10\n";

// The script that picks entry 1 of the first chooser and waits on the main screen.
constexpr const char* ChooseFirst = "click 60 98\nwait 10\n";

TEST(Program, StartsWithTitleStripMainScreenAndChooser)
{
    ProgramRun run;
    run.WriteFile("SHAPE/quartz.ind", CubeDescription);
    run.WriteFile("SHAPE/CUBE.IND", CubeDescription);
    EXPECT_EQ(run.Play(std::string(OnFirstEntry) + "shot start.png\n"), 0);
    Framebuffer s = run.Shot("start.png");
    // The title strip: a green double frame, the name with its red halo.
    EXPECT_EQ(s.Pixel(0, 10), Green);
    EXPECT_EQ(s.Pixel(639, 10), Green);
    EXPECT_EQ(s.Pixel(300, 22), Green);
    EXPECT_TRUE(TextShown(s, 275, 7, White, "QUANVEX"));
    EXPECT_TRUE(TextShown(s, 25, 7, Green, "K.Pradl '96"));
    EXPECT_TRUE(TextShown(s, 530, 7, Green, "version 1.0"));
    // The file-title line while nothing is open: 61 characters start at x = 77.
    EXPECT_TRUE(TextShown(s, 77, 8 + Top, LightGray, FileTitle("- please open *.ind or *.shp -")));
    // The menu bar's labels.
    EXPECT_TRUE(TextShown(s, 554, 434 + Top, LightCyan, "Exit"));
    // The chooser: one line for 2 files, names in capitals as the search gives them.
    EXPECT_EQ(s.Pixel(23, 80), Yellow);
    EXPECT_TRUE(TextShown(s, 50, 52 + Top, Yellow, "2 files"));
    EXPECT_TRUE(TextShown(s, 50, 95, LightGray, "CUBE.IND"));
    EXPECT_TRUE(TextShown(s, 200, 95, LightGray, "QUARTZ.IND"));
    // The script ended with the chooser up: its band files went with it.
    EXPECT_FALSE(run.Exists("v_1"));
    EXPECT_FALSE(run.Exists("v_2"));
    EXPECT_FALSE(run.Exists("v_3"));
}

struct ChooserCase {
    int files;
    int rows;
};

class ChooserRowsTest : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserRowsTest, FillsColumnByColumn)
{
    const ChooserCase c = GetParam();
    EXPECT_EQ(ChooserRows(c.files), c.rows);
    ProgramRun run;
    WriteCrystals(run, c.files);
    run.Play(std::string(OnFirstEntry) + "shot list.png\n");
    Framebuffer s = run.Shot("list.png");
    // DrawWindow(25, 45, 590, 12 * rows + 25, 14): the outer line ends 2 below.
    const int frameBottom = Top + 45 + 12 * c.rows + 25 + 2;
    EXPECT_EQ(s.Pixel(300, frameBottom), Yellow);
    EXPECT_NE(s.Pixel(300, frameBottom + 1), Yellow);
    for (int k = 1; k <= c.files; ++k) {
        int column = (k - 1) / c.rows + 1;
        int line = (k - 1) % c.rows + 1;
        EXPECT_TRUE(TextShown(s, 50 + 150 * (column - 1), Top + 60 + 10 * line, LightGray,
                              "C" + std::to_string(10 + k) + ".IND"))
            << "entry " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Chooser, ChooserRowsTest,
                         ::testing::Values(ChooserCase{2, 1}, ChooserCase{7, 3}, ChooserCase{10, 3}));

TEST(Chooser, HighlightsOnlyAfterTheFirstEntryWasLeft)
{
    ProgramRun run;
    WriteCrystals(run, 7);
    run.Play("move 60 98\nwait 50\nshot a.png\n"
             "move 60 108\nwait 50\nshot b.png\n"
             "move 60 98\nwait 50\nshot c.png\n");
    Framebuffer a = run.Shot("a.png");
    Framebuffer b = run.Shot("b.png");
    Framebuffer c = run.Shot("c.png");
    EXPECT_TRUE(TextShown(a, 50, 95, LightGray, "C11.IND"));
    EXPECT_TRUE(TextShown(b, 50, 95, LightGray, "C11.IND"));
    EXPECT_TRUE(TextShown(b, 50, 105, LightGreen, "C12.IND"));
    EXPECT_TRUE(TextShown(c, 50, 95, LightGreen, "C11.IND"));
    EXPECT_TRUE(TextShown(c, 50, 105, LightGray, "C12.IND"));
}

TEST(Chooser, ChoosingShowsTheCrystalAndLeavesNoBandFiles)
{
    ProgramRun run;
    WriteCrystals(run, 2);
    EXPECT_EQ(run.Play("click 210 98\nwait 50\nshot main.png\n"), 0);
    Framebuffer s = run.Shot("main.png");
    EXPECT_NE(s.Pixel(23, 80), Yellow);
    const std::string title = FileTitle("C12.IND");
    EXPECT_TRUE(TextShown(s, TitleX(title), 8 + Top, LightGray, title));
    // The icons' fills stay inside their outlines: the buttons and the
    // background around them keep their dark grey.
    EXPECT_EQ(s.Pixel(47, 40 + Top), LightCyan);
    EXPECT_EQ(s.Pixel(42, 68 + Top), LightCyan);
    EXPECT_EQ(s.Pixel(47, 104 + Top), LightCyan);
    EXPECT_EQ(s.Pixel(40, 131 + Top), LightCyan);
    EXPECT_EQ(s.Pixel(28, 28 + Top), DarkGray);
    EXPECT_EQ(s.Pixel(28, 60 + Top), DarkGray);
    EXPECT_EQ(s.Pixel(62, 200), DarkGray);
    // The colour legend: cell i filled with colour i.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s.Pixel(630, 33 + 24 * i + Top), i) << "cell " << i;
    EXPECT_TRUE(run.Exists("CS_VTX.dat"));
    EXPECT_FALSE(run.Exists("v_1"));
    EXPECT_FALSE(run.Exists("v_2"));
    EXPECT_FALSE(run.Exists("v_3"));
    // The cube is drawn in the middle of the black picture area.
    int drawn = 0;
    for (int y = 57 + 194 - 20; y < 57 + 194 + 20; ++y)
        for (int x = 74 + 271 - 20; x < 74 + 271 + 20; ++x)
            drawn += s.Pixel(x, y) != Black;
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(s.Pixel(80, 70), Black);
}

TEST(Chooser, OpensABundledExample)
{
    ProgramRun run;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUANVEX_SOURCE_DIR) /
                                                                  "examples" / "SHAPE")) {
        std::filesystem::copy_file(entry.path(), run.directory() / "SHAPE" / entry.path().filename());
        names.push_back(entry.path().filename().string());
    }
    std::filesystem::copy_file(std::filesystem::path(QUANVEX_SOURCE_DIR) / "examples" / "quanvex.cfg",
                               run.directory() / "quanvex.cfg");
    std::sort(names.begin(), names.end());
    const auto quartz = std::find(names.begin(), names.end(), "QUARTZ.IND");
    ASSERT_NE(quartz, names.end());
    const int listed = static_cast<int>(names.size());
    const int rows = ChooserRows(listed);
    const int k = static_cast<int>(quartz - names.begin()) + 1;
    const int x = 60 + 150 * ((k - 1) / rows);
    const int y = 85 + 10 * ((k - 1) % rows + 1) + 3;
    EXPECT_EQ(run.Play("click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nshot main.png\n"), 0);
    EXPECT_EQ(run.Beeps(), 0);
    Framebuffer s = run.Shot("main.png");
    const std::string title = FileTitle("QUARTZ.IND");
    EXPECT_TRUE(TextShown(s, TitleX(title), 8 + Top, LightGray, title));
    int drawn = 0;
    for (int py = 57; py <= 444; ++py)
        for (int px = 74; px <= 616; ++px)
            drawn += s.Pixel(px, py) != Black;
    EXPECT_GT(drawn, 1000);
}

TEST(Chooser, ListsTheFirstHundredAndChoosesLongNamesWhole)
{
    ProgramRun run;
    const std::string longName = "AVERYLONGCRYSTALNAME.IND";
    run.WriteFile("SHAPE/" + longName, CubeDescription);
    for (int i = 0; i < 105; ++i)
        run.WriteFile("SHAPE/F" + std::to_string(100 + i) + ".IND", CubeDescription);
    run.Play("wait 10\nshot list.png\nclick 60 98\nwait 50\nshot main.png\n");
    Framebuffer list = run.Shot("list.png");
    EXPECT_TRUE(TextShown(list, 50, 52 + Top, Yellow, "106 files, the first 100 shown"));
    // The name is cut at 18 characters, inside its column.
    EXPECT_TRUE(TextShown(list, 50, 95, LightGray, longName.substr(0, 18)));
    for (int x = 50 + 8 * 18; x < 200; ++x)
        for (int y = 95; y < 103; ++y)
            ASSERT_NE(list.Pixel(x, y), LightGray) << x << "," << y;
    // 100 entries in 26 rows: entry 100 is the last of column 4, line 22.
    EXPECT_TRUE(TextShown(list, 500, Top + 60 + 10 * 22, LightGray, "F198.IND"));
    Framebuffer main = run.Shot("main.png");
    const std::string title = FileTitle(longName);
    EXPECT_TRUE(TextShown(main, TitleX(title), 8 + Top, LightGray, title));
}

TEST(Chooser, NoFilesShowsZeroAndAnyClickClosesIt)
{
    ProgramRun run;
    EXPECT_EQ(run.Play("wait 10\nshot list.png\nclick 300 100\nwait 50\nshot main.png\n"), 0);
    EXPECT_TRUE(TextShown(run.Shot("list.png"), 50, 52 + Top, Yellow, "0 files"));
    Framebuffer main = run.Shot("main.png");
    EXPECT_NE(main.Pixel(23, 80), Yellow);
    // Nothing was chosen: the title names no file, and no problem is shown.
    const std::string title = FileTitle("");
    EXPECT_TRUE(TextShown(main, TitleX(title), 8 + Top, LightGray, title));
    EXPECT_EQ(run.Beeps(), 0);
}

TEST(HitTest, EdgesOfTheRegions)
{
    struct Case {
        int x, y, code;
    };
    const Case cases[] = {
        {300, 0, 0},    {300, 1, 222},  {0, 24, 222},  {639, 12, 222}, {300, 25, 0},
        {25, 60, 0},    {26, 60, 1},    {54, 51, 1},   {55, 60, 0},    {40, 50, 0},
        {40, 80, 0},    {40, 84, 2},    {40, 145, 3},  {40, 150, 0},   {40, 151, 5},
        {40, 376, 12},  {40, 381, 13},  {40, 467, 15}, {40, 468, 0},   {5, 100, 0},
        {6, 100, 4},    {19, 145, 4},   {19, 146, 0},  {12, 150, 9},   {12, 281, 26},
        {12, 349, 14},  {12, 420, 0},   {71, 460, 20}, {119, 460, 20}, {120, 460, 0},
        {122, 460, 0},  {125, 460, 0},  {126, 460, 25}, {174, 467, 25}, {181, 456, 21},
        {290, 460, 0},  {293, 460, 22}, {404, 460, 23}, {618, 460, 24}, {619, 460, 0},
        {300, 300, 0},  {630, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(MainScreen, TitleStripEndsTheProgram)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    EXPECT_EQ(run.Play(std::string(ChooseFirst) + "click 300 24\nwait 10\nshot after.png\n"), 0);
    EXPECT_FALSE(run.Exists("after.png"));
}

TEST(MainScreen, ExitEndsTheProgram)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    EXPECT_EQ(run.Play(std::string(ChooseFirst) + "click 560 460\nwait 10\nshot after.png\n"), 0);
    EXPECT_FALSE(run.Exists("after.png"));
}

// Clicks that give no command: row 0, a button's frame, the gap between the
// two halves of the first menu button, the picture, the legend, the paper label.
TEST(MainScreen, ClicksOutsideEveryRegionDoNothing)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    EXPECT_EQ(run.Play(std::string(ChooseFirst) +
                       "shot before.png\n"
                       "click 300 0\nwait 500\nclick 25 60\nwait 500\nclick 122 460\nwait 500\n"
                       "click 300 250\nwait 500\nclick 630 100\nwait 500\nclick 12 420\nwait 500\n"
                       "shot after.png\n"),
              0);
    EXPECT_EQ(run.Beeps(), 0);
    Framebuffer before = run.Shot("before.png");
    Framebuffer after = run.Shot("after.png");
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST(MainScreen, AngleDialogTakesWhatTheRealFieldLetsThrough)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.Play(std::string(ChooseFirst) + "click 12 100\nwait 10\nshot first.png\ntype 1e5\nkey enter\nwait 900\n"
                                        "click 12 100\nwait 10\nshot second.png\n");
    EXPECT_TRUE(TextShown(run.Shot("first.png"), 130, 237 + Top, LightMagenta, "Set Angle in [30.0 \xF8]: "));
    EXPECT_TRUE(TextShown(run.Shot("second.png"), 130, 237 + Top, LightMagenta, "Set Angle in [15.0 \xF8]: "));
}

TEST(MainScreen, ZoomFactorRefusesZeroAndNegativeValues)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.Play(std::string(ChooseFirst) + "click 12 300\ntype 0\nkey enter\nwait 900\n"
                                        "click 12 300\ntype -2\nkey enter\nwait 900\n"
                                        "click 12 300\nkey enter\nwait 900\n"
                                        "click 12 300\ntype 2.5\nkey enter\nwait 900\n"
                                        "click 12 300\nwait 10\nshot zoom.png\n");
    EXPECT_EQ(run.Beeps(), 2);
    EXPECT_TRUE(TextShown(run.Shot("zoom.png"), 130, 237 + Top, LightMagenta, "zoom factor [2.5 ]: "));
}

TEST(MainScreen, PaperButtonStepsThePaperColour)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.Play(std::string(ChooseFirst) + "click 40 430\nwait 10\nshot paper.png\n");
    Framebuffer s = run.Shot("paper.png");
    EXPECT_EQ(s.Pixel(80, 70), Blue);            // the picture area
    EXPECT_EQ(s.Pixel(40, 388 + Top + 20), Blue); // the paper button's fill
}

TEST(MainScreen, MenuBarOpensAnotherDescription)
{
    ProgramRun run;
    WriteCrystals(run, 2);
    EXPECT_EQ(run.Play(std::string(ChooseFirst) + "click 150 460\nwait 10\nshot list.png\n"
                                                  "click 210 98\nwait 50\nshot main.png\n"),
              0);
    EXPECT_EQ(run.Shot("list.png").Pixel(23, 80), Yellow);
    Framebuffer s = run.Shot("main.png");
    const std::string title = FileTitle("C12.IND");
    EXPECT_TRUE(TextShown(s, TitleX(title), 8 + Top, LightGray, title));
    EXPECT_FALSE(run.Exists("v_1"));
    EXPECT_EQ(run.Beeps(), 0);
}

TEST(MainScreen, StereoSwitchColoursTheArrowsAndNamesTheOtherMode)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.Play(std::string(ChooseFirst) + "shot mono.png\nclick 12 380\nwait 1000\nshot stereo.png\n");
    // Inside the left arrow of the upper stereo button.
    EXPECT_EQ(run.Shot("mono.png").Pixel(34, 337 + Top), LightGray);
    EXPECT_EQ(run.Shot("stereo.png").Pixel(34, 337 + Top), LightCyan);
    EXPECT_EQ(run.Shot("stereo.png").Pixel(40, 370 + Top), LightCyan);
    EXPECT_EQ(run.Beeps(), 0);
}

// The vertical labels stand inside their strips, so the strips' right frame
// (window x 20) stays light grey, and switching perspective on and off again
// clears the label completely: the strip reads as it did at the start.
TEST(MainScreen, VerticalLabelsStayInsideTheirStrips)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.Play(std::string(ChooseFirst) +
             "shot before.png\nclick 12 200\nwait 1000\nshot normal.png\nclick 12 200\nwait 1000\n"
             "shot after.png\n");
    const Framebuffer before = run.Shot("before.png");
    const Framebuffer normal = run.Shot("normal.png");
    const Framebuffer after = run.Shot("after.png");
    struct Strip {
        int top, bottom;   // window rows of the frame
    };
    for (Strip strip : {Strip{25, 121}, Strip{124, 253}, Strip{256, 319}, Strip{322, 383}, Strip{388, 443}})
        for (int y = strip.top; y <= strip.bottom; ++y)
            ASSERT_EQ(before.Pixel(20, y + Top), LightGray) << "window y " << y;
    for (int y = 124; y <= 253; ++y)
        ASSERT_EQ(normal.Pixel(20, y + Top), LightGray) << "window y " << y;
    for (int y = 124; y <= 254; ++y)
        for (int x = 5; x <= 24; ++x)
            ASSERT_EQ(after.Pixel(x, y + Top), before.Pixel(x, y + Top)) << x << "," << y;
}

TEST(Settings, PaperColourFromTheFile)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.WriteFile("quanvex.cfg", "paper colour:            2\r\n"
                                 "perspective factor:      3.0\r\n"
                                 "rotation step:           45.0\r\n"
                                 "line colour:             11\r\n"
                                 "PostScript shade hue:    0.0\r\n");
    run.Play(std::string(ChooseFirst) + "shot main.png\nclick 12 100\nwait 10\nshot angle.png\n");
    EXPECT_EQ(run.Shot("main.png").Pixel(80, 70), Green);
    EXPECT_TRUE(TextShown(run.Shot("angle.png"), 130, 237 + Top, LightMagenta, "Set Angle in [45.0 \xF8]: "));
}

TEST(Settings, LineThatCannotBeReadIsNamedAtStartUp)
{
    ProgramRun run;
    WriteCrystals(run, 1);
    run.WriteFile("quanvex.cfg", "paper colour:            1\r\n"
                                 "perspective factor:      many\r\n"
                                 "rotation step:           45.0\r\n");
    run.Play("wait 10\nshot message.png\nclick 300 300\nwait 900\n" + std::string(ChooseFirst) +
             "click 12 100\nwait 10\nshot angle.png\n");
    const std::string message = "quanvex.cfg, line 2: value is not a number";
    EXPECT_TRUE(TextShown(run.Shot("message.png"), 120 + Toolkit::CentringOffset(120, 520, message.size()) + 1,
                          315 + Top, LightCyan, message));
    // Line 1 was taken; the rotation step after the bad line keeps its default.
    EXPECT_TRUE(TextShown(run.Shot("angle.png"), 130, 237 + Top, LightMagenta, "Set Angle in [30.0 \xF8]: "));
}

TEST(Program, SaysOnceWhenThereIsNoShapeDirectory)
{
    ProgramRun run(false);
    EXPECT_EQ(run.Play("wait 10\nshot message.png\nclick 300 300\nwait 900\nshot list.png\n"), 0);
    // The folder looked in and the ways on, over as many lines as they take.
    const std::string message = "No folder SHAPE in " + run.directory().string() +
                                ": start quanvex in a folder that has one, or name a description: quanvex FILE.IND";
    const std::vector<std::string> lines = Toolkit::MessageLines(message);
    ASSERT_GE(lines.size(), 3u);
    ASSERT_LE(lines.size(), MessageBoxLines);
    const Framebuffer shown = run.Shot("message.png");
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(TextShown(shown, 120 + Toolkit::CentringOffset(120, 520, lines[i].size()) + 1,
                              315 + 12 * static_cast<int>(i) + Top, LightCyan, lines[i]))
            << lines[i];
    EXPECT_TRUE(TextShown(run.Shot("list.png"), 50, 52 + Top, Yellow, "0 files"));
}

TEST(Program, UnreadableCrystalIsNamedAndThePictureStaysEmpty)
{
    ProgramRun run;
    run.WriteFile("SHAPE/BAD.IND", "1.0 1.0 x 90 90 90\r\n");
    run.Play(std::string(ChooseFirst) + "shot message.png\nclick 300 300\nwait 900\nshot main.png\n");
    Framebuffer message = run.Shot("message.png");
    // Somewhere in the box the file is named.
    bool named = false;
    for (int x = 100; x < 540 && !named; ++x)
        named = TextShown(message, x, 315 + Top, LightCyan, "BAD.IND");
    EXPECT_TRUE(named);
    Framebuffer main = run.Shot("main.png");
    for (int y = 57; y <= 444; y += 3)
        for (int x = 74; x <= 616; x += 3)
            ASSERT_EQ(main.Pixel(x, y), Black) << x << "," << y;
}

} // namespace
} // namespace quanvex
