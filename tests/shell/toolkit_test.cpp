// The toolkit on a scripted platform: dialogs, message boxes, save slots,
// band files and texts, pixel for pixel where the layout is fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/script_host.h"
#include "program_run.h"
#include "screen_text.h"
#include "shell/toolkit.h"

namespace quanvex {
namespace {

// Tests hand their dialog calls to Play as fn and bring results out through captured variables,
// since Play returns nothing, as ASSERT_TRUE requires. Host, platform and toolkit stay alive after
// Play, so a test can still look at the screen, the slots or the clock when fn has ended.
class ToolkitTest : public ::testing::Test {
protected:
    // Plays the script while fn runs; a run that outlives the script ends
    // there. A second of waiting at the end lets the keys be read.
    template <typename Fn>
    void Play(const std::string& scriptText, Fn fn)
    {
        ScriptParseResult parsed = ParseScript(scriptText + "wait 1000\n");
        // A failure here leaves Play alone, before fn runs. The test body that called it goes on.
        ASSERT_TRUE(parsed.ok) << parsed.message;
        host_ = std::make_unique<ScriptHost>(parsed.script, out_);
        platform_ = std::make_unique<Platform>(*host_);
        platform_->MouseInit();
        toolkit_ = std::make_unique<Toolkit>(*platform_);
        toolkit_->StartGraphics();
        // Row 0 of the toolkit's drawing is screen row 25 from here on. That is why pixel checks
        // add 25 to y, and why a fill of rows 0 to 454 reaches the last screen row: 454 + 25 =
        // 479.
        platform_->graphics.SetViewPort(0, 25, 639, 479, true);
        try {
            fn(*toolkit_);
        } catch (const ProgramClosed&) {
            closed_ = true;
        }
    }

