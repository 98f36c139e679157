/*
 * Supplies the shell's drawing primitives, dialogs, message boxes, waits and saved screen areas on
 * top of the platform's graphics, mouse and keyboard. Pop-ups save the area under them into a
 * numbered slot, draw, wait, and put the area back, which also empties the slot. Dialogs and
 * message boxes share one slot, so they must not be nested. Keys typed during waits can be put
 * aside in a queue that the next input field reads before the keyboard. Whole screens go to three
 * band files, with bands that could not be written kept in memory.
 */
#include "shell/toolkit.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "model/text_stream.h"
#include "platform/file_system.h"
#include "postscript/time_stamp.h"

namespace quanvex {

namespace {

constexpr int PauseMs = 400;
constexpr int BeepFrequencyHz = 5000;
constexpr int BeepDurationMs = 10;
constexpr int DoneMessageMs = 1000;
constexpr char Backspace = 8;
constexpr char CarriageReturn = 13;

// The dialog window and its input field.
constexpr int FieldLeft = 146;
constexpr int FieldTop = 224;
constexpr int FieldRight = 516;
constexpr int FieldBottom = 256;
constexpr int FieldTextY = 237;

// The three bands of the drawing window kept in the band files.
struct Band {
    int top;
    int bottom;
};
// The bands of 161, 160 and 159 rows cover rows 0 to 479 without gap or overlap.
constexpr std::array<Band, 3> ScreenBands{{{0, 160}, {161, 320}, {321, 479}}};

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

char ToCapital(int key)
{
    char c = static_cast<char>(key);
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return c;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen is not passed to
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The block's bytes on disk: width and height (16 bits each, low byte first),
// then the pixels row by row, two to a byte (the left one in the high half).
std::string EncodeImage(const Image& image)
{
    std::string bytes;
    bytes.push_back(static_cast<char>(image.width & 0xFF));
    bytes.push_back(static_cast<char>((image.width >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(image.height & 0xFF));
    bytes.push_back(static_cast<char>((image.height >> 8) & 0xFF));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; x += 2) {
            std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x);
            int left = image.pixels[at] & 0x0F;
            // With an odd width the last byte of a row has no right pixel, and its low half is
            // filled with 0. Each row therefore starts on a byte of its own.
            int right = x + 1 < image.width ? image.pixels[at + 1] & 0x0F : 0;
            bytes.push_back(static_cast<char>((left << 4) | right));
        }
    }
    return bytes;
}

// Reads back what EncodeImage wrote. All checks come before the first assignment, so on false the
// image is unchanged.
bool DecodeImage(const std::string& bytes, Image& image)
{
    if (bytes.size() < 4)
        return false;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    int width = byte(0) | (byte(1) << 8);
    int height = byte(2) | (byte(3) << 8);
    // Rounds up for the odd pixel: a width of 411 takes 206 bytes a row.
    std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    // The length must match exactly, so a file cut short or with extra bytes is rejected, and the
    // reads below stay inside the data.
    if (bytes.size() != 4 + rowBytes * static_cast<std::size_t>(height))
        return false;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel 5 of a row, for example, is in the row's byte 2, and being odd it is the low
            // half.
            unsigned char packed = byte(4 + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 2));
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(x % 2 == 0 ? packed >> 4 : packed & 0x0F);
        }
    }
    return true;
}

} // namespace

Toolkit::Toolkit(Platform& platform) : platform_(platform) {}

void Toolkit::StartGraphics()
{
    // The mode is always there: our graphics is a framebuffer of the program's own.
    graphics().InitGraph();
    mouse().SetMouseCursor(1);
}

void Toolkit::StopGraphics()
{
    graphics().CloseGraph();
}

ClockReading Toolkit::ReadClock()
{
    DateTime now = platform_.GetTime();
    return ClockReading{now.year, now.month, now.day, now.hour, now.minute};
}

std::string Toolkit::TimeStampText()
{
    // The leading :: is needed: inside the class the plain name would find this method, which
    // takes no argument.
    return ::quanvex::TimeStampText(ReadClock());
}

