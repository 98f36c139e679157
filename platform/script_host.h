// The headless host: the program runs without a window, driven by a script of
// pointer moves, clicks, keys and waits, and takes pictures of the screen.
//
//   ScriptParseResult parsed = ReadScriptFile("demo.play");
//   if (!parsed.ok) { std::cerr << parsed.message << "\n"; return 2; }
//   ScriptHost host(parsed.script, std::cout);   // beeps print "beep" here
//   Platform platform(host);
//   try { RunProgram(platform); } catch (const ProgramClosed&) {}
//
// The script language, one command a line ('#' starts a comment line, blank
// lines are ignored):
//   move X Y                  pointer to X Y, held inside the mouse range
//   press left|right|middle
//   release left|right|middle
//   click X Y [left|right]    move, press, release once the program saw it held
//   hold X Y MS [left|right]  move, press, release after MS milliseconds
//   drag X1 Y1 X2 Y2 [left|right] [STEPS]
//                             press at X1 Y1 and, once the program saw it held,
//                             move to X2 Y2 in STEPS equal steps (10 if not
//                             given), one step a poll, then release
//   wheel up|down [N]         N notches of the wheel (1 if not given)
//   type TEXT                 the keys of TEXT (the rest of the line after one blank)
//   key NAME                  enter, backspace, escape, tab, up, down, left, right,
//                             shift+up, shift+down, shift+left, shift+right, home,
//                             end, pageup, pagedown, f1..f10, or a single character
//   wait MS                   MS milliseconds pass before the next command
//   shot FILE                 the screen as a 640 x 480 PNG, without the cursor
//   clock YYYY-MM-DD HH:MM    the date and time the program reads
//
// Time is virtual: delays take no real time and every poll advances it by
// 1 ms. Each poll of the mouse or keyboard applies the next command; a wait or
// a clock setting that follows a command is taken up in the same poll. When
// the script is used up, the next poll throws ProgramClosed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quanvex {

struct ScriptCommand {
    enum class Kind { Move, Press, Release, Click, Hold, Drag, Wheel, Type, Key, Wait, Shot, Clock };
    Kind kind = Kind::Move;
    int line = 0;             // line number in the script, from 1
    int x = 0;
    int y = 0;
    int toX = 0;              // drag: where it ends
    int toY = 0;
    int steps = 0;            // drag: pointer steps; wheel: notches, positive up
    int button = LeftButton;
    std::int64_t duration_ms = 0;
    std::vector<int> keys;    // key codes, extended keys as 0 then the scan code
    std::string file;
    DateTime clock;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

struct ScriptParseResult {
    bool ok = false;
    Script script;
    int line = 0;             // the malformed line
    std::string message;      // "line 3: unknown command \"jump\""
};

ScriptParseResult ParseScript(std::string_view text);
// The script file's name goes in front of a problem: "demo.play: line 3: ...".
ScriptParseResult ReadScriptFile(const std::string& path);

class ScriptHost : public Host {
public:
    ScriptHost(Script script, std::ostream& out);

    void Poll(Platform& platform) override;
    void Delay(Platform& platform, int delay_ms) override;
    void Sound(int frequency_hz) override;
    void NoSound() override;
    DateTime Now() const override;

    std::int64_t now_ms() const { return now_ms_; }
    // Shots that could not be written; each was reported on standard error.
    int failedShots() const { return failedShots_; }

private:
    enum class Pending { None, ClickRelease, HoldRelease, DragStart, Dragging, Wait };
    // Applies commands that take no poll of their own (waits, clock settings).
    void TakeUpQuietCommands();
    void Apply(const ScriptCommand& command, Platform& platform);
    void SetClock(const DateTime& clock);
    void StepDrag(MouseDriver& mouse);

    Script script_;
    std::ostream& out_;
    std::size_t next_ = 0;
    Pending pending_ = Pending::None;
    int pendingButton_ = LeftButton;
    std::int64_t pendingUntil_ms_ = 0;
    ScriptCommand drag_;          // the drag under way
    int dragStep_ = 0;
    std::int64_t now_ms_ = 0;
    DateTime clockBase_;
    std::int64_t clockBase_ms_ = 0;
    int failedShots_ = 0;
};

} // namespace quanvex
