/*
 * Tests the script language and the host that plays it to a program. ParseScript turns text into
 * commands or into one message naming the bad line; ScriptHost then feeds those commands to a
 * Platform as the program polls its mouse and keyboard. Time is virtual: it moves on by one
 * millisecond a poll and by whatever the program delays, so the tests can state exact times. When
 * a poll finds the script used up, ProgramClosed is thrown, which is how a scripted run ends. The
 * last tests run the layer demo this way and examine the PNG pictures it leaves.
 */
#include "platform/script_host.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/layer_demo.h"

namespace quanvex {
namespace {

using Kind = ScriptCommand::Kind;

// For scripts meant to be valid. A parse error is recorded as a test failure with its message, but
// the caller carries on with whatever script came back.
Script Parse(const std::string& text)
{
    ScriptParseResult result = ParseScript(text);
    EXPECT_TRUE(result.ok) << result.message;
    return result.script;
}

TEST(ScriptParser, ReadsEveryCommand)
{
    Script script = Parse(
        "# a comment\n"
        "\n"
        "move 0 479\n"
        "press middle\n"
        "release right\n"
        "click 639 0\n"
        "click 5 6 right\n"
        "hold 7 8 250\n"
        "hold 7 8 0 right\n"
        "type Hello, world \n"
        "key enter\n"
        "key f10\n"
        "key up\n"
        "key x\n"
        "key  \n"
        "wait 400\n"
        "shot pictures/one.png\n"
        "clock 1996-12-25 14:07\r\n"
        "   # indented comment\n"
        "  move 1 2\n");
    // Twenty lines, less two comments and one blank line, leave 17 commands.
    ASSERT_EQ(script.commands.size(), 17u);
    const std::vector<ScriptCommand>& c = script.commands;
    EXPECT_EQ(c[0].kind, Kind::Move);
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[0].y, 479);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Press);
    EXPECT_EQ(c[1].button, MiddleButton);
    EXPECT_EQ(c[2].kind, Kind::Release);
    EXPECT_EQ(c[2].button, RightButton);
    EXPECT_EQ(c[3].kind, Kind::Click);
    // Without a button word, click and hold use the left button.
    EXPECT_EQ(c[3].button, LeftButton);
    EXPECT_EQ(c[3].x, 639);
    EXPECT_EQ(c[4].button, RightButton);
    EXPECT_EQ(c[5].kind, Kind::Hold);
    EXPECT_EQ(c[5].duration_ms, 250);
    EXPECT_EQ(c[5].button, LeftButton);
    EXPECT_EQ(c[6].button, RightButton);
    EXPECT_EQ(c[7].kind, Kind::Type);
    // The rest of the line after one blank, every character.
    EXPECT_EQ(c[7].keys, (std::vector<int>{'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', ' '}));
    EXPECT_EQ(c[8].keys, std::vector<int>{13});
    // A key without a character is two codes, 0 and then its key code. The function keys count up
    // from 59 for F1, so F10 is 59 + 9 = 68.
    EXPECT_EQ(c[9].keys, (std::vector<int>{0, 68}));
    EXPECT_EQ(c[10].keys, (std::vector<int>{0, 72}));
    EXPECT_EQ(c[11].keys, std::vector<int>{'x'});
    // The first blank ends the word "key" and the second is the key itself, so trailing blanks
    // must not be trimmed from a line.
    EXPECT_EQ(c[12].keys, std::vector<int>{' '});
    EXPECT_EQ(c[13].kind, Kind::Wait);
    EXPECT_EQ(c[13].duration_ms, 400);
    EXPECT_EQ(c[14].kind, Kind::Shot);
    EXPECT_EQ(c[14].file, "pictures/one.png");
    EXPECT_EQ(c[15].kind, Kind::Clock);
    EXPECT_EQ(c[15].clock.year, 1996);
    EXPECT_EQ(c[15].clock.month, 12);
    EXPECT_EQ(c[15].clock.day, 25);
    EXPECT_EQ(c[15].clock.hour, 14);
    // This line ended in "\r\n"; a plain 7 shows that the carriage return is not taken as part of
    // the time.
    EXPECT_EQ(c[15].clock.minute, 7);
    EXPECT_EQ(c[16].line, 20);
}