void Toolkit::Pause()
{
    platform_.Delay(PauseMs);
}

// Blocks for the length of the tone, since the sound is switched off only after the delay.
void Toolkit::Beep()
{
    platform_.Sound(BeepFrequencyHz);
    platform_.Delay(BeepDurationMs);
    platform_.NoSound();
}

void Toolkit::FillBackground(int x1, int y1, int x2, int y2)
{
    FillBox(x1, y1, x2, y2, DarkGray);
}

void Toolkit::FillBox(int x1, int y1, int x2, int y2, int colour)
{
    CursorHidden hidden(mouse());
    graphics().SetFillStyle(SolidFill, colour);
    graphics().Bar(x1, y1, x2, y2);
}

// Paints from back to front: shadow, frame, filling, then a dark edge at the bottom and right. The
// filling stops at x + w - 2 and y + h - 2 to leave room for that edge. For a button of 100 by 20
// at (0, 0) the edge runs from (1, 19) to (99, 19) and up to (99, 1).
void Toolkit::DrawButton(int x, int y, int w, int h, int thickness, int frameColour, int fillColour)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetLineStyle(thickness);
    g.SetFillStyle(SolidFill, Black);
    g.Bar(x + 3, y + 3, x + w + 3, y + h + 3);
    g.SetColor(frameColour);
    g.Rectangle(x, y, x + w, y + h);
    g.SetFillStyle(SolidFill, fillColour);
    g.Bar(x + 1, y + 1, x + w - 2, y + h - 2);
    g.SetColor(Black);
    g.MoveTo(x + 1, y + h - 1);
    g.LineRel(w - 2, 0);
    g.LineRel(0, 2 - h);
}

// The pen makes one round from the bottom left corner: up and right in black, then down and back
// in light grey. The relative lines depend on each other's end point, so their order cannot be
// changed.
void Toolkit::DrawSunkenBevel(int x, int y, int w, int h, int thickness)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetLineStyle(thickness);
    g.SetColor(Black);
    g.MoveTo(x, y + h);
    g.LineRel(0, -h);
    g.LineRel(w, 0);
    g.SetColor(LightGray);
    g.LineRel(0, h);
    g.LineRel(-w, 0);
}

// Follows the same round as the sunken bevel but one pixel inside the rectangle, with the first
// colour on the left and top.
void Toolkit::DrawRaisedBevel(int x, int y, int w, int h, int lightColour, int darkColour)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetLineStyle(NormWidth);
    g.SetColor(lightColour);
    g.MoveTo(x + 1, y + h - 1);
    g.LineRel(0, 2 - h);
    g.LineRel(w - 2, 0);
    g.SetColor(darkColour);
    g.LineRel(0, h - 2);
    g.LineRel(2 - w, 0);
}

// Draws a border only and leaves the inside as it is, unlike DrawWindow. The bevels go over the
// thick line, so they have to come after it.
void Toolkit::DrawFrame(int x, int y, int w, int h, int outerColour)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetLineStyle(ThickWidth);
    g.SetColor(DarkGray);
    g.Rectangle(x, y, x + w, y + h);
    g.SetLineStyle(NormWidth);
    g.SetColor(outerColour);
    g.Rectangle(x - 2, y - 2, x + w + 2, y + h + 2);
    DrawRaisedBevel(x, y, w, h, LightGray, Black);
    DrawSunkenBevel(x + 3, y + 3, w - 6, h - 6, 1);
    g.SetColor(DarkGray);
    // This line fills the gap between the two bevels at the bottom and right; it climbs from y + h
    // - 2 to y + 3.
    g.MoveTo(x + 2, y + h - 2);
    g.LineRel(w - 4, 0);
    g.LineRel(0, 5 - h);
}

