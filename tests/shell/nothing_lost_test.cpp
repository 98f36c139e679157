// Sessions played on the built program in which nothing of the user's may be
// lost: the editor on a description the reader refuses, "Okay" after a look,
// a chooser closed without a choice, a colour beyond 16 bits and a settings
// value the view would refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/toolkit.h"
#include "tests/shell/program_run.h"
#include "tests/shell/screen_text.h"
#include "tests/model/test_data.h"
#include "view/screen_renderer.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::TextAnywhere;
using testing::TextShown;
using testing::ReadExample;

std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 500\n";
}

const std::string ChooseFirst = Click(60, 98);      // entry 1 of a chooser
// A message box is closed with a click on a place with no command: a key
// would stay waiting and close the next box at once.
const std::string Dismiss = "click 600 300\nwait 500\n";
const std::string OptionsMenu = Click(340, 460);
const std::string Editor = Click(340, 410);          // "- EDITOR -"
const std::string MenuOkay = Click(340, 440);        // "okay": the reload after the editor
const std::string EditorOkay = Click(460, 107);

// The editor's table cell of row r (1..30) and column c (2 h .. 6 colour).
std::string ClickTable(int r, int c)
{
    return Click(300 + 40 * (c - 2) + 20, 140 + 10 * (r - 1) + 5);
}
std::string ClickSwatch(int colour)
{
    return Click(630, 56 + 24 * colour + 12);
}

