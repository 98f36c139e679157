/*
 * Parses a script into commands and plays them back as the program polls for input. Parsing is all
 * or nothing: the first malformed line ends it and leaves no commands. During playback each poll
 * advances a virtual clock, then either carries on an unfinished action, such as a click awaiting
 * its release, or starts the next command. The pending state, the command index and the virtual
 * time decide together what a poll does. No command starts while an action is pending, and that is
 * what keeps the script in order.
 */
#include "platform/script_host.h"

#include <charconv>
#include <cmath>
#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "platform/png_writer.h"

namespace quanvex {

namespace {

using Kind = ScriptCommand::Kind;

// Thrown by the parsing helpers with the bare reason; ParseScript catches it and adds the line
// number, so it never leaves ParseScript.
struct LineProblem {
    std::string text;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The words are views into text, so they are valid only as long as its characters are. A run of
// blanks separates like a single one.
std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        // After trailing blanks both indexes stand at the end, and no empty word may be added.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string_view TrimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number of plain digits within 0..maximum.
bool ParseNumber(std::string_view word, std::int64_t maximum, std::int64_t& value)
{
    // Twelve digits always fit in 64 bits, so the conversion below cannot overflow and its result
    // needs no check. Leading zeros count towards the twelve.
    if (word.empty() || word.size() > 12)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    std::from_chars(word.data(), word.data() + word.size(), value);
    // A number above the maximum has already been stored in value, so callers must look at the
    // result before using it.
    return value <= maximum;
}

std::string Quoted(std::string_view word)
{
    return "\"" + std::string(word) + "\"";
}

// Writes only x and y of the command, and only once both words have proved good. The limits are
// spelled out again in the messages, so the two must change together.
void ParsePosition(std::string_view xWord, std::string_view yWord, ScriptCommand& command)
{
    std::int64_t x = 0, y = 0;
    if (!ParseNumber(xWord, ScreenWidth - 1, x))
        throw LineProblem{"X must be a number from 0 to 639, not " + Quoted(xWord)};
    if (!ParseNumber(yWord, ScreenHeight - 1, y))
        throw LineProblem{"Y must be a number from 0 to 479, not " + Quoted(yWord)};
    command.x = static_cast<int>(x);
    command.y = static_cast<int>(y);
}

std::int64_t ParseDuration(std::string_view word)
{
    std::int64_t value = 0;
    if (!ParseNumber(word, std::numeric_limits<std::int32_t>::max(), value))
        throw LineProblem{"MS must be a whole number of milliseconds, not " + Quoted(word)};
    return value;
}

// Only press and release allow the middle button; click, hold and drag pass false and get the
// shorter message.
int ParseButton(std::string_view word, bool middleAllowed)
{
    if (word == "left")
        return LeftButton;
    if (word == "right")
        return RightButton;
    if (word == "middle" && middleAllowed)
        return MiddleButton;
    throw LineProblem{std::string(middleAllowed ? "button must be left, right or middle, not "
                                                : "button must be left or right, not ") +
                      Quoted(word)};
}

// Named keys are tried first, then single characters. An extended key adds two codes, 0 and its
// scan code, which must stay next to each other in this order.
void ParseKey(std::string_view name, std::vector<int>& keys)
{
    static const std::pair<std::string_view, int> plainKeys[] = {
        {"enter", Key::Enter}, {"backspace", Key::Backspace}, {"escape", Key::Escape}, {"tab", Key::Tab},
    };
    // The function keys are counted up from ScanF1, so f10 is ScanF1 + 9.
    static const std::pair<std::string_view, int> extendedKeys[] = {
        {"up", Key::ScanUp},   {"down", Key::ScanDown},     {"left", Key::ScanLeft},
        {"right", Key::ScanRight}, {"f1", Key::ScanF1},     {"f2", Key::ScanF1 + 1},
        {"f3", Key::ScanF1 + 2},   {"f4", Key::ScanF1 + 3}, {"f5", Key::ScanF1 + 4},
        {"f6", Key::ScanF1 + 5},   {"f7", Key::ScanF1 + 6}, {"f8", Key::ScanF1 + 7},
        {"f9", Key::ScanF1 + 8},   {"f10", Key::ScanF1 + 9},
        {"shift+up", Key::ScanShiftUp}, {"shift+down", Key::ScanShiftDown},
        {"shift+left", Key::ScanShiftLeft}, {"shift+right", Key::ScanShiftRight},
        {"home", Key::ScanHome}, {"end", Key::ScanEnd},
        {"pageup", Key::ScanPageUp}, {"pagedown", Key::ScanPageDown},
    };
    for (const auto& [keyName, code] : plainKeys)
        if (name == keyName) {
            keys.push_back(code);
            return;
        }
    for (const auto& [keyName, scan] : extendedKeys)
        if (name == keyName) {
            keys.push_back(0);
            keys.push_back(scan);
            return;
        }
    std::vector<int> codes;
    // Requiring exactly one code refuses a longer text that could be typed but is not one key.
    if (KeyCodesForText(name, codes) && codes.size() == 1) {
        keys = codes;
        return;
    }
    throw LineProblem{"unknown key " + Quoted(name)};
}

// Does not check the text's length: the caller must make sure that from + count lies within it.
bool ParseFixedDigits(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

DateTime ParseClock(std::string_view date, std::string_view time)
{
    DateTime clock;
    // The size is tested first, so the indexes and ParseFixedDigits stay inside the text whatever
    // the word's length.
    bool dateForm = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                    ParseFixedDigits(date, 0, 4, clock.year) &&
                    ParseFixedDigits(date, 5, 2, clock.month) && ParseFixedDigits(date, 8, 2, clock.day);
    bool timeForm = time.size() == 5 && time[2] == ':' && ParseFixedDigits(time, 0, 2, clock.hour) &&
                    ParseFixedDigits(time, 3, 2, clock.minute);
    if (!dateForm || !timeForm)
        throw LineProblem{"clock needs a date and time as YYYY-MM-DD HH:MM"};
    std::chrono::year_month_day day{std::chrono::year(clock.year),
                                    std::chrono::month(static_cast<unsigned>(clock.month)),
                                    std::chrono::day(static_cast<unsigned>(clock.day))};
    // The form alone lets impossible days through: 2023-02-29 has the right digits but is refused
    // here, while 2024-02-29 passes.
    if (!day.ok())
        throw LineProblem{"no such date " + Quoted(date)};
    if (clock.hour > 23 || clock.minute > 59)
        throw LineProblem{"no such time " + Quoted(time)};
    return clock;
}

// The counts include the command word itself, so "move X Y" expects 3. Calling this before
// indexing words is what makes the later accesses valid.
void ExpectWords(const std::vector<std::string_view>& words, std::size_t least, std::size_t most,
                 std::string_view form)
{
    if (words.size() < least || words.size() > most)
        throw LineProblem{std::string(words.size() < least ? "too few" : "too many") +
                          " arguments; the form is \"" + std::string(form) + "\""};
}

// Reads one line in two ways: words for commands with separate arguments, and rest for type, key
// and shot, where blanks may matter. words[0] is the command, so arguments start at words[1].
ScriptCommand ParseLine(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    line.remove_prefix(start);
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    std::string_view word = line.substr(0, end);
    // The rest of the line after exactly one blank, for commands that take a text.
    std::string_view rest = end < line.size() ? line.substr(end + 1) : std::string_view{};
    std::vector<std::string_view> words = SplitWords(line);

    ScriptCommand command;
    if (word == "move") {
        command.kind = Kind::Move;
        ExpectWords(words, 3, 3, "move X Y");
        ParsePosition(words[1], words[2], command);
    } else if (word == "press" || word == "release") {
        command.kind = word == "press" ? Kind::Press : Kind::Release;
        ExpectWords(words, 2, 2, std::string(word) + " left|right|middle");
        command.button = ParseButton(words[1], true);
    } else if (word == "click") {
        command.kind = Kind::Click;
        ExpectWords(words, 3, 4, "click X Y [left|right]");
        ParsePosition(words[1], words[2], command);
        // Without a fourth word the button stays LeftButton, the default of ScriptCommand.
        if (words.size() == 4)
            command.button = ParseButton(words[3], false);
    } else if (word == "hold") {
        command.kind = Kind::Hold;
        ExpectWords(words, 4, 5, "hold X Y MS [left|right]");
        ParsePosition(words[1], words[2], command);
        command.duration_ms = ParseDuration(words[3]);
        if (words.size() == 5)
            command.button = ParseButton(words[4], false);
    } else if (word == "drag") {
        command.kind = Kind::Drag;
        constexpr std::string_view form = "drag X1 Y1 X2 Y2 [left|right] [STEPS]";
        ExpectWords(words, 5, 7, form);
        // ParsePosition fills x and y, so the end point is parsed into a command of its own and
        // then copied to toX and toY.
        ScriptCommand end;
        ParsePosition(words[1], words[2], command);
        ParsePosition(words[3], words[4], end);
        command.toX = end.x;
        command.toY = end.y;
        command.steps = 10;
        // next walks over the optional words in their fixed order. "drag 0 0 9 9 right 20" uses
        // both and ends at 7; "drag 0 0 9 9 20 left" takes 20 as the steps, leaves "left" over and
        // is refused below.
        std::size_t next = 5;
        if (next < words.size() && (words[next] == "left" || words[next] == "right"))
            command.button = ParseButton(words[next++], false);
        if (next < words.size()) {
            std::int64_t steps = 0;
            // Zero steps must not pass: StepDrag would release the button at once, without moving
            // the pointer.
            if (!ParseNumber(words[next], 1000000, steps) || steps < 1)
                throw LineProblem{"STEPS must be a whole number from 1 to 1000000, not " + Quoted(words[next])};
            command.steps = static_cast<int>(steps);
            ++next;
        }
        if (next < words.size())
            throw LineProblem{std::string("too many arguments; the form is \"") + std::string(form) + "\""};
    } else if (word == "wheel") {
        command.kind = Kind::Wheel;
        ExpectWords(words, 2, 3, "wheel up|down [N]");
        if (words[1] != "up" && words[1] != "down")
            throw LineProblem{"the wheel turns up or down, not " + Quoted(words[1])};
        std::int64_t notches = 1;
        if (words.size() == 3 && (!ParseNumber(words[2], 1000, notches) || notches < 1))
            throw LineProblem{"N must be a whole number from 1 to 1000, not " + Quoted(words[2])};
        // The sign carries the direction: "wheel down 3" is stored as -3.
        command.steps = static_cast<int>(words[1] == "up" ? notches : -notches);
    } else if (word == "type") {
        command.kind = Kind::Type;
        // The text is not trimmed, so further blanks after the first, and those at the end, are
        // typed too.
        if (rest.empty())
            throw LineProblem{"type needs a text"};
        if (!KeyCodesForText(rest, command.keys))
            throw LineProblem{"the text holds a character the keyboard cannot type"};
    } else if (word == "key") {
        command.kind = Kind::Key;
        // A single character is left untrimmed so that a blank can itself be the key: "key"
        // followed by two blanks means the space character. In longer names trailing blanks are
        // dropped.
        std::string_view name = rest.size() == 1 ? rest : TrimTrailingBlanks(rest);
        if (name.empty())
            throw LineProblem{"key needs a key name"};
        ParseKey(name, command.keys);
    } else if (word == "wait") {
        command.kind = Kind::Wait;
        ExpectWords(words, 2, 2, "wait MS");
        command.duration_ms = ParseDuration(words[1]);
    } else if (word == "shot") {
        command.kind = Kind::Shot;
        // The name is the whole rest of the line, so it may contain blanks.
        command.file = std::string(TrimTrailingBlanks(rest));
        if (command.file.empty())
            throw LineProblem{"shot needs a file name"};
    } else if (word == "clock") {
        command.kind = Kind::Clock;
        ExpectWords(words, 3, 3, "clock YYYY-MM-DD HH:MM");
        command.clock = ParseClock(words[1], words[2]);
    } else {
        throw LineProblem{"unknown command " + Quoted(word)};
    }
    return command;
}

// Milliseconds since 0001-01-01 00:00 of a date and time, and back.
std::int64_t ToMilliseconds(const DateTime& t)
{
    using namespace std::chrono;
    // sys_days counts from 1970-01-01, so earlier dates give negative values. FromMilliseconds
    // uses the same zero, which is what lets the two be combined.
    sys_days day = year_month_day{year(t.year), month(static_cast<unsigned>(t.month)),
                                  std::chrono::day(static_cast<unsigned>(t.day))};
    std::int64_t days = day.time_since_epoch().count();
    // For 1970-01-02 00:01 this is ((1 * 24 + 0) * 60 + 1) * 60000 = 86460000.
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000 + t.hundredths * 10;
}

DateTime FromMilliseconds(std::int64_t ms)
{
    using namespace std::chrono;
    std::int64_t days = ms / 86400000;
    std::int64_t inDay = ms % 86400000;
    // Division rounds towards zero, so a time before 1970 leaves a negative remainder. For -1 it
    // becomes 86399999 on day -1, which is 1969-12-31 23:59:59.99.
    if (inDay < 0) {
        inDay += 86400000;
        --days;
    }
    year_month_day day{sys_days{std::chrono::days{days}}};
    DateTime t;
    t.year = static_cast<int>(day.year());
    t.month = static_cast<int>(static_cast<unsigned>(day.month()));
    t.day = static_cast<int>(static_cast<unsigned>(day.day()));
    t.hour = static_cast<int>(inDay / 3600000);
    t.minute = static_cast<int>(inDay / 60000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.hundredths = static_cast<int>(inDay / 10 % 100);
    return t;
}

// Waits and clock settings are handled by TakeUpQuietCommands; the other kinds go through Apply,
// one per poll.
bool TakesAPoll(Kind kind)
{
    return kind != Kind::Wait && kind != Kind::Clock;
}

} // namespace

// An empty script is valid and gives no commands. Line numbers count blank and comment lines too,
// so they match what an editor shows.
ScriptParseResult ParseScript(std::string_view text)
{
    ScriptParseResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed: find gives npos, substr takes all that is
        // left, and the text is emptied.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view content = line;
        while (!content.empty() && IsBlank(content.front()))
            content.remove_prefix(1);
        // The emptiness test comes first because front() needs at least one character.
        if (TrimTrailingBlanks(content).empty() || content.front() == '#')
            continue;
        try {
            ScriptCommand command = ParseLine(line);
            command.line = lineNumber;
            result.script.commands.push_back(std::move(command));
        } catch (const LineProblem& problem) {
            result.line = lineNumber;
            result.message = "line " + std::to_string(lineNumber) + ": " + problem.text;
            // Commands parsed before the bad line are thrown away, so a caller cannot play half a
            // script.
            result.script.commands.clear();
            return result;
        }
    }
    result.ok = true;
    return result;
}

ScriptParseResult ReadScriptFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    // The state of file is tested, not that of text: copying an empty file sets the fail bit on
    // text, yet an empty script is allowed. When the file cannot be read, the result's line stays
    // 0.
    if (!file || file.bad()) {
        ScriptParseResult result;
        result.message = path + ": cannot read the script";
        return result;
    }
    ScriptParseResult result = ParseScript(text.str());
    if (!result.ok)
        result.message = path + ": " + result.message;
    return result;
}

// Keeps a reference to out, so the stream must outlive the host; the script is the host's own.
ScriptHost::ScriptHost(Script script, std::ostream& out) : script_(std::move(script)), out_(out)
{
    // A clock set at the top of the script holds from the start, so that
    // whatever the program shows before its first poll already reads it.
    while (next_ < script_.commands.size() && script_.commands[next_].kind == Kind::Clock)
        SetClock(script_.commands[next_++].clock);
}

// Ties the given date and time to the present virtual time. Now() adds what has passed since: with
// 12:00 set at 500 ms, it reads 12:01 at 60500 ms.
void ScriptHost::SetClock(const DateTime& clock)
{
    clockBase_ = clock;
    clockBase_ms_ = now_ms_;
}

DateTime ScriptHost::Now() const
{
    return FromMilliseconds(ToMilliseconds(clockBase_) + (now_ms_ - clockBase_ms_));
}

// Runs through clock settings and zero waits until a positive wait, a command that needs a poll or
// the script's end. It does nothing while an action is pending, so a wait after a click starts
// only once the button is released.
void ScriptHost::TakeUpQuietCommands()
{
    while (pending_ == Pending::None && next_ < script_.commands.size() &&
           !TakesAPoll(script_.commands[next_].kind)) {
        const ScriptCommand& command = script_.commands[next_++];
        if (command.kind == Kind::Clock) {
            SetClock(command.clock);
        } else if (command.duration_ms > 0) {
            pending_ = Pending::Wait;
            // A wait of 5 taken up at 10 ms ends at 15 ms: the polls at 11 to 14 do nothing, and
            // the one at 15 goes on with the script.
            pendingUntil_ms_ = now_ms_ + command.duration_ms;
        }
    }
}

void ScriptHost::Poll(Platform& platform)
{
    // Time moves before anything is compared with it, so each deadline is checked against the time
    // of this poll.
    ++now_ms_;
    MouseDriver& mouse = platform.mouse;
    switch (pending_) {
    // The button stays down until the driver reports that it was seen held; letting go earlier
    // could hide the click from the program. The release uses up the poll, so the next command
    // waits for another.
    case Pending::ClickRelease:
        // Without a driver nothing can ever report the button, so let it go.
        if (mouse.ButtonSeenHeld(pendingButton_) || !mouse.MousePresent()) {
            mouse.SetButton(pendingButton_, false);
            pending_ = Pending::None;
            TakeUpQuietCommands();
        }
        return;
    case Pending::DragStart:
        // The drag moves only from the poll after the one in which the
        // program saw the button held, so that it sees the press where it began.
        if (mouse.ButtonSeenHeld(pendingButton_) || !mouse.MousePresent())
            pending_ = Pending::Dragging;
        return;
    case Pending::Dragging:
        StepDrag(mouse);
        return;
    case Pending::HoldRelease:
        // Compared with >= because Delay can carry the time past the deadline between two polls.
        if (now_ms_ >= pendingUntil_ms_) {
            mouse.SetButton(pendingButton_, false);
            pending_ = Pending::None;
            TakeUpQuietCommands();
        }
        return;
    case Pending::Wait:
        if (now_ms_ < pendingUntil_ms_)
            return;
        // An elapsed wait breaks instead of returning, so the next command is applied in this same
        // poll.
        pending_ = Pending::None;
        break;
    case Pending::None:
        break;
    }
    // Needed after an elapsed wait, since another wait or a clock setting may follow directly. A
    // new wait counts from the present time, not from the old deadline.
    TakeUpQuietCommands();
    if (pending_ != Pending::None)
        return;
    // Reached only with nothing pending, so a final click is released and a final wait runs out
    // before the program is closed.
    if (next_ == script_.commands.size())
        throw ProgramClosed{};
    Apply(script_.commands[next_++], platform);
    TakeUpQuietCommands();
}

// Starts a command. Click, hold and drag only begin here: they set pending_, and later polls
// finish them.
void ScriptHost::Apply(const ScriptCommand& command, Platform& platform)
{
    MouseDriver& mouse = platform.mouse;
    switch (command.kind) {
    case Kind::Move:
        mouse.MovePointer(command.x, command.y);
        break;
    case Kind::Press:
        mouse.SetButton(command.button, true);
        break;
    case Kind::Release:
        mouse.SetButton(command.button, false);
        break;
    case Kind::Click:
    case Kind::Hold:
        // The pointer moves before the button goes down, so the press happens at the given
        // position.
        mouse.MovePointer(command.x, command.y);
        // A button still held from a "press" is let go first, so that the click is a press of its own.
        mouse.SetButton(command.button, false);
        mouse.SetButton(command.button, true);
        pendingButton_ = command.button;
        pending_ = command.kind == Kind::Click ? Pending::ClickRelease : Pending::HoldRelease;
        pendingUntil_ms_ = now_ms_ + command.duration_ms;
        break;
    case Kind::Drag:
        mouse.MovePointer(command.x, command.y);
        mouse.SetButton(command.button, false);
        mouse.SetButton(command.button, true);
        pendingButton_ = command.button;
        pending_ = Pending::DragStart;
        // StepDrag reads the end points and the step count from this copy on later polls.
        drag_ = command;
        dragStep_ = 0;
        break;
    case Kind::Wheel:
        mouse.TurnWheel(command.steps);
        break;
    case Kind::Type:
    case Kind::Key:
        // All codes are pushed within one poll, however long the text.
        for (int code : command.keys)
            platform.PushKey(code);
        break;
    case Kind::Shot:
        // A failed picture does not stop the run; it is reported and counted, and the script goes
        // on.
        if (!WritePngFile(platform.screen, 0, 0, ScreenWidth, ScreenHeight, command.file)) {
            std::cerr << "line " << command.line << ": cannot write the picture " << command.file << "\n";
            ++failedShots_;
        }
        break;
    // Poll does not get here with these kinds, because TakeUpQuietCommands has consumed them
    // before Apply is called.
    case Kind::Wait:
    case Kind::Clock:
        break;
    }
}

// One step of the drag a poll, on the straight line from its start to its
// end; the poll after the last step lets the button go.
void ScriptHost::StepDrag(MouseDriver& mouse)
{
    // Releasing in a poll of its own leaves the button held at the end point for one poll, so the
    // program can see the drag arrive before it ends.
    if (dragStep_ == drag_.steps) {
        mouse.SetButton(pendingButton_, false);
        pending_ = Pending::None;
        TakeUpQuietCommands();
        return;
    }
    ++dragStep_;
    const auto along = [&](int from, int to) {
        // Each position is worked out from the start, so rounding errors do not add up and the
        // last step lands exactly on the end. From 0 to 100 in 3 steps gives 33, 67 and 100.
        return from + static_cast<int>(std::lround(static_cast<double>(to - from) * dragStep_ / drag_.steps));
    };
    mouse.MovePointer(along(drag_.x, drag_.toX), along(drag_.y, drag_.toY));
}

// Only moves the virtual time; a wait or hold that runs out meanwhile is noticed at the next poll.
// Negative delays count as zero, so time never runs backwards.
void ScriptHost::Delay(Platform&, int delay_ms)
{
    now_ms_ += delay_ms > 0 ? delay_ms : 0;
}

// The frequency is ignored. endl flushes, so each beep is passed on at once.
void ScriptHost::Sound(int)
{
    out_ << "beep" << std::endl;
}

// There is nothing to stop, since Sound only prints a line.
void ScriptHost::NoSound()
{
}

} // namespace quanvex