// A filled box with a 4-pixel shadow band, a thick frame and a thin outer line.
void Toolkit::DrawShadowedBox(int x, int y, int w, int h, int frameColour, int fillColour, int outerColour)
{
    // This helper does not hide the mouse cursor itself; DrawWindow and DrawTitledWindow do so
    // before calling it.
    Graphics& g = graphics();
    g.SetFillStyle(SolidFill, Black);
    g.Bar(x + 1, y + 1, x + w + 4, y + h + 4);
    g.SetLineStyle(ThickWidth);
    g.SetColor(frameColour);
    g.Rectangle(x, y, x + w, y + h);
    g.SetFillStyle(SolidFill, fillColour);
    // Drawn after the thick frame, so the filling trims the frame's inner side.
    g.Bar(x + 1, y + 1, x + w - 1, y + h - 1);
    g.SetLineStyle(NormWidth);
    g.SetColor(outerColour);
    g.Rectangle(x - 2, y - 2, x + w + 2, y + h + 2);
}

void Toolkit::DrawWindow(int x, int y, int w, int h, int outerColour)
{
    CursorHidden hidden(mouse());
    DrawShadowedBox(x, y, w, h, DarkGray, DarkGray, outerColour);
    DrawRaisedBevel(x, y, w, h, LightGray, Black);
    DrawSunkenBevel(x + 3, y + 3, w - 6, h - 6, 1);
}

void Toolkit::DrawTitledWindow(int x, int y, int w, int h, int fillColour, int outerColour, int frameColour,
                               int titleColour, std::string_view title)
{
    CursorHidden hidden(mouse());
    // For a height of 40 the text starts at y + 17, which puts its 8 rows about the middle.
    int titleY = y + RoundHalfEven(h / 2.0);
    DrawShadowedBox(x, y, w, h, frameColour, fillColour, outerColour);
    DrawCentredText(x, x + w, titleY - 3, titleColour, title);
    DrawRaisedBevel(x, y, w, h, outerColour, Black);
}

void Toolkit::DrawShadowText(int x, int y, int colour, std::string_view text)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    // The black copy goes first, so that the coloured text lies over it where the two meet.
    g.SetColor(Black);
    g.OutTextXY(x + 1, y + 1, text);
    g.SetColor(colour);
    g.OutTextXY(x, y, text);
}

void Toolkit::DrawVerticalText(int x, int y, int colour, std::string_view text)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetTextStyle(VertDir);
    g.SetColor(Black);
    g.OutTextXY(x + 1, y + 1, text);
    g.SetColor(colour);
    g.OutTextXY(x, y, text);
    // The other text methods do not set a direction, so horizontal has to be restored here or
    // their text would come out vertical.
    g.SetTextStyle(HorizDir);
}

// Assumes glyphs 8 pixels wide: 10 characters in a span of 400 start 160 pixels in. Text wider
// than the span gives a negative offset, as 60 characters give -40, and sticks out evenly on both
// sides.
int Toolkit::CentringOffset(int x1, int x2, std::size_t characters)
{
    return RoundHalfEven((x2 - x1 - 8.0 * static_cast<double>(characters)) / 2.0);
}

void Toolkit::DrawCentredText(int x1, int x2, int y, int colour, std::string_view text)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    int offset = CentringOffset(x1, x2, text.size());
    g.SetColor(Black);
    g.OutTextXY(x1 + offset + 2, y + 1, text);
    g.SetColor(colour);
    g.OutTextXY(x1 + offset + 1, y, text);
}

void Toolkit::DrawCentredPlainText(int x1, int x2, int y, int colour, std::string_view text)
{
    CursorHidden hidden(mouse());
    Graphics& g = graphics();
    g.SetColor(colour);
    g.OutTextXY(x1 + CentringOffset(x1, x2, text.size()), y, text);
}

bool Toolkit::SlotTaken(int slot) const
{
    // Slots are numbered from 1, and the number is used as the array index directly, so the range
    // is checked before the array is touched.
    return slot >= 1 && slot <= SaveSlotCount && slots_[static_cast<std::size_t>(slot)].held;
}

void Toolkit::SaveBackground(int x1, int y1, int x2, int y2, int slot)
{
    if (slot < 1 || slot > SaveSlotCount)
        return;
    // The warning is itself a message box in the dialog slot: for that slot it
    // would save into itself again, so there the older image is just replaced.
    if (SlotTaken(slot) && slot != DialogSlot)
        ShowMessageWait("not nil");
    // Grabbed after the warning box has closed, so the box is not part of the saved picture.
    slots_[static_cast<std::size_t>(slot)] = GrabImageBlock(x1, y1, x2, y2);
}

