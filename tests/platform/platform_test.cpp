/*
 * Runs Platform against a NullHost, whose counters show what reached the host. Pushed keys wait in
 * a queue; ReadKey takes from it and polls the host only while it is empty, so a host may push
 * keys from within Poll, and one that closes ends the wait with ProgramClosed. The mouse queries
 * poll the same host through the pump. The last test works on real files and moves the working
 * directory of the whole process while it runs.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/null_host.h"

namespace quanvex {
namespace {

TEST(Keyboard, KeysArriveInOrderWithExtendedKeysAsZeroThenScanCode)
{
    NullHost host;
    Platform platform(host);
    EXPECT_FALSE(platform.KeyPressed());
    platform.PushKey('a');
    // One push, two reads: 0 first, then the scan code. The three pushes here therefore take four
    // reads to empty the queue.
    platform.PushExtendedKey(Key::ScanUp);
    platform.PushKey(Key::Enter);
    EXPECT_TRUE(platform.KeyPressed());
    EXPECT_EQ(platform.ReadKey(), 'a');
    EXPECT_EQ(platform.ReadKey(), 0);
    EXPECT_TRUE(platform.KeyPressed());   // the scan code is still waiting
    EXPECT_EQ(platform.ReadKey(), Key::ScanUp);
    EXPECT_EQ(platform.ReadKey(), 13);
    EXPECT_FALSE(platform.KeyPressed());
}

TEST(Keyboard, KeyPressedAndReadKeyPollTheHost)
{
    NullHost host;
    Platform platform(host);
    platform.KeyPressed();
    EXPECT_EQ(host.polls(), 1);
    platform.PushKey('x');
    platform.ReadKey();   // a key already waiting needs no poll
    EXPECT_EQ(host.polls(), 1);
}

TEST(Keyboard, ReadKeyWaitsUntilTheHostDeliversAKey)
{
    // A host that delivers a key on its third poll.
    struct SlowKeyboard : NullHost {
        void Poll(Platform& platform) override
        {
            // The base class counts the poll, so it has to run first for polls() to include the
            // current one. The count equals 3 in one call only, so a single key is pushed.
            NullHost::Poll(platform);
            if (polls() == 3)
                platform.PushKey('q');
        }
    } host;
    Platform platform(host);
    EXPECT_EQ(platform.ReadKey(), 'q');
    // Polls one and two leave the queue empty; the third brings 'q', which is returned without a
    // fourth.
    EXPECT_EQ(host.polls(), 3);
}

TEST(Keyboard, ReadKeyWithoutKeysEndsWhenTheHostCloses)
{
    NullHost host(50);
    Platform platform(host);
    // ReadKey has no value for "no key", so the exception has to pass through it to end the wait.
    EXPECT_THROW(platform.ReadKey(), ProgramClosed);
}

TEST(KeyCodes, TextBecomesTheOldCodes)
{
    struct Case {
        const char* text;
        std::vector<int> codes;
    };
    // The texts are UTF-8 and the codes those of code page 437, so the two bytes C2 B0 become the
    // single code 248. An empty text succeeds with no codes.
    const Case cases[] = {
        {"Ab 1", {'A', 'b', ' ', '1'}},
        {"\t", {9}},
        {"\xC2\xA7", {21}},        // section sign
        {"9\xC2\xB0", {'9', 248}},   // degree sign
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> codes;
        EXPECT_TRUE(KeyCodesForText(c.text, codes)) << c.text;
        EXPECT_EQ(codes, c.codes) << c.text;
    }
    std::vector<int> codes;
    EXPECT_FALSE(KeyCodesForText("\xE2\x82\xAC", codes));   // euro sign: not on the old keyboard
    // What a failed call leaves in the vector is not checked, so it is emptied before the next
    // text.
    codes.clear();
    EXPECT_FALSE(KeyCodesForText("\xC2", codes));           // cut-off sequence
}

TEST(Timer, DelayAndSoundGoToTheHost)
{
    NullHost host;
    Platform platform(host);
    platform.Delay(400);
    platform.Delay(-5);   // nothing to wait for
    // Still the 400 of the first call: the negative delay changed nothing.
    EXPECT_EQ(host.delayed_ms(), 400);
    platform.Sound(5000);
    EXPECT_TRUE(host.soundOn());
    EXPECT_EQ(host.lastFrequency_hz(), 5000);
    platform.NoSound();
    EXPECT_FALSE(host.soundOn());
    EXPECT_EQ(host.beeps(), 1);
}

TEST(Clock, GetTimeGivesTheHostsDateAndTime)
{
    NullHost host;
    Platform platform(host);
    // The five fields checked below all have different values, so two that were swapped would
    // show.
    host.SetNow(DateTime{1996, 7, 3, 9, 5, 0, 0});
    DateTime now = platform.GetTime();
    EXPECT_EQ(now.year, 1996);
    EXPECT_EQ(now.month, 7);
    EXPECT_EQ(now.day, 3);
    EXPECT_EQ(now.hour, 9);
    EXPECT_EQ(now.minute, 5);
}

TEST(MouseInit, ThePlatformsMouseIsPresentWhenTheHostHasAPointerAndPumpsTheHost)
{
    struct NoPointer : NullHost {
        bool HasPointer() const override { return false; }
    } without;
    Platform platformWithout(without);
    platformWithout.MouseInit();
    EXPECT_FALSE(platformWithout.mouse.MousePresent());

    NullHost host;
    Platform platform(host);
    platform.MouseInit();
    EXPECT_TRUE(platform.mouse.MousePresent());
    platform.mouse.GetMouseState();
    platform.mouse.GetButtonPress(LeftButton);
    // One poll for each of the two queries; MouseInit itself adds none.
    EXPECT_EQ(host.polls(), 2);
}

TEST(TemporaryFiles, LeftoversAreErasedAtClose)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time apart.
    fs::path directory = fs::temp_directory_path() / ("quanvex_temporary_files_test_" + std::to_string(getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    fs::path previous = fs::current_path();
    // The files are registered by bare name, so the working directory has to be the one that holds
    // them, both here and when they are erased.
    fs::current_path(directory);
    for (const char* name : {"v_1", "v_2", "v_3", "keep"})
        std::ofstream(name) << "band";

    NullHost host;
    Platform platform(host);
    for (const char* name : {"v_1", "v_2", "v_3", "v_1"})
        platform.AddTemporaryFile(name);
    // v_1 was added twice but is held once, so four calls leave three names.
    EXPECT_EQ(platform.temporaryFiles().size(), 3u);
    platform.ForgetTemporaryFile("v_3");   // already dealt with by its owner
    platform.EraseTemporaryFiles();
    EXPECT_TRUE(platform.temporaryFiles().empty());

    EXPECT_FALSE(fs::exists("v_1"));
    EXPECT_FALSE(fs::exists("v_2"));
    // v_3 was forgotten and "keep" was never registered, so both must survive the erasing.
    EXPECT_TRUE(fs::exists("v_3"));
    EXPECT_TRUE(fs::exists("keep"));
    // Go back before the directory is removed, or the process would be left in one that no longer
    // exists.
    fs::current_path(previous);
    fs::remove_all(directory);
}

} // namespace
} // namespace quanvex