std::string ReadFileIn(const ProgramRun& run, const std::string& relative)
{
    std::ifstream in(run.directory() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Different(const Framebuffer& a, const Framebuffer& b)
{
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

int CountInPicture(const Framebuffer& screen, int colour)
{
    int count = 0;
    for (int y = PictureTop; y <= PictureBottom; ++y)
        for (int x = PictureLeft; x <= PictureRight; ++x)
            count += screen.Pixel(x, y) == colour;
    return count;
}

// A cell value of the editor's first page as it is drawn (row r, column c).
bool CellShown(const Framebuffer& screen, int r, int c, const std::string& text)
{
    const int offset = Toolkit::CentringOffset(40 * (c - 1), 40 * c, static_cast<int>(text.size()));
    return TextShown(screen, 260 + 40 * (c - 1) + offset, 60 + 81 + 10 * (r - 1), LightGray, text);
}

const std::string CubeCell = "1.0 1.0 1.0 90.0 90.0 90.0\r\n";

struct RefusedCase {
    const char* name;
    std::string text;
    const char* problem;     // the start of the message, as it stands on its first line
    bool opens;              // whether the editor opens on it
    std::string count;       // the count the editor shows
    int row, column;         // a cell read after the problem,
    std::string value;       // and the value it shows
};

// The editor on a description the reader refuses: a message box names the
// problem, the table shows every row that could be read with the count the
// file declares, and "Okay" without a change leaves the file byte for byte.
// A file that declares more faces than the table holds is not opened at all.
TEST(NothingLost, EditorOnARefusedFileKeepsEveryFace)
{
    std::string tooMany = CubeCell + std::to_string(MaxFaces + 1) + "\r\n";
    for (int i = 0; i <= MaxFaces; ++i)
        tooMany += "1 0 0 1.0 12\r\n";
    const std::vector<RefusedCase> cases = {
        {"colour not a whole number",
         CubeCell + "3\r\n1 0 0 1.0 12\r\n-1 0 0 1.0 12.0\r\n0 1 0 2.5 9\r\n", "SHAPE\\BAD.IND, line 4:", true,
         "3 ", 3, 5, "2.5 "},
        {"cell that cannot close", "1 1 1 130 130 130\r\n2\r\n1 0 0 1.0 12\r\n0 1 0 3.5 9\r\n",
         "SHAPE\\BAD.IND, line 1:", true, "2 ", 2, 5, "3.5 "},
        {"file that ends early", CubeCell + "4\r\n1 0 0 1.0 12\r\n0 1 0 4.5 9\r\n", "SHAPE\\BAD.IND, line 5:",
         true, "4 ", 2, 5, "4.5 "},
        {"face count too large", tooMany, "SHAPE\\BAD.IND, line 2:", false, "", 0, 0, ""},
    };
    for (const RefusedCase& c : cases) {
        ProgramRun run;
        run.WriteFile("SHAPE/BAD.IND", c.text);
        const std::string script = ChooseFirst + Dismiss +    // the load's own message
                                   OptionsMenu + Editor + "shot message.png\n" + Dismiss +
                                   "shot editor.png\n" +
                                   (c.opens ? EditorOkay + MenuOkay + Dismiss : MenuOkay) + "shot end.png\n";
        ASSERT_EQ(run.Play(script), 0) << c.name << run.out();
        EXPECT_EQ(ReadFileIn(run, "SHAPE/BAD.IND"), c.text) << c.name;
        EXPECT_TRUE(TextAnywhere(run.Shot("message.png"), c.problem)) << c.name;
        const Framebuffer editor = run.Shot("editor.png");
        if (c.opens) {
            EXPECT_TRUE(TextShown(editor, 330, 104, LightGray, c.count)) << c.name;
            EXPECT_TRUE(CellShown(editor, c.row, c.column, c.value)) << c.name;
        } else {
            EXPECT_FALSE(TextShown(editor, 260, 125, Yellow, "no")) << c.name << ": the editor opened";
        }
        EXPECT_TRUE(run.Exists("end.png")) << c.name << ": the run ended early";
        for (const char* band : {"v_1", "v_2", "v_3"})
            EXPECT_FALSE(run.Exists(band)) << band;
    }
}

// Mending such a file in the editor writes every face, and it loads again.
TEST(NothingLost, ARefusedFileMendedInTheEditorKeepsItsFaces)
{
    ProgramRun run;
    std::string text = CubeCell + "6\r\n1 0 0 1.0 12\r\n-1 0 0 1.0 12.0\r\n0 1 0 1.0 12\r\n"
                                  "0 -1 0 1.0 12\r\n0 0 1 1.0 12\r\n0 0 -1 1.0 12\r\n";
    run.WriteFile("SHAPE/BAD.IND", text);
    const std::string script = ChooseFirst + Dismiss + Click(230, 460) + Click(230, 440) + // "user colors"
                               OptionsMenu + Editor + Dismiss + ClickTable(2, 6) + ClickSwatch(LightRed) +
                               EditorOkay + MenuOkay + "shot mended.png\n";
    ASSERT_EQ(run.Play(script), 0) << run.out();
    std::string expected = "1.0 1.0 1.0 90.0 90.0 90.0\r\n6\r\n";
    for (const char* face : {"  1   0   0  1.00  12", " -1   0   0  1.00  12", "  0   1   0  1.00  12",
                             "  0  -1   0  1.00  12", "  0   0   1  1.00  12", "  0   0  -1  1.00  12"})
        expected += std::string(face) + "\r\n";
    EXPECT_EQ(ReadFileIn(run, "SHAPE/BAD.IND"), expected);
    EXPECT_GT(CountInPicture(run.Shot("mended.png"), LightRed), 500);
}

// "Okay" after a look leaves the description byte for byte, and the reload
// still happens (the zoom goes back to its start). A face changed without
// the cell: the cell line stays as the file had it, digits and all.
TEST(NothingLost, OkayWithoutAChangeLeavesTheFileAsItWas)
{
    ProgramRun run;
    const std::string quartz = ReadExample("QUARTZ.IND");
    ASSERT_EQ(quartz.substr(0, 29), "4.913 4.913 5.405 90 90 120\r\n");
    run.WriteFile("SHAPE/QUARTZ.IND", quartz);
    const std::string zoomIn = Click(40, 330);
    ASSERT_EQ(run.Play(ChooseFirst + "shot loaded.png\n" + zoomIn + "shot zoomed.png\n" + OptionsMenu + Editor +
                       EditorOkay + MenuOkay + "shot reloaded.png\n"),
              0)
        << run.out();
    EXPECT_EQ(ReadFileIn(run, "SHAPE/QUARTZ.IND"), quartz);
    EXPECT_GT(Different(run.Shot("loaded.png"), run.Shot("zoomed.png")), 1000);
    EXPECT_EQ(Different(run.Shot("loaded.png"), run.Shot("reloaded.png")), 0);

    ASSERT_EQ(run.Play(ChooseFirst + OptionsMenu + Editor + ClickTable(1, 5) + "type 0.7\nkey enter\nwait 50\n" +
                       EditorOkay + MenuOkay),
              0)
        << run.out();
    std::string expected = quartz;
    const std::string firstFace = "  1   0   0  0.80   7\r\n";
    ASSERT_EQ(expected.find(firstFace), 33u);
    expected.replace(33, firstFace.size(), "  1   0   0  0.70   7\r\n");
    EXPECT_EQ(ReadFileIn(run, "SHAPE/QUARTZ.IND"), expected);
}

// A chooser closed without a choice reads the open file again when it is of
// the chooser's kind (the crystal comes back as opened, its turn undone, as a
// choice of the same name would give); a file of the other kind stays as it
// is shown: nothing is read and nothing is said.
TEST(NothingLost, AChooserClosedWithoutAChoiceReadsAgainOnlyAFileOfItsKind)
{
    ProgramRun run;
    run.WriteFile("SHAPE/QUARTZ.IND", ReadExample("QUARTZ.IND"));
    const std::string turn = Click(40, 65);
    const std::string shapeChooser = Click(95, 460), descriptionChooser = Click(150, 460);
    const std::string writeShapeFile = Click(340, 462) + Click(340, 395) + Click(340, 440);
    // The "*.shp" list holds "0 files"; in a list of one name the second
    // column is an empty place.
    const std::string script = ChooseFirst + "shot opened.png\n" + turn + "shot before.png\n" + shapeChooser +
                               Click(300, 98) + "shot afterShape.png\n" + descriptionChooser + Click(250, 98) +
                               "shot afterDescription.png\n" + turn + "shot turned.png\n" + writeShapeFile +
                               shapeChooser + ChooseFirst + "shot shapeOpened.png\n" + turn +
                               "shot shapeTurned.png\n" + descriptionChooser + Click(250, 98) +
                               "shot shapeAfterDescription.png\n" + shapeChooser + Click(250, 98) +
                               "shot shapeAfterShape.png\n";
    ASSERT_EQ(run.Play(script), 0) << run.out();
    const Framebuffer opened = run.Shot("opened.png"), before = run.Shot("before.png");
    EXPECT_GT(Different(opened, before), 1000);
    EXPECT_EQ(Different(before, run.Shot("afterShape.png")), 0);
    EXPECT_EQ(Different(opened, run.Shot("afterDescription.png")), 0);
    EXPECT_TRUE(TextAnywhere(before, "Viewing Crystal Shape of File: QUARTZ.IND"));
    // The crystal is still there to be turned.
    EXPECT_GT(Different(opened, run.Shot("turned.png")), 1000);

    const Framebuffer shapeOpened = run.Shot("shapeOpened.png"), shapeTurned = run.Shot("shapeTurned.png");
    EXPECT_TRUE(TextAnywhere(shapeOpened, "Viewing Crystal Shape of File: QUARTZ.SHP"));
    EXPECT_GT(Different(shapeOpened, shapeTurned), 1000);
    EXPECT_EQ(Different(shapeTurned, run.Shot("shapeAfterDescription.png")), 0);
    EXPECT_EQ(Different(shapeOpened, run.Shot("shapeAfterShape.png")), 0);
    EXPECT_EQ(run.Beeps(), 1);   // the one of "write *.shp"
}

// A colour beyond 16 bits keeps its low 16 bits (65548 is 12, light red),
// with one warning naming the line; the crystal is shown.
TEST(NothingLost, AColourBeyondSixteenBitsLoadsWithAWarning)
{
    ProgramRun run;
    run.WriteFile("SHAPE/WIDE.IND", CubeCell + "6\r\n1 0 0 1.0 65548\r\n-1 0 0 1.0 65548\r\n0 1 0 1.0 65548\r\n"
                                               "0 -1 0 1.0 12\r\n0 0 1 1.0 12\r\n0 0 -1 1.0 12\r\n");
    ASSERT_EQ(run.Play(ChooseFirst + "shot warning.png\n" + Dismiss + Click(230, 460) + Click(230, 440) +
                       "shot loaded.png\n"),
              0)
        << run.out();
    EXPECT_TRUE(TextAnywhere(run.Shot("warning.png"), "SHAPE\\WIDE.IND, line 3: colour 65548"));
    EXPECT_GT(CountInPicture(run.Shot("loaded.png"), LightRed), 500);
}

// A perspective factor the view would refuse keeps its default and the
// start-up message names its line; the values after it are taken.
TEST(NothingLost, ASettingTheViewRefusesKeepsItsDefaultAndIsNamed)
{
    ProgramRun run;
    auto line = [](std::string label, const std::string& value) {
        label.resize(24, ' ');
        return label + value + "\r\n";
    };
    run.WriteFile("quanvex.cfg", line("paper colour:", "1") + line("perspective factor:", "0") +
                                     line("rotation step:", "45.0") + line("line colour:", "11") +
                                     line("shade hue:", "0.0"));
    run.WriteFile("SHAPE/QUARTZ.IND", ReadExample("QUARTZ.IND"));
    ASSERT_EQ(run.Play("wait 100\nshot start.png\n" + Dismiss + ChooseFirst + Click(10, 100) +
                       "shot angle.png\nkey enter\nwait 100\n" + OptionsMenu + Click(340, 365) +
                       "shot perspective.png\n"),
              0)
        << run.out();
    // "quanvex.cfg, line 2: the perspective factor must be above 0", in two lines.
    const Framebuffer start = run.Shot("start.png");
    EXPECT_TRUE(TextAnywhere(start, "quanvex.cfg, line 2: the perspective factor must"));
    EXPECT_TRUE(TextAnywhere(start, "be above 0"));
    // The rotation step after it is the file's, and the factor its default.
    EXPECT_TRUE(TextAnywhere(run.Shot("angle.png"), "Set Angle in [45.0 "));
    EXPECT_TRUE(TextAnywhere(run.Shot("perspective.png"), "perspective factor (3.0 ): "));
}

} // namespace
} // namespace quanvex