void Toolkit::RestoreBackground(int x, int y, int slot)
{
    if (slot < 1 || slot > SaveSlotCount)
        return;
    // PutImageBlock empties the slot, so a second restore without a new save draws nothing.
    PutImageBlock(x, y, slots_[static_cast<std::size_t>(slot)]);
}

// Polls mouse and keys until Return or the right button alone ends the input; either way the text
// typed so far is returned. Letters are turned into capitals before they are checked against the
// allowed set, so that set needs capitals.
std::string Toolkit::EditField(std::string_view prompt, std::string_view allowed)
{
    const int p = static_cast<int>(prompt.size());
    const int fieldX = FieldLeft + 8 * p;
    // A prompt of 10 characters leaves (369 - 80) / 8, rounded to 36 characters. From 46
    // characters on the result is 0 or less, and no input is accepted.
    const int maxCharacters = RoundHalfEven((369.0 - 8.0 * p) / 8.0);
    std::string text;
    char c = ' ';
    int buttons = 0;
    do {
        buttons = mouse().GetButtonPress(LeftButton).buttons;
        // Reset on each pass, so that a pass without a key does not act on the previous one again.
        c = ' ';
        if (FieldKeyWaiting()) {
            c = ToCapital(ReadFieldKey());
            if (c != '\0' && allowed.find(c) != std::string_view::npos &&
                static_cast<int>(text.size()) < maxCharacters)
                text.push_back(c);
            if (c == Backspace && !text.empty())
                text.pop_back();
            // The whole field is cleared and redrawn after each key, which also removes the last
            // glyph after a backspace.
            CursorHidden hidden(mouse());
            // A prompt that fills the window leaves no field to clear.
            if (fieldX <= FieldRight)
                FillBackground(fieldX, FieldTop, FieldRight, FieldBottom);
            graphics().SetColor(LightCyan);
            graphics().OutTextXY(fieldX, FieldTextY, text);
        }
    } while (c != CarriageReturn && buttons != 2);
    Pause();
    return text;
}

namespace {

// The dialog frame shared by the three Ask operations.
class DialogFrame {
public:
    // The saved rectangle is 5 pixels larger than the window on each side, enough for its outer
    // line and the 4-pixel shadow. A message box opened while the frame lives would take over the
    // same slot, and the area under the dialog would be lost.
    DialogFrame(Toolkit& toolkit, std::string_view prompt) : toolkit_(toolkit), hidden_(toolkit.mouse())
    {
        toolkit_.SaveBackground(115, 215, 525, 265, DialogSlot);
        toolkit_.DrawWindow(120, 220, 400, 40, LightMagenta);
        toolkit_.DrawShadowText(130, 237, LightMagenta, prompt);
        toolkit_.Pause();
    }
    // The body runs before hidden_ is destroyed, so the cursor guard still holds while the
    // background is put back.
    ~DialogFrame() { toolkit_.RestoreBackground(115, 215, DialogSlot); }
    DialogFrame(const DialogFrame&) = delete;
    DialogFrame& operator=(const DialogFrame&) = delete;

private:
    Toolkit& toolkit_;
    CursorHidden hidden_;
};

} // namespace

std::string Toolkit::AskText(std::string_view prompt, std::string_view defaultText)
{
    DialogFrame frame(*this, prompt);
    std::string typed = EditField(prompt, TextCharacters);
    // An empty field stands for the default, so a user cannot enter an empty text when the default
    // is not empty.
    return typed.empty() ? std::string(defaultText) : typed;
}

float Toolkit::AskReal(std::string_view prompt, float defaultValue)
{
    DialogFrame frame(*this, prompt);
    std::string typed = EditField(prompt, RealCharacters);
    return typed.empty() ? defaultValue : ParseReal(typed).value;
}