    // Each of the three objects below is built from the one before it. Members are destroyed in
    // reverse order, so the toolkit goes first and the host last.
    std::ostringstream out_;
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Toolkit> toolkit_;
    // Play sets this but does not clear it, so after several runs in one test it tells whether at
    // least one was cut short.
    bool closed_ = false;
};

// Prompt and field share 46 characters: a prompt of 20 leaves 26, and this one leaves none.
// Nothing typed is taken, and Enter gives the default.
const std::string LongPrompt(46, 'P');

struct TextCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* script;
    std::string prompt;
    const char* expected;
};

// The parameter interface is added to the fixture, so that a TEST_P body has both GetParam and
// Play.
class AskTextCases : public ToolkitTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(AskTextCases, GivesTheTypedTextOrTheDefault)
{
    const TextCase& c = GetParam();
    // No case expects this text, so a run cut short before the field ended cannot pass.
    std::string result = "(none)";
    Play(c.script, [&](Toolkit& tk) { result = tk.AskText(c.prompt, "DEF"); });
    EXPECT_FALSE(closed_);
    EXPECT_EQ(result, c.expected);
}

// Typed letters come back as capitals. Backspace takes the last one: "abx", backspace, "c" gives
// ABC. The cursor key arrives as a scan code, 72 for up, which is the character H.
INSTANTIATE_TEST_SUITE_P(
    Dialog, AskTextCases,
    ::testing::Values(TextCase{"capitals", "type abc\nkey enter\n", "name: ", "ABC"},
                      TextCase{"backspace", "type abx\nkey backspace\ntype c\nkey enter\n", "name: ", "ABC"},
                      TextCase{"backspaceWhenEmpty", "key backspace\ntype a\nkey enter\n", "name: ", "A"},
                      TextCase{"emptyGivesDefault", "key enter\n", "name: ", "DEF"},
                      TextCase{"rightButtonEnds", "type xy\nhold 300 300 50 right\n", "name: ", "XY"},
                      TextCase{"escapeIgnored", "type a\nkey escape\nkey enter\n", "name: ", "A"},
                      TextCase{"cursorKeyTypesItsScanCode", "key up\nkey enter\n", "name: ", "H"},
                      TextCase{"noRoomForLongPrompt", "type abc\nkey enter\n", LongPrompt, "DEF"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitTest, BothButtonsDoNotEndTheField)
{
    std::string result;
    // The right button alone would end the field, so left goes down first and comes up last: right
    // is never held by itself. The b typed afterwards shows that the field was still open.
    Play("type a\npress left\npress right\nwait 100\nrelease right\nrelease left\ntype b\nkey enter\n",
         [&](Toolkit& tk) { result = tk.AskText("name: ", ""); });
    EXPECT_EQ(result, "AB");
}

TEST_F(ToolkitTest, FieldTakesAtMostWhatFitsAfterThePrompt)
{
    // 20 prompt characters leave room for 26.
    std::string result;
    Play("type " + std::string(30, '7') + "\nkey enter\n",
         [&](Toolkit& tk) { result = tk.AskText("zoom factor [1.4 ]: ", ""); });
    EXPECT_EQ(result, std::string(26, '7'));
}

struct RealCase {
    const char* typed;
    float expected;
};

class AskRealCases : public ToolkitTest, public ::testing::WithParamInterface<RealCase> {};

// Characters outside the real set are dropped as they are typed, so "1e5" becomes "15". Text that
// passes the set but is no number, such as "-" or "1.2.3", gives 0 and not the default 1.4.
TEST_P(AskRealCases, ParsesWhatTheRealSetLetThrough)
{
    float result = -1.0f;
    Play(std::string("type ") + GetParam().typed + "\nkey enter\n",
         [&](Toolkit& tk) { result = tk.AskReal("zoom factor [1.4 ]: ", 1.4f); });
    EXPECT_FLOAT_EQ(result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dialog, AskRealCases,
                         ::testing::Values(RealCase{"1e5", 15.0f}, RealCase{"-", 0.0f},
                                           RealCase{"1.2.3", 0.0f}, RealCase{"2.5", 2.5f}));

TEST_F(ToolkitTest, EnterAtOnceGivesTheDefaultReal)
{
    float result = 0.0f;
    Play("key enter\n", [&](Toolkit& tk) { result = tk.AskReal("Set Angle in [30.0 ]: ", 30.0f); });
    EXPECT_FLOAT_EQ(result, 30.0f);
}

TEST_F(ToolkitTest, IntegerKeepsTheLowSixteenBits)
{
    std::int16_t result = 0;
    Play("type 70000\nkey enter\n", [&](Toolkit& tk) { result = tk.AskInteger("count: ", 5); });
    // 70000 - 65536 = 4464, which fits the 16-bit result.
    EXPECT_EQ(result, 70000 - 65536);
}

TEST_F(ToolkitTest, DialogDrawsItsWindowAndPutsTheScreenBack)
{
    Framebuffer before;
    Framebuffer during;
    Play("type ab\nwait 10\nkey enter\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        // Copied after the fill and before the dialog, so that the comparison below sees only what
        // the dialog left behind.
        before = platform_->screen;
        tk.AskText("name: ", "");
    });
    // After the dialog every pixel is as it was.
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(platform_->screen.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(toolkit_->SlotTaken(DialogSlot));
}

TEST_F(ToolkitTest, DialogWindowAndFieldPixels)
{
    // The dialog is gone by the time Play returns, so its pixels are taken by a shot in the
    // script, between the typing and the Enter.
    const std::string shot = (std::filesystem::temp_directory_path() / "quanvex_dialog_shot.png").string();
    Play("type ab\nwait 10\nshot " + shot + "\nkey enter\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        tk.AskText("name: ", "");
    });
    Framebuffer s = testing::ReadShot(shot);
    std::filesystem::remove(shot);
    // DrawWindow(120, 220, 400, 40, 13): outer line 2 pixels outside, in light magenta.
    EXPECT_EQ(s.Pixel(118, 245 + 25), LightMagenta);
    // The right outer line: 120 + 400 + 2 = 522. The top one below is at 220 - 2 = 218.
    EXPECT_EQ(s.Pixel(522, 245 + 25), LightMagenta);
    EXPECT_EQ(s.Pixel(300, 218 + 25), LightMagenta);
    // The shadow band: black 4 pixels to the right and below.
    EXPECT_EQ(s.Pixel(524, 250 + 25), Black);
    EXPECT_EQ(s.Pixel(300, 264 + 25), Black);
    EXPECT_TRUE(testing::TextShown(s, 130, 237 + 25, LightMagenta, "name: "));
    // The field: the two typed characters in light cyan from x = 146 + 8 * 6.
    EXPECT_TRUE(testing::TextShown(s, 194, 237 + 25, LightCyan, "AB"));
}

TEST_F(ToolkitTest, MessageWaitLeavesItsKeyForTheNextField)
{
    std::string typed;
    // The one q does both jobs: it closes the box and is then the first character of the field.
    // Enter only ends the field.
    Play("type q\nkey enter\n", [&](Toolkit& tk) {
        tk.ShowMessageWait("hello");
        typed = tk.AskText("name: ", "");
    });
    EXPECT_EQ(typed, "Q");
}

// A click wait reads no keys: they stay for the next input field, as the key
// that closed a message box does, and that key closes no other box. Escape
// ends a wait that takes it, with the keys after it; the program's own
// notices take the key that closes them.
TEST_F(ToolkitTest, KeysTypedDuringClickWaitsAndBoxesReachTheNextField)
{
    struct Case {
        const char* name;
        std::string script;
        std::function<void(Toolkit&)> before;   // what runs before the field opens
        std::string typed;
    };
    const std::vector<Case> cases = {
        {"click wait", "type 5\nclick 300 300\nkey enter\n", [](Toolkit& tk) { tk.WaitForClick(); }, "5"},
        {"click or Escape", "type 5\nclick 300 300\nkey enter\n",
         [](Toolkit& tk) { tk.WaitForClickOrEscape(); }, "5"},
        {"the keys before Escape stay", "type 5\nkey escape\nwait 100\ntype 7\nkey enter\n",
         [](Toolkit& tk) { EXPECT_TRUE(tk.WaitForClickOrEscape().escaped); }, "57"},
        {"an extended key's scan code is no Escape", "key up\nclick 300 300\nkey enter\n",
         [](Toolkit& tk) { EXPECT_FALSE(tk.WaitForClickOrEscape().escaped); }, "H"},
        {"message, then a click wait", "type 5\nwait 900\ntype 6\nclick 300 300\nkey enter\n",
         [](Toolkit& tk) {
             tk.ShowMessageWait("hello");
             tk.WaitForClick();
         },
         "56"},
        // Had the second box closed on the first's key, 6 would close nothing.
        {"two messages", "type 5\nwait 2000\ntype 6\nclick 300 300\nkey enter\n",
         [](Toolkit& tk) {
             tk.ShowMessageWait("first");
             tk.ShowMessageWait("second");
             tk.WaitForClick();
         },
         "56"},
        {"a notice takes its key", "key enter\nwait 900\ntype 6\nkey enter\n",
         [](Toolkit& tk) { tk.ShowLongMessageWait("problem"); }, "6"},
        {"a long notice takes its key", "key enter\nwait 900\ntype 6\nkey enter\n",
         [](Toolkit& tk) { tk.ShowLongMessageWait(std::string(120, 'x')); }, "6"},
    };
    // Play builds a new host and toolkit for each case, so keys left over from one case cannot
    // reach the next.
    for (const Case& c : cases) {
        std::string typed;
        Play(c.script, [&](Toolkit& tk) {
            c.before(tk);
            // With this default, a field that got no keys gives "DEF", which no case expects.
            typed = tk.AskText("name: ", "DEF");
        });
        EXPECT_EQ(typed, c.typed) << c.name;
    }
}

TEST_F(ToolkitTest, ShowDoneTakesOneSecondAndRestores)
{
    Play("wait 1\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        std::int64_t start = host_->now_ms();
        tk.ShowDone();
        EXPECT_GE(host_->now_ms() - start, 1000);
    });
    // Column 118 is where a dialog's outer line would run. It has the background's colour again.
    EXPECT_EQ(platform_->screen.Pixel(118, 320 + 25), DarkGray);
    EXPECT_FALSE(toolkit_->SlotTaken(DialogSlot));
}

TEST_F(ToolkitTest, SavingIntoATakenSlotWarnsThenSaves)
{
    const std::string shot = (std::filesystem::temp_directory_path() / "quanvex_not_nil_shot.png").string();
    // The shot catches the warning while it is open, and the click then closes it so that the
    // second save can go on.
    Play("wait 10\nshot " + shot + "\nclick 300 300\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        tk.SaveBackground(10, 10, 20, 20, MenuSlot);
        tk.FillBox(10, 10, 20, 20, Red);
        // The slot still holds the plain background from the first save. This save takes the red
        // box, so the restore over the blue one must bring back red.
        tk.SaveBackground(10, 10, 20, 20, MenuSlot);
        tk.FillBox(10, 10, 20, 20, Blue);
        tk.RestoreBackground(10, 10, MenuSlot);
    });
    EXPECT_FALSE(closed_);
    Framebuffer s = testing::ReadShot(shot);
    std::filesystem::remove(shot);
    const std::string warning = "not nil";
    // The offset counts from the left edge given, so 120 is added back.
    EXPECT_TRUE(testing::TextShown(s, 120 + Toolkit::CentringOffset(120, 520, warning.size()) + 1, 315 + 25,
                                   LightCyan, warning));
    // The newer image is the one put back.
    EXPECT_EQ(platform_->screen.Pixel(15, 15 + 25), Red);
    EXPECT_FALSE(toolkit_->SlotTaken(MenuSlot));
}

TEST_F(ToolkitTest, SecondSaveIntoTheDialogSlotDoesNotRecurse)
{
    // The script has no key or click, so a warning that waited for one would run it out and set
    // closed_.
    Play("wait 10\n", [&](Toolkit& tk) {
        tk.ShowMessage("first");
        tk.ShowMessage("second");
        tk.CloseMessage();
    });
    EXPECT_FALSE(closed_);
    EXPECT_FALSE(toolkit_->SlotTaken(DialogSlot));
}

// Both halves are needed: rounding up would give 75 for the second, and cutting off 75 for the
// first.
TEST_F(ToolkitTest, CentredTextRoundsHalvesToEven)
{
    // 61 characters between 0 and 639: (639 - 488) / 2 = 75.5 gives 76.
    EXPECT_EQ(Toolkit::CentringOffset(0, 639, 61), 76);
    EXPECT_EQ(Toolkit::CentringOffset(0, 637, 61), 74);   // 74.5 gives 74
}

TEST_F(ToolkitTest, ButtonPixels)
{
    Play("wait 1\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        tk.DrawButton(25, 25, 30, 30, 1, LightGray, DarkGray);
    });
    const Framebuffer& s = platform_->screen;
    const int dy = 25;
    EXPECT_EQ(s.Pixel(25, 40 + dy), LightGray);   // frame
    // The frame's right side is at 25 + 30 = 55, and the shadow reaches 3 pixels beyond it.
    EXPECT_EQ(s.Pixel(55, 40 + dy), LightGray);
    EXPECT_EQ(s.Pixel(54, 40 + dy), Black);       // inner dark edge on the right
    EXPECT_EQ(s.Pixel(40, 54 + dy), Black);       // and along the bottom
    EXPECT_EQ(s.Pixel(40, 40 + dy), DarkGray);    // fill
    EXPECT_EQ(s.Pixel(58, 40 + dy), Black);       // shadow
    EXPECT_EQ(s.Pixel(59, 40 + dy), DarkGray);
}

