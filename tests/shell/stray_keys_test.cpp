// Keys typed where nothing takes them, played headless through the whole
// program. Keys typed in the crystal editor never act later on the menu or
// the main screen. Keys typed while a click is awaited, and the key that
// closes a message box, are left for the next input field, wherever that
// opens, and no screen in between takes them. The program's own notices
// (problems, warnings) take the key that closes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "screen_text.h"

namespace quanvex {
namespace {

using testing::ProgramRun;
using testing::SameScreen;
using testing::TextShown;

constexpr int Top = 25;   // the drawing window starts at screen row 25

std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 900\n";
}

// The menu bar's "Options" and the options menu's entries.
const std::string OpenOptions = Click(340, 462);
const std::string Perspective = Click(340, 365);
const std::string Editor = Click(340, 410);
const std::string CloseOptions = Click(340, 440);
// The main screen's "Set Angle " strip.
const std::string SetAngle = Click(12, 100);
// The crystal editor: a cell of the colour column and its "Okay".
const std::string ColourCell = Click(480, 145);
const std::string EditorOkay = Click(460, 107);
const std::string PickColourOne = Click(630, 100);

// Keys the main screen and the menus would act on: stereo, the render mode,
// the labels, perspective, zoom, a turn, and Escape, which closes a menu.
const std::string MainScreenKeys =
    "key escape\ntype s\ntype m\ntype l\ntype p\ntype +\nkey up\nkey escape\nwait 100\n";

// The field of a dialog starts 8 pixels a prompt character after x = 146.
int FieldX(const std::string& prompt)
{
    return 146 + 8 * static_cast<int>(prompt.size());
}

// An empty field is not drawn: nothing light cyan stands where it would be.
bool FieldEmpty(const Framebuffer& screen, const std::string& prompt)
{
    for (int y = 237 + Top; y < 245 + Top; ++y)
        for (int x = FieldX(prompt); x <= 516; ++x)
            if (screen.Pixel(x, y) == LightCyan)
                return false;
    return true;
}

TEST(StrayKeys, KeysTypedInTheEditorActNowhereAfterIt)
{
    struct Case {
        const char* where;
        std::string keysInTable;   // while the editor waits for a click
        std::string keysInPick;    // while the colour strip waits for a pick
    };
    const std::vector<Case> cases = {
        {"nowhere", "", ""},
        {"table", MainScreenKeys, ""},
        {"colour pick", "", MainScreenKeys},
    };
    std::vector<Framebuffer> shots;
    std::vector<std::string> written;
    for (const Case& c : cases) {
        ProgramRun run;
        run.WriteFile("SHAPE/CUBE.IND", testing::CubeDescription);
        const std::string script = "click 60 98\nwait 900\n" + OpenOptions + Editor + c.keysInTable +
                                   ColourCell + c.keysInPick + PickColourOne + EditorOkay + CloseOptions +
                                   "shot after.png\n";
        EXPECT_EQ(run.Play(script), 0) << c.where;
        shots.push_back(run.Shot("after.png"));
        written.push_back(run.ReadFile("SHAPE/CUBE.IND"));
    }
    for (std::size_t i = 1; i < cases.size(); ++i) {
        EXPECT_TRUE(SameScreen(shots[0], shots[i])) << cases[i].where;
        EXPECT_EQ(written[0], written[i]) << cases[i].where;
    }
    // The pick itself was taken: the first face now has colour 1.
    EXPECT_NE(written[0].find("  1   0   0  1.00   1\r\n"), std::string::npos) << written[0];
}

// With no description open the editor entry says "No *.ind file open !" and
// the options menu stays open; its perspective entry then asks for a factor.
TEST(StrayKeys, TheKeyThatClosesAMessageIsReadByTheNextInputField)
{
    const std::string perspectivePrompt = "perspective factor (3.0 ): ";
    const std::string anglePrompt = "Set Angle in [30.0 \xF8]: ";
    struct Case {
        const char* name;
        std::string steps;    // from the main screen, up to the dialog
        std::string prompt;   // the dialog's
        std::string field;    // what it holds at once; empty: nothing
    };
    const std::vector<Case> cases = {
        {"closed by a key", OpenOptions + Editor + "type 5\nwait 900\n" + Perspective, perspectivePrompt, "5"},
        {"closed by a click, a key typed in the menu", OpenOptions + Editor + Click(340, 380) +
             "type 5\nwait 900\n" + Perspective, perspectivePrompt, "5"},
        {"a key typed in the menu after the closing one",
         OpenOptions + Editor + "type 5\nwait 900\ntype 6\nwait 900\n" + Perspective, perspectivePrompt, "56"},
        // The key kept from the first box does not close the second.
        {"two boxes, each closed by its own key",
         OpenOptions + Editor + "type 5\nwait 900\n" + Editor + "wait 2000\ntype 6\nwait 900\n" + Perspective,
         perspectivePrompt, "56"},
        // "-" zooms out on the main screen, which must leave it to the field.
        {"through the main screen", OpenOptions + Editor + "type -\nwait 900\n" + CloseOptions + SetAngle,
         anglePrompt, "-"},
    };
    for (const Case& c : cases) {
        ProgramRun run;   // no crystal: the chooser is empty and a click closes it
        EXPECT_EQ(run.Play("click 300 300\nwait 900\n" + c.steps + "shot dialog.png\n"), 0) << c.name;
        const Framebuffer dialog = run.Shot("dialog.png");
        ASSERT_TRUE(TextShown(dialog, 130, 237 + Top, LightMagenta, c.prompt)) << c.name;
        if (c.field.empty())
            EXPECT_TRUE(FieldEmpty(dialog, c.prompt)) << c.name;
        else
            EXPECT_TRUE(TextShown(dialog, FieldX(c.prompt), 237 + Top, LightCyan, c.field)) << c.name;
    }
}

// Opening a crystal that does not close shows a warning; the Enter that
// closes it must not end the perspective dialog opened later.
TEST(StrayKeys, TheKeyThatClosesAWarningEndsNoLaterDialog)
{
    const std::string prompt = "perspective factor (3.0 ): ";
    ProgramRun run;
    run.WriteFile("SHAPE/OPEN.IND", "1 1 1 90 90 90\r\n3\r\n1 0 0 1 1\r\n0 1 0 1 2\r\n0 0 1 1 3\r\n");
    EXPECT_EQ(run.Play("click 60 98\nwait 900\nkey enter\nwait 900\n" + OpenOptions + Perspective +
                       "shot dialog.png\n"),
              0);
    const Framebuffer dialog = run.Shot("dialog.png");
    EXPECT_TRUE(TextShown(dialog, 130, 237 + Top, LightMagenta, prompt));
    EXPECT_TRUE(FieldEmpty(dialog, prompt));
}

} // namespace
} // namespace quanvex
