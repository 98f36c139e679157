/*
 * Drives the render, options and PostScript menus with scripted clicks and keys, then checks the
 * settings, files and pixels they leave. MenuSession::Run returns false when the menu closed by
 * itself and true when the script was used up while it still waited, so EXPECT_TRUE on Run means
 * that the menu or a dialog was still open. A later Run in the same session starts from the model
 * and settings of the one before, and several tests rely on that; Prepare acts on the first Run
 * alone. The beeps counted are those of the last Run. Layout rows lie 25 above screen rows, hence
 * the "+ 25" in many positions.
 */
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/command_loop.h"
#include "shell/menu_layout.h"
#include "shell/toolkit.h"
#include "tests/shell/menu_session.h"
#include "tests/shell/screen_text.h"
#include "tests/model/test_data.h"
#include "tests/platform/special_files.h"

namespace quanvex {
namespace {

using testing::MenuSession;
using testing::TextShown;

// Enter ends a dialog; the wait lets the dialog see it before the next click
// of the script, as a user's hand would.
const std::string Enter = "key enter\nwait 20\n";

// The cube of faces (1 0 0), (-1 0 0), (0 1 0), (0 -1 0), (0 0 1), (0 0 -1) at
// distance 1 in a cell of edge 1.
const std::string CubeDescription = testing::ReadTestData("CUBE.IND");

// Screen positions of the entries (the middle of each button).
constexpr int OptionsX = 340;
// Entries follow each other 15 rows apart, in screen rows as the script's click takes them.
constexpr int LineColourY = 350, PerspectiveY = 365, LabelAllY = 380, WriteShapeY = 395,
              EditorY = 410, NewY = 425, OkayY = 440;
constexpr int PostScriptX = 450;
constexpr int TitleY = 395, BlackWhiteY = 410, ColourY = 425, CancelY = 440;
// The editor's own Okay button, which lies elsewhere than the menu's Okay.
constexpr int EditorOkayX = 460, EditorOkayY = 107;

// The newline ends the script line, so clicks can be joined with + to further commands.
std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The message box of the toolkit with the text, as ShowMessage draws it.
bool MessageShown(const Framebuffer& screen, std::string_view text)
{
    // The box reaches from x = 120 to 520 and the text is centred by its length, so the place to
    // look depends on the text. A wrong text is therefore missed even if some message is up.
    const int offset = Toolkit::CentringOffset(120, 520, text.size());
    return TextShown(screen, 120 + offset + 1, 315 + 25, LightCyan, text);
}

TEST(RenderModeMenuTest, EntriesFollowTheScreenRowAndSharedBordersGoToTheLowerEntry)
{
    struct Case {
        int y;
        RenderMode mode;
    };
    // 403, 418 and 433 are the rows two buttons share; the cursor cannot go
    // below 447, so a click further down still picks "user colors".
    const std::vector<Case> cases = {
        {388, RenderMode::Transparent}, {402, RenderMode::Transparent}, {403, RenderMode::Solid},
        {417, RenderMode::Solid},       {418, RenderMode::Shading},     {433, RenderMode::UserColours},
        {447, RenderMode::UserColours}, {470, RenderMode::UserColours}, {300, RenderMode::Transparent},
    };
    // A session for each case, so that every click starts from Shading and not from the mode the
    // case before had picked. Row 300 lies above the first button at 388 and still gives the first
    // entry.
    for (const Case& c : cases) {
        MenuSession session;
        session.Prepare([](Application& app) { app.view.renderMode = RenderMode::Shading; });
        Framebuffer before;
        const bool closed = session.Run(Click(230, c.y), [&](Application& app) {
            // Copied after the main screen is drawn and before the menu covers it. The loops below
            // compare an area wider than the menu, which starts at x = 181, so its left edge is
            // covered as well.
            before = app.platform.screen;
            RunRenderMenu(app);
        });
        EXPECT_FALSE(closed) << c.y;
        EXPECT_EQ(session.app().view.renderMode, c.mode) << c.y;
        // The screen under the menu is back as it was.
        for (int y = 340 + 25; y <= 440 + 25; ++y)
            for (int x = 180; x <= 300; ++x)
                ASSERT_EQ(session.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    }
}

TEST(RenderModeMenuTest, ButtonsShareTheirBorderRowsAndShowTheirLabels)
{
    MenuSession session;
    // An empty script leaves the menu waiting at once; Run then returns true and the open menu
    // stays on the screen to be looked at.
    ASSERT_TRUE(session.Run("", [](Application& app) { RunRenderMenu(app); }));
    const Framebuffer& screen = session.screen();
    // Tops of the four buttons and the bottom of the last, in screen rows.
    for (int y : {388, 403, 418, 433, 448})
        EXPECT_EQ(screen.Pixel(181 + 60, y), LightCyan) << y;
    // Between two borders lies the cyan fill.
    EXPECT_EQ(screen.Pixel(181 + 100, 395), Cyan);
    int row = 0;
    for (std::string_view label : RenderMenuLabels) {
        // The labels are in the order of the buttons, so the counter steps along with them;
        // ButtonTop gives a layout row.
        const int top = RenderMenuLayout.ButtonTop(static_cast<std::size_t>(row++)) + 25;
        const int offset = Toolkit::CentringOffset(181, 181 + 105, label.size());
        EXPECT_TRUE(TextShown(screen, 181 + offset + 1, top + 4, LightCyan, label)) << label;
    }
}

TEST(OptionsMenuTest, LineColourCyclesBackToElevenInFifteenClicksAndSkipsFifteen)
{
    MenuSession session;
    std::vector<int> seen;
    // Every turn is a Run of one click, and the colour is carried over to the next through the
    // session's view. The menu does not close on this entry, so the result of Run is not needed.
    for (int n = 0; n < 15; ++n) {
        session.Run(Click(OptionsX, LineColourY), [](Application& app) { RunOptionsMenu(app); });
        const int colour = session.app().view.lineColour;
        seen.push_back(colour);
        // The label shows the new colour at once; the menu is still open.
        if (colour != Black) {
            // The 8 is the length of "line col", centred in a button from x = 292 to 397. The
            // label is looked for in the colour just chosen.
            const int offset = Toolkit::CentringOffset(292, 397, 8);
            EXPECT_TRUE(TextShown(session.screen(), 292 + offset + 1, 318 + 5 + 25, colour,
                                  "line col"))
                << colour;
        }
    }
    // The start is 11. The cycle has the 15 values 0 to 14, with 14 followed by 0, so the
    // fifteenth click is back at 11.
    EXPECT_EQ(seen, (std::vector<int>{12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(session.beeps(), 0);
}

TEST(OptionsMenuTest, PerspectiveAsksForTheFactorThenSwitches)
{
    MenuSession session;
    // The click opens the dialog, Enter ends it, and the menu closes with it, hence false.
    EXPECT_FALSE(session.Run(Click(OptionsX, PerspectiveY) + "type 5\n" + Enter,
                             [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_EQ(session.app().view.perspectiveFactor, 5.0f);
    EXPECT_TRUE(session.app().view.perspectiveOn);

    // Already on: asks again (Enter keeps 5) and switches it off.
    EXPECT_FALSE(session.Run(Click(OptionsX, PerspectiveY) + Enter,
                             [](Application& app) { RunOptionsMenu(app); }));
    // Enter on an empty input keeps the factor carried over from the first Run, while the switch
    // turns all the same.
    EXPECT_EQ(session.app().view.perspectiveFactor, 5.0f);
    EXPECT_FALSE(session.app().view.perspectiveOn);

    // A factor the view cannot use is refused with a beep; the switch still works.
    EXPECT_FALSE(session.Run(Click(OptionsX, PerspectiveY) + "type -2\n" + Enter,
                             [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_EQ(session.app().view.perspectiveFactor, 5.0f);
    EXPECT_TRUE(session.app().view.perspectiveOn);
    // The refused -2 leaves 5 in place; the single beep is the sign of the refusal.
    EXPECT_EQ(session.beeps(), 1);
}

// The dialogs' prompts, as the user reads them while typing.
TEST(MenuPromptTest, PromptsReadAsTheyShould)
{
    struct Case {
        std::function<void(Application&)> menu;
        std::string click;
        std::string prompt;
    };
    // The prompts contain the present values, here the ones a new session starts with: factor 3.0
    // and page name SHAPE.PS.
    const std::vector<Case> cases = {
        {[](Application& app) { RunOptionsMenu(app); }, Click(OptionsX, PerspectiveY),
         "perspective factor (3.0 ): "},
        {[](Application& app) { RunPostScriptMenu(app); }, Click(PostScriptX, TitleY), "picture titel :"},
        {[](Application& app) { RunPostScriptMenu(app); }, Click(PostScriptX, BlackWhiteY),
         "[B/W]  Default (SHAPE.PS) :"},
        {[](Application& app) { RunPostScriptMenu(app); }, Click(PostScriptX, ColourY),
         "[Col]  Default (SHAPE.PS) :"},
    };
    for (const Case& c : cases) {
        MenuSession session;
        // The shot is taken while the dialog is up and asking.
        EXPECT_TRUE(session.Run(c.click + "wait 100\nshot dialog.png\n", c.menu));
        // The prompt is searched in the picture the script saved, at the dialog's fixed place. Run
        // returned true because the script ended with the dialog still asking.
        EXPECT_TRUE(TextShown(session.Shot("dialog.png"), 130, 237 + 25, LightMagenta, c.prompt)) << c.prompt;
    }
}

TEST(OptionsMenuTest, LabelAllSwitchesAndCloses)
{
    MenuSession session;
    EXPECT_FALSE(session.Run(Click(OptionsX, LabelAllY), [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_TRUE(session.app().view.labelAll);
    // The second Run starts with the label switch on, so the same click has to turn it off.
    EXPECT_FALSE(session.Run(Click(OptionsX, LabelAllY), [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_FALSE(session.app().view.labelAll);
}

TEST(OptionsMenuTest, EditorWithoutADescriptionSaysSoAndTheMenuStaysOpen)
{
    // Neither no file at all nor an open shape file gives the editor a description to work on.
    for (const char* open : {"", "CUBE.SHP"}) {
        MenuSession session;
        session.Prepare([open](Application& app) { app.model.currentFileName = open; });
        EXPECT_TRUE(session.Run(Click(OptionsX, EditorY), [](Application& app) { RunOptionsMenu(app); }));
        EXPECT_TRUE(MessageShown(session.screen(), "No *.ind file open !")) << open;

        // After the message the menu still takes a choice.
        EXPECT_FALSE(session.Run(Click(OptionsX, EditorY) + Click(300, 300) + Click(OptionsX, LabelAllY),
                                 [](Application& app) { RunOptionsMenu(app); }));
        // The click at 300 300 answers the message; without it the next click would go to the
        // message and not to the menu.
        EXPECT_TRUE(session.app().view.labelAll);
    }
}

// Gives a test a session of its own with the cube on disk, built and open as the current file.
class OptionsMenuWithCubeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file must be there before the first Run, because the callback given to Prepare runs
        // inside it and builds the cube from this file.
        session.WriteFile("SHAPE/CUBE.IND", CubeDescription);
        session.Prepare([](Application& app) {
            app.model.currentFileName = "CUBE.IND";
            ASSERT_TRUE(BuildCurrentDescription(app));
            app.view.monoScale = 20.0f;   // a reload puts it back to 10
        });
    }
    MenuSession session;
};

TEST_F(OptionsMenuWithCubeTest, EditorThenOkayReloadsTheDescription)
{
    EXPECT_FALSE(session.Run(Click(OptionsX, EditorY) + Click(EditorOkayX, EditorOkayY) +
                                 Click(OptionsX, OkayY),
                             [](Application& app) { RunOptionsMenu(app); }));
    // The scale went from the 20 of the fixture to 10, which shows that Okay loaded the
    // description again after the editor.
    EXPECT_EQ(session.app().view.monoScale, 10.0f);
    EXPECT_TRUE(session.app().view.vertexTableScaled);
    EXPECT_EQ(session.app().model.vertexCount, 8);
    // Leaving the editor without a change must give back the same bytes.
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.IND"), CubeDescription);
    // The editor's band files are gone.
    for (const char* band : {"v_1", "v_2", "v_3"})
        EXPECT_FALSE(session.Exists(band)) << band;
}

TEST_F(OptionsMenuWithCubeTest, WriteShapeFileAfterTheEditorClearsTheReload)
{
    EXPECT_FALSE(session.Run(Click(OptionsX, EditorY) + Click(EditorOkayX, EditorOkayY) +
                                 Click(OptionsX, WriteShapeY) + Click(OptionsX, OkayY),
                             [](Application& app) { RunOptionsMenu(app); }));
    // The scale is still 20, so Okay did not load again: writing the shape file in between had
    // taken back the reload the editor asked for.
    EXPECT_EQ(session.app().view.monoScale, 20.0f);
    EXPECT_TRUE(session.Exists("SHAPE/CUBE.SHP"));
    EXPECT_EQ(session.beeps(), 1);   // the shape file's beep
}

TEST_F(OptionsMenuWithCubeTest, WriteShapeFileSaysDoneAndTheMenuStaysOpen)
{
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n",
                            [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_TRUE(session.Exists("SHAPE/CUBE.SHP"));
    const std::string text = session.ReadFile("SHAPE/CUBE.SHP");
    // The shape file starts with the description, byte for byte, and the vertices come after it.
    EXPECT_EQ(text.substr(0, std::string(CubeDescription).size()), CubeDescription);
    EXPECT_NE(text.find("\r\n8  vertices\r\n"), std::string::npos);
}

// The shape file's name keeps what it stands for: a link stays a link and the
// file it leads to is written; a pipe and a device take the file where they are.
TEST_F(OptionsMenuWithCubeTest, WriteShapeFileKeepsALinkAPipeAndADevice)
{
    const auto writeShape = [](Application& app) { RunOptionsMenu(app); };
    const std::string written = "\r\n8  vertices\r\n";
    // These plain relative paths work because the session's directory is the current one.
    std::filesystem::create_directory("kept");
    // The target is resolved from SHAPE, where the link is, and does not exist yet. Writing has to
    // create it through the link and must not put a new file in the link's place.
    std::filesystem::create_symlink("../kept/CUBE.SHP", "SHAPE/CUBE.SHP");
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n", writeShape));
    EXPECT_TRUE(std::filesystem::is_symlink("SHAPE/CUBE.SHP"));
    EXPECT_NE(session.ReadFile("kept/CUBE.SHP").find(written), std::string::npos);

    // Removes the link and not the file it leads to; the name has to be free for the pipe.
    std::filesystem::remove("SHAPE/CUBE.SHP");
    {
        // A pipe needs a reader, or opening it to write would wait. The block ends the reader
        // before the name is used again.
        testing::PipeReader pipe("SHAPE/CUBE.SHP");
        EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n", writeShape));
        EXPECT_NE(pipe.Take().find(written), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_fifo("SHAPE/CUBE.SHP"));
    }

    std::filesystem::remove("SHAPE/CUBE.SHP");
    // By now the link and the pipe have been checked, so a skip leaves out the device alone.
    if (!testing::MakeCharacterDevice("SHAPE/CUBE.SHP", testing::NullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n", writeShape));
    EXPECT_TRUE(testing::IsCharacterDevice("SHAPE/CUBE.SHP"));
}

TEST_F(OptionsMenuWithCubeTest, WriteShapeFileIsRefusedWhenTheDescriptionChangedOnDisk)
{
    // The command does nothing; this Run exists so that Prepare builds the cube from the file as
    // it was.
    session.Run("", [](Application&) {});   // the cube is loaded
    std::string changed = CubeDescription;
    // Turns the face count from 6 to 5, so the file no longer agrees with the model in memory. The
    // 5 in the call is the length of the text replaced: two line ends and the digit.
    changed.replace(changed.find("\r\n6\r\n"), 5, "\r\n5\r\n");
    session.WriteFile("SHAPE/CUBE.IND", changed);
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY), [](Application& app) { RunOptionsMenu(app); }));
    // Nothing may be written, as the file would join a changed description to the vertices of the
    // old one.
    EXPECT_FALSE(session.Exists("SHAPE/CUBE.SHP"));
    EXPECT_EQ(session.beeps(), 1);
}

TEST(OptionsMenuShapeTest, WriteShapeFileWhileAShapeFileIsOpenIsRefused)
{
    MenuSession session;
    // The open file has the very name the shape file would get, so its contents show whether it
    // was overwritten.
    session.WriteFile("SHAPE/CUBE.SHP", "keep");
    session.Prepare([](Application& app) { app.model.currentFileName = "CUBE.SHP"; });
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY), [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_TRUE(MessageShown(session.screen(), "A shape file is open, not an *.ind file !"));
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.SHP"), "keep");
}

TEST(PostScriptMenuTest, PageNamesGetTheirExtensionAndColourFollowsTheEntry)
{
    struct Case {
        int y;
        std::string typed;
        std::string name;
        bool colour;
    };
    // A typed name is put in capitals and gets .PS if it has none: cube becomes CUBE.PS, while
    // A.PS stays as it is. Enter alone takes SHAPE.PS.
    const std::vector<Case> cases = {
        {BlackWhiteY, "type cube\n" + Enter, "CUBE.PS", false},
        {ColourY, "type A.PS\n" + Enter, "A.PS", true},
        {BlackWhiteY, Enter, "SHAPE.PS", false},
    };
    for (const Case& c : cases) {
        MenuSession session;
        // Colour is on at first, so the black and white entry has to switch it off and cannot pass
        // by leaving it alone.
        session.Prepare([](Application& app) { app.postScript.psColour = true; });
        EXPECT_FALSE(session.Run(Click(PostScriptX, c.y) + c.typed,
                                 [](Application& app) { RunPostScriptMenu(app); }));
        EXPECT_EQ(session.app().postScript.psFileName, c.name);
        EXPECT_EQ(session.app().postScript.psColour, c.colour);
        EXPECT_TRUE(session.app().view.postScriptOutput);
    }
}

TEST(PostScriptMenuTest, TitleKeepsTheMenuOpenAndCancelChangesNothing)
{
    MenuSession session;
    EXPECT_FALSE(session.Run(Click(PostScriptX, TitleY) + "type quartz\n" + Enter +
                                 Click(PostScriptX, CancelY),
                             [](Application& app) { RunPostScriptMenu(app); }));
    EXPECT_EQ(session.app().postScript.psTitle, "QUARTZ");
    // Cancel closes the menu without asking for a page; the title typed before it is kept.
    EXPECT_FALSE(session.app().view.postScriptOutput);
    EXPECT_EQ(session.app().postScript.psFileName, "SHAPE.PS");

    // Enter at once clears the title.
    EXPECT_FALSE(session.Run(Click(PostScriptX, TitleY) + Enter + Click(PostScriptX, CancelY),
                             [](Application& app) { RunPostScriptMenu(app); }));
    // An empty input clears the title, unlike the perspective factor and the page name, where
    // Enter takes the value offered.
    EXPECT_EQ(session.app().postScript.psTitle, "");
}

TEST(PostScriptMenuTest, ANameOutsidePsIsRefusedAndTheMenuStaysOpen)
{
    MenuSession session;
    EXPECT_FALSE(session.Run(Click(PostScriptX, BlackWhiteY) + "type ../x\n" + Enter +
                                 Click(300, 300) + Click(PostScriptX, CancelY),
                             [](Application& app) { RunPostScriptMenu(app); }));
    // The name ../x would lead out of the PS folder. It is refused with a beep, the click at 300
    // 300 goes on from there, and Cancel then closes the menu with the old name and no output
    // asked for.
    EXPECT_EQ(session.app().postScript.psFileName, "SHAPE.PS");
    EXPECT_FALSE(session.app().view.postScriptOutput);
    EXPECT_EQ(session.beeps(), 1);
}

} // namespace
} // namespace quanvex