TEST_F(ToolkitTest, TimeStamp)
{
    std::string stamp;
    Play("clock 1996-12-25 14:07\nwait 1\n", [&](Toolkit& tk) {
        // No click comes. The wait lets the script set the clock and ends when the script does,
        // and the stamp is read afterwards.
        tk.WaitForClick();
    });
    stamp = toolkit_->TimeStampText();
    EXPECT_EQ(stamp, "(14:07/25.12.1996)");
    Play("clock 1996-07-03 09:05\nwait 1\n", [&](Toolkit& tk) { tk.WaitForClick(); });
    // Hours and minutes are padded to two digits, day and month are not.
    EXPECT_EQ(toolkit_->TimeStampText(), "(09:05/3.7.1996)");
}

TEST_F(ToolkitTest, BeepIsFiveKilohertzForTenMilliseconds)
{
    Play("wait 1\n", [&](Toolkit& tk) {
        std::int64_t start = host_->now_ms();
        tk.Beep();
        EXPECT_EQ(host_->now_ms() - start, 10);
    });
    // The whole output is compared, so the host may write nothing else during the run.
    EXPECT_EQ(out_.str(), "beep\n");
}

TEST_F(ToolkitTest, BandFilesRoundTripTheWorkingArea)
{
    auto directory = std::filesystem::temp_directory_path() / "quanvex_toolkit_bands";
    std::filesystem::create_directories(directory);
    auto previous = std::filesystem::current_path();
    // The band files are named without a folder, so they land in the working directory, which is
    // put back as soon as Play returns.
    std::filesystem::current_path(directory);
    Framebuffer before;
    Play("wait 1\n", [&](Toolkit& tk) {
        // Colours differ by 7 from column to column and by 3 from row to row, modulo 16, so a band
        // put back one pixel off would show.
        for (int y = 0; y < 455; ++y)
            for (int x = 0; x < 640; ++x)
                tk.graphics().PutPixel(x, y, (x * 7 + y * 3) % 16);
        before = platform_->screen;
        ASSERT_TRUE(tk.SaveScreenToFiles("v"));
        EXPECT_EQ(platform_->temporaryFiles().size(), 3u);
        tk.FillBackground(0, 0, 639, 454);
        ASSERT_TRUE(tk.LoadScreenFromFiles("v"));
        tk.DeleteScreenFiles("v");
    });
    std::filesystem::current_path(previous);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(platform_->screen.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(std::filesystem::exists(directory / "v_1"));
    EXPECT_FALSE(std::filesystem::exists(directory / "v_3"));
    // Deleting the files also takes them off the platform's list, which held three after the save.
    EXPECT_TRUE(platform_->temporaryFiles().empty());
    std::filesystem::remove_all(directory);
}

TEST_F(ToolkitTest, UnwritableBandsComeBackFromMemory)
{
    Framebuffer before;
    Play("wait 1\n", [&](Toolkit& tk) {
        tk.FillBackground(0, 0, 639, 454);
        tk.FillBox(100, 100, 200, 200, Red);
        before = platform_->screen;
        // The save reports that no file was written, yet the load under the same name must still
        // bring the red box back over the cleared screen.
        EXPECT_FALSE(tk.SaveScreenToFiles("/nonexistent/directory/v"));
        tk.FillBackground(0, 0, 639, 454);
        tk.LoadScreenFromFiles("/nonexistent/directory/v");
        tk.DeleteScreenFiles("/nonexistent/directory/v");
    });
    EXPECT_EQ(platform_->screen.Pixel(150, 150 + 25), Red);
}

} // namespace
} // namespace quanvex