std::int16_t Toolkit::AskInteger(std::string_view prompt, std::int16_t defaultValue)
{
    const ParsedInteger typed = AskWholeNumber(prompt, defaultValue);
    // Keeps the low 16 bits, so larger numbers wrap: 40000 becomes -25536 and 70000 becomes 4464.
    // AskWholeNumber returns the value before this cut.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(typed.value & 0xFFFF));
}

ParsedInteger Toolkit::AskWholeNumber(std::string_view prompt, std::int16_t defaultValue)
{
    DialogFrame frame(*this, prompt);
    std::string typed = EditField(prompt, IntegerCharacters);
    if (typed.empty())
        return {defaultValue, 0};
    return ParseInteger(typed);
}

void Toolkit::ShowMessage(std::string_view text)
{
    SaveBackground(115, 295, 525, 345, DialogSlot);
    // The title is passed empty because the text is drawn separately, at its own height.
    DrawTitledWindow(120, 300, 400, 40, DarkGray, LightGray, DarkGray, Black, "");
    // A longer text would run past the saved rectangle and stay on the screen.
    DrawCentredText(120, 520, 315, LightCyan, text.substr(0, MessageCharacters));
}

void Toolkit::CloseMessage()
{
    // The corner must be the one ShowMessage saved from. The size comes from the saved block, so
    // this closes the taller box of ShowLongMessageWait as well.
    RestoreBackground(115, 295, DialogSlot);
}

// The key that ends the wait of a box that keeps it is not read: it is put
// aside for the next input field, with any other typed while the box was up.
// Keys put aside before, for an earlier box, do not end this one. A box that
// takes its key drops it and the others typed while it was up.
void Toolkit::WaitForButtonOrKey(ClosingKey closing)
{
    while (mouse().GetButtonPress(LeftButton).buttons == 0 && !platform_.KeyPressed()) {
    }
    if (closing == ClosingKey::Taken)
        platform_.DropWaitingKeys();
    else
        KeepWaitingKeys();
}

void Toolkit::KeepWaitingKeys()
{
    // Keys beyond the limit are still read, but dropped; otherwise the loop would not come to an
    // end.
    while (platform_.KeyWaiting()) {
        const int key = platform_.ReadKey();
        if (keysForNextField_.size() < KeptKeysLimit)
            keysForNextField_.push_back(key);
    }
}

// A field reads the keys put aside by message boxes before those typed since.
bool Toolkit::FieldKeyWaiting()
{
    // ReadFieldKey has to look in the same order as this test, the queue first and then the
    // keyboard.
    return !keysForNextField_.empty() || platform_.KeyPressed();
}

int Toolkit::ReadFieldKey()
{
    if (keysForNextField_.empty())
        return platform_.ReadKey();
    const int key = keysForNextField_.front();
    keysForNextField_.pop_front();
    return key;
}

// Shows at most MessageCharacters of the text, and the key that closes the box is kept as input
// for the next field. ShowLongMessageWait differs in both points.
void Toolkit::ShowMessageWait(std::string_view text)
{
    ShowMessage(text);
    Pause();
    WaitForButtonOrKey(ClosingKey::KeptForNextField);
    CloseMessage();
    Pause();
}

std::vector<std::string> Toolkit::MessageLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (text.size() > MessageLineCharacters) {
        // The search includes the position just past a full line, so a line may use its whole
        // length when a space follows. With a limit of 10, "one two three four" would split into
        // "one two" and "three four".
        std::size_t cut = text.rfind(' ', MessageLineCharacters);
        // Without a usable space the word is cut at the limit. A space at position 0 counts as
        // none, since cutting there would give an empty line.
        if (cut == std::string_view::npos || cut == 0)
            cut = MessageLineCharacters;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    // An empty text still gives one empty line, so callers can rely on at least one.
    if (!text.empty() || lines.empty())
        lines.emplace_back(text);
    // Whatever does not fit into the box is dropped without a sign.
    if (lines.size() > MessageBoxLines)
        lines.resize(MessageBoxLines);
    return lines;
}

