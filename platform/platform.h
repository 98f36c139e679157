// Everything the program asks of the machine, behind one object: the screen,
// the mouse, the keyboard, the speaker, the timer and the clock. The program
// owns one Platform and passes it by reference.
//
//   ScriptHost host(script);                // or SdlHost for a window
//   Platform platform(host);
//   platform.graphics.InitGraph();
//   platform.mouse.ShowMouse();
//   platform.Delay(400);                    // virtual time in scripted runs
//   if (platform.KeyPressed()) int key = platform.ReadKey();
//
// Hosts end the program by throwing ProgramClosed from Poll (the window was
// closed, or a script is used up); the entry point catches it, tidies up and
// exits with code 0.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"

namespace quanvex {

struct ProgramClosed {};

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Platform;

class Host {
public:
    virtual ~Host() = default;
    // Brings in pointer moves, buttons and keys that arrived since the last
    // poll and shows the picture when it changed. May throw ProgramClosed.
    virtual void Poll(Platform& platform) = 0;
    virtual void Delay(Platform& platform, int delay_ms) = 0;
    virtual void Sound(int frequency_hz) = 0;
    virtual void NoSound() = 0;
    virtual DateTime Now() const = 0;
    // Whether the user has a pointer; without one the mouse driver is absent.
    virtual bool HasPointer() const { return true; }
    // The bare name of the file the program shows now (empty for none), for a
    // host that names it in a window title.
    virtual void NameOpenFile(std::string_view /*fileName*/) {}
};

// Keys as the old keyboard service gave them: characters as their codes, an
// extended key as 0 followed by its scan code.
namespace Key {
inline constexpr int Enter = 13;
inline constexpr int Backspace = 8;
inline constexpr int Escape = 27;
inline constexpr int Tab = 9;
inline constexpr int ScanUp = 72;
inline constexpr int ScanDown = 80;
inline constexpr int ScanLeft = 75;
inline constexpr int ScanRight = 77;
inline constexpr int ScanF1 = 59;   // F1..F10 are 59..68
inline constexpr int ScanHome = 71;
inline constexpr int ScanPageUp = 73;
inline constexpr int ScanEnd = 79;
inline constexpr int ScanPageDown = 81;
inline constexpr int ScanInsert = 82;
inline constexpr int ScanDelete = 83;
// Shift with an arrow, which the old keyboard did not tell apart from the
// arrow alone: the arrow's scan code with the top bit set.
inline constexpr int ScanShiftUp = ScanUp | 0x80;
inline constexpr int ScanShiftDown = ScanDown | 0x80;
inline constexpr int ScanShiftLeft = ScanLeft | 0x80;
inline constexpr int ScanShiftRight = ScanRight | 0x80;
} // namespace Key

class Platform {
public:
    explicit Platform(Host& host);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Framebuffer screen;
    Graphics graphics{screen};
    MouseDriver mouse;

    // The mouse driver's reset: present when the host has a pointer.
    void MouseInit();

    void Delay(int delay_ms);
    void Sound(int frequency_hz);
    void NoSound();
    bool KeyPressed();
    int ReadKey();              // waits for a key; polls only while none is waiting
    bool KeyWaiting() const;    // a key in the buffer, without a poll
    // Empties the buffer without a poll: what a screen does with the keys it
    // does not take, so that they never act later on another screen.
    void DropWaitingKeys();
    DateTime GetTime();         // the clock: date and time of day

    // For hosts: a key code to deliver (extended keys as 0 then the scan code).
    void PushKey(int code);
    void PushExtendedKey(int scanCode);

    Host& host() { return host_; }

    // Temporary files (program paths such as "v_1") that must not outlive the
    // run: whoever creates one registers it and forgets it once erased, and the
    // entry point erases what is left when the program is closed midway.
    void AddTemporaryFile(std::string_view programPath);
    void ForgetTemporaryFile(std::string_view programPath);
    const std::vector<std::string>& temporaryFiles() const { return temporaryFiles_; }
    void EraseTemporaryFiles();

private:
    Host& host_;
    std::deque<int> keys_;
    std::vector<std::string> temporaryFiles_;
};

// The key codes of a text as the keyboard would deliver them: ASCII as it is,
// the section sign and the degree sign as their code-page-437 codes. Returns
// false (and leaves codes unspecified) for a character the keyboard cannot type.
bool KeyCodesForText(std::string_view utf8, std::vector<int>& codes);

} // namespace quanvex