TEST(ScriptParser, KeyNamesGiveTheirCodes)
{
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"enter", {13}}, {"backspace", {8}}, {"escape", {27}}, {"tab", {9}},
        {"up", {0, 72}}, {"down", {0, 80}},  {"left", {0, 75}}, {"right", {0, 77}},
        {"f1", {0, 59}}, {"f5", {0, 63}},    {"A", {'A'}},      {"7", {'7'}},
    };
    for (const auto& [name, codes] : cases) {
        Script script = Parse(std::string("key ") + name + "\n");
        ASSERT_EQ(script.commands.size(), 1u) << name;
        EXPECT_EQ(script.commands[0].keys, codes) << name;
    }
}

// An entry may give only the beginning of its message. Command and key names are matched with
// their case, and numbers too large to hold are refused like any other bad number.
TEST(ScriptParser, MalformedLinesNameTheirLineAndProblem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"jump 1 2", "line 2: unknown command \"jump\""},
        {"move 1", "line 2: too few arguments"},
        {"move 1 2 3", "line 2: too many arguments"},
        {"move 640 0", "line 2: X must be a number from 0 to 639"},
        {"move 0 480", "line 2: Y must be a number from 0 to 479"},
        {"move -1 0", "line 2: X must be"},
        {"move a 0", "line 2: X must be"},
        {"press", "line 2: too few arguments"},
        {"press both", "line 2: button must be left, right or middle"},
        {"click 1 2 middle", "line 2: button must be left or right"},
        {"hold 1 2", "line 2: too few arguments"},
        {"hold 1 2 soon", "line 2: MS must be a whole number"},
        {"wait -5", "line 2: MS must be a whole number"},
        {"wait 99999999999", "line 2: MS must be a whole number"},
        {"type", "line 2: type needs a text"},
        {"key", "line 2: key needs a key name"},
        {"key f11", "line 2: unknown key \"f11\""},
        {"key Enter", "line 2: unknown key \"Enter\""},
        {"shot", "line 2: shot needs a file name"},
        {"clock 1996-12-25", "line 2: too few arguments"},
        {"clock 96-12-25 14:07", "line 2: clock needs a date and time"},
        {"clock 1996-02-30 14:07", "line 2: no such date"},
        {"clock 1996-12-25 24:00", "line 2: no such time"},
        {"MOVE 1 2", "line 2: unknown command \"MOVE\""},
    };
    for (const auto& [line, message] : cases) {
        // The bad line sits between two good ones, so the reported line must be 2 and not simply
        // the first or the last.
        ScriptParseResult result = ParseScript(std::string("move 1 1\n") + line + "\nmove 2 2\n");
        EXPECT_FALSE(result.ok) << line;
        EXPECT_EQ(result.line, 2) << line;
        // rfind with position 0 looks only at the start of the string, which makes this a prefix
        // test.
        EXPECT_EQ(result.message.rfind(message, 0), 0u) << line << " gave " << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        // Parsing is all or nothing: the valid "move 1 1" before the error is not handed out
        // either.
        EXPECT_TRUE(result.script.commands.empty());
    }
}

// A run of the host with the platform, as the program would poll it.
class ScriptRun : public ::testing::Test {
protected:
    // Call it once at the start of a test. The host has to exist before the platform that is built
    // on it, and the mouse is initialised before the first poll. None of this uses up a command or
    // moves the clock.
    void Start(const std::string& text)
    {
        host = std::make_unique<ScriptHost>(Parse(text), out);
        platform = std::make_unique<Platform>(*host);
        platform->MouseInit();
    }
    MouseDriver& mouse() { return platform->mouse; }