void Toolkit::ShowLongMessageWait(std::string_view text)
{
    if (text.size() <= MessageCharacters) {
        ShowMessage(text);
        Pause();
        WaitForButtonOrKey(ClosingKey::Taken);
        CloseMessage();
        Pause();
        return;
    }
    // The box of ShowMessage, 12 pixels taller for every further line.
    std::vector<std::string> lines = MessageLines(text);
    // Three lines give 24 extra pixels: the box becomes 64 high, the saved area ends at row 369,
    // and the lines stand at 315, 327 and 339.
    const int extra = 12 * static_cast<int>(lines.size() - 1);
    SaveBackground(115, 295, 525, 345 + extra, DialogSlot);
    DrawTitledWindow(120, 300, 400, 40 + extra, DarkGray, LightGray, DarkGray, Black, "");
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawCentredText(120, 520, 315 + 12 * static_cast<int>(i), LightCyan, lines[i]);
    Pause();
    WaitForButtonOrKey(ClosingKey::Taken);
    CloseMessage();
    Pause();
}

// Closes by itself after the delay; keys typed meanwhile are not read here and stay with the
// platform.
void Toolkit::ShowDone()
{
    ShowMessage("Done !");
    platform_.Delay(DoneMessageMs);
    CloseMessage();
}

Click Toolkit::WaitForClick()
{
    int buttons = 0;
    do {
        buttons = mouse().GetButtonPress(LeftButton).buttons;
        // Emptying the keyboard on every pass saves typed keys for the next field while the user
        // has yet to click.
        KeepWaitingKeys();
    } while (buttons <= 0);
    // The position is read after the press was noticed, so it is where the pointer stands at that
    // moment.
    MouseState state = mouse().GetMouseState();
    return Click{state.x, state.y, buttons};
}

Click Toolkit::WaitForClickOrEscape()
{
    for (;;) {
        const int buttons = mouse().GetButtonPress(LeftButton).buttons;
        // Keys are taken before the button is looked at. If both come in one pass the click is
        // returned and the Escape is used up.
        const bool escaped = TakeEscape();
        if (buttons > 0) {
            MouseState state = mouse().GetMouseState();
            return Click{state.x, state.y, buttons};
        }
        if (escaped)
            return Click{0, 0, 0, true};
    }
}

// Keys typed before Escape are kept for the next input field; Escape and the
// keys typed after it went to the pop-up that Escape closes, and go with it.
bool Toolkit::TakeEscape()
{
    while (platform_.KeyWaiting()) {
        const int key = platform_.ReadKey();
        if (key == Key::Escape) {
            platform_.DropWaitingKeys();
            return true;
        }
        if (keysForNextField_.size() < KeptKeysLimit)
            keysForNextField_.push_back(key);
        // The scan code of an extended key goes with its 0, even as a 27.
        if (key == 0 && platform_.KeyWaiting()) {
            const int scanCode = platform_.ReadKey();
            if (keysForNextField_.size() < KeptKeysLimit)
                keysForNextField_.push_back(scanCode);
        }
    }
    // By now the waiting keys have been read, and put aside as far as the limit allowed.
    return false;
}

void Toolkit::MouseFullScreen()
{
    mouse().SetMouseXRange(0, graphics().GetMaxX());
    mouse().SetMouseYRange(0, graphics().GetMaxY());
}

// The arguments come as both x limits, then both y limits, unlike the corner pairs of the drawing
// methods. The limits last until they are set again, for example by MouseFullScreen.
void Toolkit::SetMouseWindow(int x1, int x2, int y1, int y2)
{
    mouse().SetMouseXRange(x1, x2);
    mouse().SetMouseYRange(y1, y2);
}

ImageBlock Toolkit::GrabImageBlock(int x1, int y1, int x2, int y2)
{
    ImageBlock block;
    block.sizeBytes = graphics().ImageSize(x1, y1, x2, y2);
    block.image = graphics().GetImage(x1, y1, x2, y2);
    // This flag, not the size, tells the other methods that the block has a picture.
    block.held = true;
    return block;
}

