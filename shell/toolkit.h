// The small widget toolkit every screen of the program draws with: graphics
// start and stop, framed boxes and buttons, shadowed texts, message boxes,
// one-line input dialogs, the three save slots for pop-ups, the screen band
// files, the click wait, a beep and a pause.
//
//   Toolkit toolkit(platform);              // one per run, owned with the Platform
//   toolkit.StartGraphics();
//   toolkit.DrawButton(25, 25, 30, 30, 1, LightGray, DarkGray);
//   toolkit.DrawCentredText(0, 639, 8, LightGray, "Viewing Crystal Shape of File: ");
//   float step = toolkit.AskReal("Set Angle in [30.0 ]: ", 30.0f);
//   Click click = toolkit.WaitForClick();   // screen x, y, buttons (bit 0 left, 1 right, 2 middle)
//   toolkit.SaveBackground(10, 10, 200, 100, 2);   // a pop-up's slot
//   toolkit.RestoreBackground(10, 10, 2);
//   toolkit.SaveScreenToFiles("v"); ... toolkit.LoadScreenFromFiles("v"); toolkit.DeleteScreenFiles("v");
//
// All coordinates are those of the current drawing window (the viewport): on
// the main screen that is the screen rectangle (0, 25)-(639, 479). Mouse
// positions and mouse ranges are screen coordinates. Boxes take x, y and a
// width and height that are one less than the pixel count, so the right edge
// is x + w and the bottom edge y + h. Every drawing operation hides the mouse
// cursor while it draws.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_stream.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "postscript/time_stamp.h"

namespace quanvex {

struct Click {
    int x = 0;        // screen coordinates
    int y = 0;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    bool escaped = false;  // WaitForClickOrEscape: Escape was pressed instead
};

// A saved rectangle of the screen and its size in bytes.
struct ImageBlock {
    Image image;
    unsigned sizeBytes = 0;
    bool held = false;
    bool empty() const { return !held; }
};

// The characters each input dialog accepts (after conversion to capitals).
// The text set holds character 21, the section sign of the display font.
inline constexpr std::string_view TextCharacters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ: .,;_/\\%$\x15&#*~^+-!?=(){}[]";
inline constexpr std::string_view RealCharacters = "+-.0123456789";
inline constexpr std::string_view IntegerCharacters = "+-0123456789";

// Save slots: 1 is free for any caller, 2 belongs to the pop-up menus,
// 3 to the input dialogs and message boxes of the toolkit itself.
inline constexpr int SaveSlotCount = 3;
inline constexpr int MenuSlot = 2;
inline constexpr int DialogSlot = 3;

// What a message box holds: 400 pixels of 8-pixel characters, with a margin
// when a text is broken into lines, and at most this many lines.
inline constexpr std::size_t MessageCharacters = 50;
inline constexpr std::size_t MessageLineCharacters = 48;
inline constexpr std::size_t MessageBoxLines = 6;

// Hides the mouse cursor for the lifetime of the guard (the driver counts hides).
class CursorHidden {
public:
    explicit CursorHidden(MouseDriver& mouse) : mouse_(mouse) { mouse_.HideMouse(); }
    ~CursorHidden() { mouse_.ShowMouse(); }
    CursorHidden(const CursorHidden&) = delete;
    CursorHidden& operator=(const CursorHidden&) = delete;

private:
    MouseDriver& mouse_;
};

class Toolkit {
public:
    explicit Toolkit(Platform& platform);
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    Platform& platform() { return platform_; }
    Graphics& graphics() { return platform_.graphics; }
    MouseDriver& mouse() { return platform_.mouse; }

    // Graphics on in the 640 x 480 16-colour mode with the arrow cursor; off again.
    void StartGraphics();
    void StopGraphics();

    // The clock to the minute, and as "(hh:mm/day.month.year)", for example "(09:05/3.7.1996)".
    ClockReading ReadClock();
    std::string TimeStampText();

    void Pause();   // 400 ms
    void Beep();    // 5000 Hz for 10 ms

    // Boxes and buttons.
    void FillBackground(int x1, int y1, int x2, int y2);            // corners, dark grey
    void FillBox(int x1, int y1, int x2, int y2, int colour);       // corners
    void DrawButton(int x, int y, int w, int h, int thickness, int frameColour, int fillColour);
    void DrawSunkenBevel(int x, int y, int w, int h, int thickness);
    void DrawRaisedBevel(int x, int y, int w, int h, int lightColour, int darkColour);
    void DrawFrame(int x, int y, int w, int h, int outerColour);
    void DrawWindow(int x, int y, int w, int h, int outerColour);
    void DrawTitledWindow(int x, int y, int w, int h, int fillColour, int outerColour,
                          int frameColour, int titleColour, std::string_view title);