    // Members are destroyed in reverse order, so the platform goes before the host it uses, and
    // the host before the stream it prints to. Keep this order.
    std::ostringstream out;
    std::unique_ptr<ScriptHost> host;
    std::unique_ptr<Platform> platform;
};

TEST_F(ScriptRun, EachPollAppliesOneCommandAndAdvancesTimeOneMillisecond)
{
    Start("move 10 20\nmove 30 40\n");
    MouseState first = mouse().GetMouseState();
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.y, 20);
    EXPECT_EQ(host->now_ms(), 1);
    MouseState second = mouse().GetMouseState();
    EXPECT_EQ(second.x, 30);
    EXPECT_EQ(host->now_ms(), 2);
    // Used up: the next poll ends the program.
    EXPECT_THROW(mouse().GetMouseState(), ProgramClosed);
}

TEST_F(ScriptRun, DelaysTakeVirtualTimeOnly)
{
    Start("move 1 1\n");
    // Delay moves the clock but is no poll, so the single move stays unused and the run does not
    // end. From 2000-01-01 00:00, 86,400,000 ms lead to day 2.
    platform->Delay(86'400'000);   // a whole day, at once
    EXPECT_EQ(host->now_ms(), 86'400'000);
    EXPECT_EQ(platform->GetTime().day, 2);
}

// The release waits for a call that reports the buttons, such as GetButtonPress. KeyPressed and
// ButtonDown do not count as seeing it, so a program busy with the keyboard cannot miss a click.
TEST_F(ScriptRun, ClickReleasesOnceTheProgramHasSeenTheButtonHeld)
{
    Start("click 100 200\nmove 5 5\n");
    // A poll of the keyboard applies the click but does not see the button.
    EXPECT_FALSE(platform->KeyPressed());
    EXPECT_TRUE(mouse().ButtonDown(LeftButton));
    EXPECT_FALSE(platform->KeyPressed());
    EXPECT_TRUE(mouse().ButtonDown(LeftButton));   // still held: nobody has looked
    ButtonPress press = mouse().GetButtonPress(LeftButton);
    EXPECT_EQ(press.buttons, 1);
    EXPECT_EQ(press.count, 1);
    EXPECT_EQ(press.x, 100);
    EXPECT_EQ(press.y, 200);
    // The next poll releases it, and only the one after moves on.
    EXPECT_EQ(mouse().GetButtonPress(LeftButton).buttons, 0);
    EXPECT_EQ(mouse().GetMouseState().x, 5);
}

// Three polls in all: one presses, one releases, and only the third finds the script used up. A
// click at the end of a script is therefore still completed.
TEST_F(ScriptRun, ClickWithTheRightButton)
{
    Start("click 1 2 right\n");
    ButtonPress press = mouse().GetButtonPress(RightButton);
    EXPECT_EQ(press.buttons, 2);
    EXPECT_EQ(press.count, 1);
    EXPECT_EQ(mouse().GetMouseState().buttons, 0);
    EXPECT_THROW(mouse().GetMouseState(), ProgramClosed);
}

// Unlike a click, a hold ends by time and not by being seen: pressed at 1 ms for 400 ms, it is due
// at 401 ms. The release takes a poll of its own, and the move follows in the next one.
TEST_F(ScriptRun, HoldReleasesAfterItsTimeHasPassed)
{
    Start("hold 50 60 400\nmove 0 0\n");
    EXPECT_EQ(mouse().GetMouseState().buttons, 1);   // pressed at 1 ms
    platform->Delay(398);                             // 399 ms
    EXPECT_EQ(mouse().GetMouseState().buttons, 1);   // 400 ms: not yet after 400 ms
    EXPECT_EQ(mouse().GetMouseState().buttons, 0);   // 401 ms: released
    EXPECT_EQ(mouse().GetMouseState().x, 0);
}