// Empties the block whether or not the write succeeds, so a caller that needs the picture after a
// failure must copy it first.
bool Toolkit::WriteImageBlock(ImageBlock& block, std::string_view fileName)
{
    std::string bytes = EncodeImage(block.image);
    FreeImageBlock(block);
    File file(std::fopen(HostPath(fileName).c_str(), "wb"));
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release() gives up ownership so that the file is not closed twice. The result of fclose
    // counts too, since buffered bytes may fail to reach the disk only then; it comes first so
    // that the file is closed even after a short write.
    return std::fclose(file.release()) == 0 && written;
}

bool Toolkit::ReadImageBlock(ImageBlock& block, std::string_view fileName)
{
    // Emptied before anything can fail, so on false the block is not held and PutImageBlock draws
    // nothing from it.
    FreeImageBlock(block);
    File file(std::fopen(HostPath(fileName).c_str(), "rb"));
    if (!file)
        return false;
    std::string bytes;
    char buffer[8192];
    std::size_t got = 0;
    // Reads to the end in pieces; a read error also ends the loop, and DecodeImage then rejects
    // the data if bytes are lacking.
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    if (!DecodeImage(bytes, block.image))
        return false;
    block.sizeBytes = static_cast<unsigned>(bytes.size());
    block.held = true;
    return true;
}

void Toolkit::PutImageBlock(int x, int y, ImageBlock& block)
{
    // A block that could not be read back leaves the screen as it is.
    if (block.held) {
        CursorHidden hidden(mouse());
        graphics().PutImage(x, y, block.image);
    }
    FreeImageBlock(block);
}

void Toolkit::FreeImageBlock(ImageBlock& block)
{
    block = ImageBlock{};
}

std::array<std::string, 3> Toolkit::ScreenFileNames(std::string_view base)
{
    std::string name(base);
    return {name + "_1", name + "_2", name + "_3"};
}

bool Toolkit::SaveScreenToFiles(std::string_view base)
{
    CursorHidden hidden(mouse());
    std::array<std::string, 3> names = ScreenFileNames(base);
    std::array<ImageBlock, 3> unwritten{};
    bool allWritten = true;
    for (std::size_t i = 0; i < ScreenBands.size(); ++i) {
        // Registered first, so a window closed midway never leaves a band behind.
        platform_.AddTemporaryFile(names[i]);
        ImageBlock block = GrabImageBlock(0, ScreenBands[i].top, 639, ScreenBands[i].bottom);
        // WriteImageBlock empties its block, so this copy is what remains if the write fails.
        ImageBlock copy = block;
        if (!WriteImageBlock(block, names[i])) {
            unwritten[i] = std::move(copy);
            allWritten = false;
        }
    }
    // Full success discards bands kept from an earlier failed save under this name. After a
    // failure the entry is replaced as a whole, and bands that were written stay not held in it,
    // so loading takes those from their files.
    if (allWritten)
        unwrittenBands_.erase(std::string(base));
    else
        unwrittenBands_[std::string(base)] = std::move(unwritten);
    return allWritten;
}

// A band kept in memory goes before its file, which may be incomplete after a failed write. The
// band is copied, not moved, so the same screen can be loaded again until DeleteScreenFiles is
// called.
bool Toolkit::LoadScreenFromFiles(std::string_view base)
{
    CursorHidden hidden(mouse());
    std::array<std::string, 3> names = ScreenFileNames(base);
    auto kept = unwrittenBands_.find(base);
    bool allRead = true;
    for (std::size_t i = 0; i < ScreenBands.size(); ++i) {
        ImageBlock block;
        if (kept != unwrittenBands_.end() && kept->second[i].held)
            block = kept->second[i];
        else
            allRead = ReadImageBlock(block, names[i]) && allRead;
        PutImageBlock(0, ScreenBands[i].top, block);
    }
    return allRead;
}

void Toolkit::DeleteScreenFiles(std::string_view base)
{
    // Each name is forgotten only after its file has been erased, so until then it stays
    // registered for the platform's own clean-up.
    for (const std::string& name : ScreenFileNames(base)) {
        EraseFile(name);
        platform_.ForgetTemporaryFile(name);
    }
    if (auto kept = unwrittenBands_.find(base); kept != unwrittenBands_.end())
        unwrittenBands_.erase(kept);
}

} // namespace quanvex
