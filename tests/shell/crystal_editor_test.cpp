/*
 * Plays scripts of clicks and keys against the crystal editor and checks the description it
 * writes, its beeps, its screen and the model afterwards. A test usually fills the model with
 * LoadFaces through Prepare, then RunEditor plays the script while EditCrystal runs on that model.
 * The click helpers turn table cells and colours into screen positions, and so have to follow the
 * editor's layout. A file is expected only from scripts that end with Okay; the others look at the
 * screen and the beeps.
 */
#include "shell/crystal_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/menu_session.h"
#include "tests/shell/screen_text.h"

namespace quanvex {
namespace {

using testing::MenuSession;
using testing::TextShown;

// Enter ends a dialog; the wait lets the dialog see it before the next click
// of the script, as a user's hand would.
const std::string Enter = "key enter\nwait 20\n";

// Screen positions of the editor's controls.
std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
const std::string ClickFile = Click(290, 67);
const std::string ClickCell = Click(290, 87);
const std::string ClickCount = Click(290, 107);
const std::string ClickPageDown = Click(300, 457);
const std::string ClickPageUp = Click(440, 457);
const std::string ClickOkay = Click(460, 107);

// The table cell of row r (1..30 on the page) and column c (2 h .. 6 colour).
std::string ClickTable(int r, int c)
{
    // Aims at the middle of a cell 40 wide and 10 high: row 2 of the colour column is x = 300 +
    // 160 + 20 = 480 and y = 140 + 10 + 5 = 155.
    return Click(300 + 40 * (c - 2) + 20, 140 + 10 * (r - 1) + 5);
}
// The swatch of a colour on the main screen's colour strip.
std::string ClickSwatch(int colour)
{
    // Swatches are 24 high and start at 56; the 12 aims at the middle, so colour 13 is clicked at
    // y = 56 + 312 + 12 = 380.
    return Click(630, 56 + 24 * colour + 12);
}

// A loaded crystal of n faces (1 0 0), (2 0 0), ... at distances 1.5, 2.5, ...
void LoadFaces(CrystalModel& model, int n)
{
    model.currentFileName = "TEST.IND";
    model.cellLengthsText = "1.00  2.00  3.00 ";
    model.cellAnglesText = "90.00  90.00  120.00 ";
    model.faceCount = static_cast<std::int16_t>(n);
    for (int i = 1; i <= n; ++i) {
        // Faces count from 1. Row i gets h = i, k = 0, l = 1 and distance i + 0.5, so a written
        // row tells which face it came from; the remainder by 16 keeps colours in 0..15.
        model.faceList[i] = MillerFace{static_cast<float>(i), 0, 1, i + 0.5f};
        model.faceColour[i] = static_cast<std::int16_t>(i % 16);
    }
}

std::string FaceLine(int h, int k, int l, const char* distance, int colour)
{
    char line[64];
    // The distance comes as text, so the test states the two decimals expected in the file. Face 1
    // becomes "  1   0   1  1.50   1".
    std::snprintf(line, sizeof line, "%3d %3d %3d %5s %3d\r\n", h, k, l, distance, colour);
    return line;
}

// The two cell texts of LoadFaces as the editor joins them, with their own closing blanks kept and
// one blank between them.
const std::string CellLine = "1.00  2.00  3.00  90.00  90.00  120.00 \r\n";

EditorOutcome RunEditor(MenuSession& session, const std::string& script, EditorMode mode,
                        bool* closed = nullptr)
{
    EditorOutcome outcome;
    // The lambda fills outcome by reference while the session runs. What Run returns goes to the
    // caller through closed; tests whose scripts never click Okay expect it to be true, as the
    // script then ends with the editor still up.
    const bool wasClosed = session.Run(script, [&](Application& app) {
        outcome = EditCrystal(app.toolkit, app.model, mode);
    });
    if (closed)
        *closed = wasClosed;
    return outcome;
}

TEST(CrystalEditorTest, NewDescriptionTakesTheLoadedCountOfDefaultRows)
{
    MenuSession session;
    session.Prepare([](Application& app) { LoadFaces(app.model, 12); });
    EditorOutcome outcome = RunEditor(session, ClickOkay, EditorMode::New);
    EXPECT_TRUE(outcome.written) << outcome.problem;
    EXPECT_EQ(outcome.name, "NEW.IND");
    // New takes the cell and the count of 12 from the loaded crystal but none of its faces: every
    // row has the default values.
    std::string expected = CellLine + "12\r\n";
    for (int i = 0; i < 12; ++i)
        expected += "  0   0   0  1.00   0\r\n";
    EXPECT_EQ(session.ReadFile("SHAPE/NEW.IND"), expected);
    // The model is not touched.
    EXPECT_EQ(session.app().model.faceCount, 12);
    EXPECT_EQ(session.app().model.currentFileName, "TEST.IND");
}

TEST(CrystalEditorTest, LowerCountWritesOnlyTheFirstRows)
{
    MenuSession session;
    session.Prepare([](Application& app) { LoadFaces(app.model, 6); });
    // The count typed cuts the table from the end; rows 1 to 3 keep their values.
    RunEditor(session, ClickCount + "type 3\n" + Enter + ClickOkay, EditorMode::Edit);
    EXPECT_EQ(session.ReadFile("SHAPE/TEST.IND"),
              CellLine + "3\r\n" + FaceLine(1, 0, 1, "1.50", 1) + FaceLine(2, 0, 1, "2.50", 2) +
                  FaceLine(3, 0, 1, "3.50", 3));
}

TEST(CrystalEditorTest, CountOutsideTheTableIsRefusedWithABeep)
{
    // The dialog keeps only 16 bits of a number, but a count typed beyond them
    // is refused as well rather than taken as its low bits (65541 is not 5).
    for (const char* typed : {"101", "-1", "65541", "65636", "-65535", "2147483648", "-"}) {
        MenuSession session;
        session.Prepare([](Application& app) { LoadFaces(app.model, 2); });
        RunEditor(session, ClickCount + "type " + typed + "\n" + Enter + ClickOkay, EditorMode::Edit);
        EXPECT_EQ(session.beeps(), 1) << typed;
        EXPECT_EQ(session.ReadFile("SHAPE/TEST.IND"),
                  CellLine + "2\r\n" + FaceLine(1, 0, 1, "1.50", 1) + FaceLine(2, 0, 1, "2.50", 2))
            << typed;
    }
}

TEST(CrystalEditorTest, PageButtonsBeepOnceAndTwiceAtTheEnds)
{
    struct Case {
        std::string clicks;
        int beeps;
        int firstRow;   // the row number shown in the first line of the table
    };
    // A page turn beeps once and moves by 30 rows; a click at either end beeps twice and moves
    // nothing. Three clicks on page up thus give 1 + 1 + 2 = 4 beeps and stop at row 61.
    const std::vector<Case> cases = {
        {ClickPageDown, 2, 1},
        {ClickPageUp, 1, 31},
        {ClickPageUp + ClickPageUp, 2, 61},
        {ClickPageUp + ClickPageUp + ClickPageUp, 4, 61},
        {ClickPageUp + ClickPageDown, 2, 1},
    };
    for (const Case& c : cases) {
        MenuSession session;
        bool closed = false;
        RunEditor(session, c.clicks, EditorMode::New, &closed);
        ASSERT_TRUE(closed);
        EXPECT_EQ(session.beeps(), c.beeps) << c.clicks;
        const std::string first = std::to_string(c.firstRow) + " ";
        // A page shows 30 rows of 10 pixels, so the last row number is 29 above the first and
        // stands 290 pixels lower.
        const std::string last = std::to_string(c.firstRow + 29) + " ";
        EXPECT_TRUE(TextShown(session.screen(), 260 + 12, 60 + 81, Yellow, first)) << c.clicks;
        EXPECT_TRUE(TextShown(session.screen(), 260 + 12, 60 + 81 + 290, Yellow, last)) << c.clicks;
    }
}

TEST(CrystalEditorTest, ColourPickTakesTheSwatchUnderTheClick)
{
    MenuSession session;
    session.Prepare([](Application& app) { LoadFaces(app.model, 2); });
    bool closed = false;
    RunEditor(session, ClickTable(2, 6) + ClickSwatch(13), EditorMode::Edit, &closed);
    ASSERT_TRUE(closed);
    // The cell shows the number without decimals, centred in its column.
    const int offset = Toolkit::CentringOffset(200, 240, 3);
    // Row 2 lies 10 pixels below the first row, at 60 + 91 instead of 60 + 81.
    EXPECT_TRUE(TextShown(session.screen(), 260 + 200 + offset, 60 + 91, LightGray, "13 "));

    // The second run picks the first and the last swatch and takes row 2 before row 1, so a colour
    // must go to the row clicked and not to the next in order.
    RunEditor(session, ClickTable(2, 6) + ClickSwatch(0) + ClickTable(1, 6) + ClickSwatch(15) + ClickOkay,
              EditorMode::Edit);
    EXPECT_EQ(session.ReadFile("SHAPE/TEST.IND"),
              CellLine + "2\r\n" + FaceLine(1, 0, 1, "1.50", 15) + FaceLine(2, 0, 1, "2.50", 0));
}

TEST(CrystalEditorTest, DialogsAskWithTheirPrompts)
{
    struct Case {
        std::string click;
        std::string prompt;
    };
    // Enter on the lengths accepts them unchanged and leads to the angles, so the cell takes two
    // dialogs. In the table the prompt is the present value with one decimal: distance 1.5 and h
    // 1.0 for face 1.
    const std::vector<Case> cases = {
        {ClickFile, "filename [*.ind] : "},
        {ClickCell, "cell -> a b c : "},
        {ClickCell + Enter, "alpha beta gamma : "},
        {ClickCount, "number of (hkl) : "},
        {ClickTable(1, 5), "1.5 -> "},
        {ClickTable(1, 2), "1.0 -> "},
    };
    for (const Case& c : cases) {
        MenuSession session;
        session.Prepare([](Application& app) { LoadFaces(app.model, 1); });
        bool closed = false;
        // The shot is taken while the dialog is up and asking.
        RunEditor(session, c.click + "wait 100\nshot dialog.png\n", EditorMode::Edit, &closed);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(TextShown(session.Shot("dialog.png"), 130, 237 + 25, LightMagenta, c.prompt)) << c.prompt;
    }
}

TEST(CrystalEditorTest, TypedValuesCellAndNameAreWritten)
{
    MenuSession session;
    session.Prepare([](Application& app) { LoadFaces(app.model, 1); });
    RunEditor(session,
              ClickTable(1, 5) + "type 4.25\n" + Enter + ClickTable(1, 3) + "type -1\n" + Enter +
                  ClickCell + "type 2 2 2\n" + Enter + "type 90 90 90\n" + Enter + ClickFile +
                  "type cube\n" + Enter + ClickOkay,
              EditorMode::Edit);
    // The cell is written as typed, without added decimals, while the rows keep their fixed
    // columns. The name "cube" gains its extension and becomes upper case.
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.IND"), "2 2 2 90 90 90\r\n1\r\n" + FaceLine(1, -1, 1, "4.25", 1));
    EXPECT_EQ(session.app().model.cellLengthsText, "2 2 2");
    // Okay writes under the new name alone; nothing is stored under the old one.
    EXPECT_FALSE(session.Exists("SHAPE/TEST.IND"));
}

TEST(CrystalEditorTest, ANameThatLeavesShapeIsRefusedAndTheOldNameStays)
{
    // Both kinds of slash, a parent folder and a drive letter. The refusal beeps once, and Okay
    // then writes under the name the crystal had before.
    for (const char* typed : {"../EVIL", "A/B", "C:X", "..\\X"}) {
        MenuSession session;
        session.Prepare([](Application& app) { LoadFaces(app.model, 1); });
        RunEditor(session, ClickFile + "type " + typed + "\n" + Enter + Click(400, 300) + ClickOkay,
                  EditorMode::Edit);
        EXPECT_EQ(session.beeps(), 1) << typed;
        EXPECT_TRUE(session.Exists("SHAPE/TEST.IND")) << typed;
    }
    // "..IND" has no separator and is refused all the same, while single dots within a name are
    // allowed.
    EXPECT_FALSE(IsBareFileName("..IND"));
    EXPECT_TRUE(IsBareFileName("A.B.IND"));
}

TEST(CrystalEditorTest, ColourStripRowsGiveTheSixteenColours)
{
    // The strip starts at y = 56 with 24 pixels per colour: 79 is the last line of colour 0, 80
    // the first of colour 1, and 438 is 382 below the start, which gives 15.
    EXPECT_EQ(ColourAtStripY(57), 0);
    EXPECT_EQ(ColourAtStripY(79), 0);
    EXPECT_EQ(ColourAtStripY(80), 1);
    EXPECT_EQ(ColourAtStripY(438), 15);
}

} // namespace
} // namespace quanvex