TEST_F(ScriptRun, WaitLetsTimePassBeforeTheNextCommand)
{
    Start("move 1 1\nwait 100\nmove 2 2\n");
    EXPECT_EQ(mouse().GetMouseState().x, 1);   // at 1 ms; the wait runs to 101 ms
    // The wait began in the same poll as the move, so it ends at 1 + 100 = 101 ms. This delay
    // leads to 98 ms, and the three polls below fall on 99, 100 and 101.
    platform->Delay(97);
    EXPECT_EQ(mouse().GetMouseState().x, 1);   // 99 ms
    EXPECT_EQ(mouse().GetMouseState().x, 1);   // 100 ms
    EXPECT_EQ(mouse().GetMouseState().x, 2);   // 101 ms: the wait is over
}

// The range set by the program wins over the script: X 0 is raised to 40 and Y 479 lowered to 400.
TEST_F(ScriptRun, MoveIsHeldInsideTheMouseRange)
{
    Start("move 0 479\n");
    mouse().SetMouseXRange(40, 600);
    mouse().SetMouseYRange(25, 400);
    MouseState state = mouse().GetMouseState();
    EXPECT_EQ(state.x, 40);
    EXPECT_EQ(state.y, 400);
}

// A press stays down until the script releases it; being seen does not end it as it would a click.
TEST_F(ScriptRun, PressAndReleaseAreSeparatePolls)
{
    Start("press left\nrelease left\n");
    EXPECT_EQ(mouse().GetButtonPress(LeftButton).buttons, 1);
    EXPECT_EQ(mouse().GetButtonPress(LeftButton).buttons, 0);
}

// One type command brings all its keys at once, and they are read in order. An extended key takes
// two reads, 0 and then 75. With no keys and no commands left, ReadKey ends the program instead of
// waiting forever.
TEST_F(ScriptRun, TypedKeysAndNamedKeysReachTheKeyboard)
{
    Start("type ab\nkey left\n");
    EXPECT_TRUE(platform->KeyPressed());
    EXPECT_EQ(platform->ReadKey(), 'a');
    EXPECT_EQ(platform->ReadKey(), 'b');
    EXPECT_EQ(platform->ReadKey(), 0);   // this poll brings the extended key
    EXPECT_EQ(platform->ReadKey(), 75);
    EXPECT_THROW(platform->ReadKey(), ProgramClosed);
}

