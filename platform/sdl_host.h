// The window host: the screen in a window, scaled by a whole factor with hard
// pixel edges, the arrow cursor drawn over it, the real mouse, wheel and
// keyboard, and the speaker as a square-wave tone where an audio device opens
// (at the first tone; where none opens the speaker is silent and says nothing).
// The window may be resized, maximised and made full screen (F11, or Alt with
// Enter); the picture then stands in its middle at the largest whole scale
// that fits. Its title names the open file. Without a display it does not
// open: error() says so in one line and ok() is false.
//
//   SdlHost host(SdlHost::Options{.scale = 0});   // 0: the largest that fits the display;
//                                                 // a larger scale is reduced, with one line on stderr
//   if (!host.ok()) { std::cerr << host.error() << "\n"; return 1; }
//   Platform platform(host);
//   try { RunProgram(platform); } catch (const ProgramClosed&) {}
//
// Every poll takes in the window's events and shows the picture when it or
// the cursor changed (at most about 60 times a second). A poll that finds
// nothing to do waits a few milliseconds on the event queue, so a program that
// waits for a click does not keep a processor busy. Closing the window throws
// ProgramClosed from the next poll or delay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace quanvex {

class SdlHost : public Host {
public:
    struct Options {
        int scale = 0;              // pixels per screen pixel; 0 picks the largest that fits
        std::string title = "QUANVEX";
    };

    explicit SdlHost(const Options& options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool ok() const;
    const std::string& error() const;
    int scale() const;

    void Poll(Platform& platform) override;
    void Delay(Platform& platform, int delay_ms) override;
    void Sound(int frequency_hz) override;
    void NoSound() override;
    DateTime Now() const override;
    void NameOpenFile(std::string_view fileName) override;   // "QUANVEX — NAME.IND"

private:
    struct Window;
    std::unique_ptr<Window> window_;
};

} // namespace quanvex