    // Texts in the 8 x 8 font.
    void DrawShadowText(int x, int y, int colour, std::string_view text);
    void DrawVerticalText(int x, int y, int colour, std::string_view text);
    void DrawCentredText(int x1, int x2, int y, int colour, std::string_view text);
    void DrawCentredPlainText(int x1, int x2, int y, int colour, std::string_view text);
    // The offset that centres n characters between x1 and x2 (halves to even).
    static int CentringOffset(int x1, int x2, std::size_t characters);

    // Pop-ups keep the screen under them in one of the save slots (1 to 3).
    void SaveBackground(int x1, int y1, int x2, int y2, int slot);
    void RestoreBackground(int x, int y, int slot);
    bool SlotTaken(int slot) const;

    // One-line input inside the dialog window; the typed text, in capitals.
    std::string EditField(std::string_view prompt, std::string_view allowed);
    std::string AskText(std::string_view prompt, std::string_view defaultText);
    float AskReal(std::string_view prompt, float defaultValue);
    std::int16_t AskInteger(std::string_view prompt, std::int16_t defaultValue);
    // The typed whole number in full, before AskInteger keeps its low 16 bits:
    // the value and the parse error position (0 when the text is a number;
    // the default with position 0 when nothing was typed).
    ParsedInteger AskWholeNumber(std::string_view prompt, std::int16_t defaultValue);

    // Message boxes.
    void ShowMessage(std::string_view text);
    void CloseMessage();
    // Until a button or a key. The keys typed while the box is up are not
    // read: they are kept for the next input field, whenever one opens, and
    // no screen in between sees them.
    void ShowMessageWait(std::string_view text);
    void ShowDone();
    // The program's own problems and warnings: a text too long for one box
    // line is broken at blanks into up to MessageBoxLines lines of one taller
    // box. Waits like ShowMessageWait, but takes the key that closes it (and
    // any other typed while it was up), so no later dialog reads it.
    void ShowLongMessageWait(std::string_view text);
    static std::vector<std::string> MessageLines(std::string_view text);

    // The mouse. A click wait reads no keys: those typed until the click is
    // seen are kept for the next input field, as message boxes keep theirs,
    // and act on no screen in between.
    Click WaitForClick();
    // The same, but Escape ends the wait too (escaped set, no position).
    Click WaitForClickOrEscape();
    // Whether Escape is among the keys waiting. Those before it are kept for
    // the next input field; Escape and those after it are dropped. Takes in
    // nothing new (the caller's own queries poll).
    bool TakeEscape();
    void MouseFullScreen();
    void SetMouseWindow(int x1, int x2, int y1, int y2);   // screen coordinates

    // Image blocks and the screen band files (base + "_1", "_2", "_3").
    ImageBlock GrabImageBlock(int x1, int y1, int x2, int y2);
    bool WriteImageBlock(ImageBlock& block, std::string_view fileName);
    bool ReadImageBlock(ImageBlock& block, std::string_view fileName);
    void PutImageBlock(int x, int y, ImageBlock& block);
    static void FreeImageBlock(ImageBlock& block);
    static std::array<std::string, 3> ScreenFileNames(std::string_view base);
    // False when a band could not be written (or read back); the others are
    // still done. A band that could not be written is kept in memory and put
    // back from there, so the screen comes back even on a full or read-only disk.
    bool SaveScreenToFiles(std::string_view base);
    bool LoadScreenFromFiles(std::string_view base);
    void DeleteScreenFiles(std::string_view base);

private:
    enum class ClosingKey : std::uint8_t { KeptForNextField, Taken };
    // More keys put aside than a field could take are not kept.
    static constexpr std::size_t KeptKeysLimit = 256;
    void WaitForButtonOrKey(ClosingKey closing);
    void KeepWaitingKeys();
    bool FieldKeyWaiting();
    int ReadFieldKey();
    void DrawShadowedBox(int x, int y, int w, int h, int frameColour, int fillColour, int outerColour);

    Platform& platform_;
    std::array<ImageBlock, SaveSlotCount + 1> slots_{};   // slot 0 unused
    std::map<std::string, std::array<ImageBlock, 3>, std::less<>> unwrittenBands_;
    // Keys that ended a message box, oldest first, for the next input field.
    std::deque<int> keysForNextField_;
};

} // namespace quanvex