TEST_F(ScriptRun, TheClockStartsAtTheTurnOfTheCenturyAndCanBeSet)
{
    Start("move 1 1\nclock 1996-07-03 09:05\nmove 2 2\n");
    DateTime start = platform->GetTime();
    EXPECT_EQ(start.year, 2000);
    EXPECT_EQ(start.month, 1);
    EXPECT_EQ(start.day, 1);
    EXPECT_EQ(start.hour, 0);
    EXPECT_EQ(start.minute, 0);
    mouse().GetMouseState();   // the move, and the clock setting after it
    // The clock runs on from the time that was set, whose seconds start at 0: 09:05:00 and 61 s
    // give 09:06:01.
    platform->Delay(61'000);
    DateTime later = platform->GetTime();
    EXPECT_EQ(later.year, 1996);
    EXPECT_EQ(later.month, 7);
    EXPECT_EQ(later.day, 3);
    EXPECT_EQ(later.hour, 9);
    EXPECT_EQ(later.minute, 6);
    EXPECT_EQ(later.second, 1);
}

// A clock command ahead of all others takes effect without a poll, so a program that asks for the
// time before reading any input already gets the scripted date.
TEST_F(ScriptRun, AClockAtTheTopHoldsBeforeTheFirstPoll)
{
    Start("# set up\nclock 1999-12-31 23:59\nmove 1 1\n");
    EXPECT_EQ(platform->GetTime().year, 1999);
    platform->Delay(60'000);
    DateTime next = platform->GetTime();
    EXPECT_EQ(next.year, 2000);
    EXPECT_EQ(next.month, 1);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(next.hour, 0);
}

// The line comes from Sound alone; its pitch, the delay and NoSound add nothing to the output.
TEST_F(ScriptRun, EveryBeepPrintsALine)
{
    Start("move 1 1\n");
    for (int i = 0; i < 2; ++i) {
        platform->Sound(5000);
        platform->Delay(10);
        platform->NoSound();
    }
    EXPECT_EQ(out.str(), "beep\nbeep\n");
}

TEST_F(ScriptRun, AnEmptyScriptEndsAtTheFirstPoll)
{
    Start("# nothing\n");
    EXPECT_THROW(platform->KeyPressed(), ProgramClosed);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
    // The rows are packed without gaps, three bytes a pixel: in a picture 640 wide, (100, 50)
    // starts at (50 * 640 + 100) * 3 = 96300. The point must lie inside the picture, as nothing is
    // checked here.
    Rgb At(int x, int y) const
    {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// False when the file cannot be opened or decoded. The picture may then be partly filled and must
// not be used.
bool ReadPng(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool SameColour(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(ScriptedDemo, ShotsShowTheProgramsPictureWithoutTheCursor)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's pictures.
    fs::path directory = fs::temp_directory_path() / ("quanvex_scripted_demo_test_" + std::to_string(getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    std::string before = (directory / "before.png").string();
    std::string after = (directory / "after.png").string();

    std::ostringstream out;
    // The waits hold back the key and the second shot, which gives the demo time to answer the
    // click and the key before its picture is taken.
    ScriptHost host(Parse("move 300 200\nshot " + before + "\nclick 100 50\nwait 20\ntype r\nwait 5\nshot " + after + "\n"),
                    out);
    Platform platform(host);
    // The demo runs until a poll throws, so ProgramClosed is the normal end here, reached after
    // both shots.
    EXPECT_THROW(RunLayerDemo(platform), ProgramClosed);
    EXPECT_EQ(host.failedShots(), 0);

    Picture first, second;
    ASSERT_TRUE(ReadPng(before, first));
    ASSERT_TRUE(ReadPng(after, second));
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    const Rgb blue = StandardPalette[Blue];
    const Rgb yellow = StandardPalette[Yellow];
    const Rgb lightRed = StandardPalette[LightRed];
    // The cursor was shown at (300, 200) and at (100, 50): never in the pictures.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_TRUE(SameColour(first.At(x, y), x < 100 && y < 100 ? StandardPalette[Green] : blue))
                << x << "," << y;
    // The click leaves a yellow mark of 10 x 10 pixels with its top left corner at the pointer,
    // columns 100 to 109 and rows 50 to 59. The points just outside keep the colours of the first
    // picture.
    EXPECT_TRUE(SameColour(second.At(100, 50), yellow));
    EXPECT_TRUE(SameColour(second.At(109, 59), yellow));
    EXPECT_TRUE(SameColour(second.At(110, 59), blue));
    EXPECT_TRUE(SameColour(second.At(100, 49), blue));
    EXPECT_TRUE(SameColour(second.At(99, 50), StandardPalette[Green]));
    // The light red comes from the key r; it reaches column 620 but not 599.
    EXPECT_TRUE(SameColour(second.At(620, 20), lightRed));
    EXPECT_TRUE(SameColour(second.At(599, 20), blue));
    fs::remove_all(directory);
}

// A failed shot does not stop the run: the script still plays to its end, and the failure shows
// only in the count.
TEST(ScriptedDemo, AShotThatCannotBeWrittenIsCounted)
{
    std::ostringstream out;
    ScriptHost host(Parse("shot /nonexistent-directory/x.png\n"), out);
    Platform platform(host);
    EXPECT_THROW(RunLayerDemo(platform), ProgramClosed);
    EXPECT_EQ(host.failedShots(), 1);
}


} // namespace
} // namespace quanvex
