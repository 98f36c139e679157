/*
 * Shows the files that match a mask in four columns, highlights the name under the pointer and
 * hands back the one under the first button press. PlaceOf turns an entry number into a column and
 * line, and ChooserEntryAt turns a pointer position back into an entry number, so both must get
 * the same row count from ChooserRows. ChooseFile saves the screen before it draws, and both a
 * click and Escape pass through the code that restores it.
 */
#include "shell/file_chooser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/text_stream.h"
#include "platform/file_system.h"
#include "platform/screen_text.h"
#include "shell/toolkit.h"

namespace quanvex {

namespace {

// Rounds towards minus infinity, where C++ division rounds towards zero. A pointer at x 39 gives
// -1 / 150 = -1 and so column 0; plain division would put it in column 1.
int FloorDivide(int numerator, int denominator)
{
    int quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0))
        --quotient;
    return quotient;
}

struct Place {
    int column = 1;
    int line = 1;
};

Place PlaceOf(int entry, int rows)
{
    // Fills column by column: with 3 rows, entry 5 gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2.
    return {(entry - 1) / rows + 1, (entry - 1) % rows + 1};
}

void DrawEntry(Toolkit& toolkit, const std::vector<std::string>& names, int entry, int rows, int colour)
{
    Place place = PlaceOf(entry, rows);
    std::string_view name = names[static_cast<std::size_t>(entry - 1)];
    Graphics& g = toolkit.graphics();
    g.SetColor(colour);
    g.OutTextXY(50 + 150 * (place.column - 1), 60 + 10 * place.line,
                ScreenText(name).substr(0, ChooserColumnCharacters));
}

} // namespace

int ChooserRows(int listed)
{
    // The extra line makes up for rounding down: 10 names give 2.5, rounded to 2, and 3 lines hold
    // 12 places.
    return static_cast<int>(std::nearbyint(listed / 4.0)) + 1;
}

int ChooserEntryAt(int x, int y, int rows)
{
    int column = FloorDivide(x - 40, 150) + 1;
    int line = FloorDivide(y - 65, 10) - 2;
    return (column - 1) * rows + line;
}

std::string ChooserCountText(int found)
{
    std::int16_t shown = static_cast<std::int16_t>(std::min(found, 32767));
    std::string text = IntText(shown) + "files";
    if (found > ChooserCapacity)
        text += ", the first " + std::to_string(ChooserCapacity) + " shown";
    return text;
}

void ChooseFile(Toolkit& toolkit, std::string_view mask, std::string& name)
{
    std::vector<std::string> names = FindFiles(mask);
    const int found = static_cast<int>(names.size());
    if (found > ChooserCapacity)
        names.resize(ChooserCapacity);
    const int listed = static_cast<int>(names.size());
    const int rows = ChooserRows(listed);
    MouseDriver& mouse = toolkit.mouse();

    toolkit.SaveScreenToFiles(ChooserBandFiles);
    mouse.HideMouse();
    toolkit.DrawWindow(25, 45, 590, 12 * rows + 25, Yellow);
    toolkit.DrawShadowText(50, 52, Yellow, ChooserCountText(found));
    for (int entry = 1; entry <= listed; ++entry)
        DrawEntry(toolkit, names, entry, rows, LightGray);
    toolkit.SetMouseWindow(40, 600, 97, 10 * rows + 89);
    mouse.ShowMouse();
    toolkit.Pause();

    // Entry 1 counts as highlighted from the start, though nothing is drawn so.
    int highlighted = 1;
    toolkit.Pause();
    int entry = 0;
    int buttons = 0;
    do {
        buttons = mouse.GetButtonPress(LeftButton).buttons;
        // Escape leaves without a choice, as a click beside the list does.
        if (toolkit.TakeEscape()) {
            entry = 0;
            break;
        }
        MouseState state = mouse.GetMouseState();
        // A press that arrives between the two queries counts at once: a
        // short click must not slip through the loop.
        buttons |= state.buttons;
        entry = ChooserEntryAt(state.x, state.y, rows);
        // The highlight stays on the last name when the pointer leaves the names, but the choice
        // follows entry, so a click there picks nothing.
        if (entry != highlighted && entry >= 1 && entry <= listed) {
            CursorHidden hidden(mouse);
            DrawEntry(toolkit, names, highlighted, rows, LightGray);
            DrawEntry(toolkit, names, entry, rows, LightGreen);
            highlighted = entry;
        }
    } while (buttons <= 0);
    if (entry >= 1 && entry <= listed)
        name = names[static_cast<std::size_t>(entry - 1)];

    toolkit.MouseFullScreen();
    toolkit.LoadScreenFromFiles(ChooserBandFiles);
    toolkit.DeleteScreenFiles(ChooserBandFiles);
}

} // namespace quanvex
