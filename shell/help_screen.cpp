/*
 * Puts up the help text and, more generally, a temporary window that stays until a click or a key.
 * ShowHelpScreen passes its drawing as a callback to ShowUntilClickOrKey, which saves the screen
 * below, runs the callback, waits, and then restores the picture and the drawing colour. The
 * window's height and the colour of a line both follow from the text table.
 */
#include "shell/help_screen.h"

#include <array>
#include <functional>

#include "shell/application.h"

namespace quanvex {

namespace {

// The layout of the strings matters: ShowHelpScreen treats two leading spaces as an entry and
// other text as a heading. The count must match the lines, as a larger one would add empty lines
// and a taller window.
constexpr std::array<std::string_view, 25> Lines = {
    "QUANVEX  -  mouse, wheel and keys",
    "",
    "On the picture",
    "  drag with the left button    turn the crystal",
    "  drag with the right button   move the picture",
    "  wheel                        zoom in and out",
    "Buttons at the left (the right mouse button turns the other way)",
    "  turn about the three axes, move, zoom, stereo pair, paper",
    "  the strips beside them: angle, perspective, zoom factor, stereo",
    "Menu bar: open *.shp or *.ind, Mode, Options, PostScript, Exit",
    "",
    "Keys",
    "  arrows             turn (with Shift: the other way)",
    "  Page Up/Down       turn about the axis towards you",
    "  + -                zoom in, zoom out",
    "  Home               the start-up view",
    "  C                  the clinographic view",
    "  S  P               stereo pair, perspective",
    "  M  L               next render mode, labels",
    "  F11, Alt+Enter     full screen",
    "  F1  ?              this help",
    "  Escape             closes a menu, a file list or this help",
    "  G                  the stereogram of the faces' poles",
    "",
    "A click or any key closes this help",
};

// Drawing-window coordinates of the help window: the chooser's width, as
// tall as the lines need.
constexpr int WindowX = 25;
constexpr int WindowY = 20;
constexpr int WindowWidth = 590;
constexpr int LineStep = 15;
constexpr int TextX = 45;
constexpr int TextY = WindowY + 15;
// 25 lines give 15 * 25 + 20 = 395, so the window ends at y 415.
constexpr int WindowHeight = LineStep * static_cast<int>(Lines.size()) + 20;

} // namespace

std::span<const std::string_view> HelpLines()
{
    return Lines;
}

void ShowUntilClickOrKey(Application& app, int x, int y, int width, int height, const std::function<void()>& draw)
{
    Toolkit& toolkit = app.toolkit;
    Graphics& graphics = toolkit.graphics();
    MouseDriver& mouse = toolkit.mouse();
    const int colour = graphics.GetColor();
    Image under;
    {
        // The cursor is hidden while the image is taken, or it would be saved with the picture and
        // painted back later. The block ends before the wait, so that the cursor is visible again.
        CursorHidden hidden(mouse);
        under = graphics.GetImage(x - 5, y - 5, x + width + 10, y + height + 10);
        draw();
    }
    // Until a click or a key; the key is used up. The screen comes back at
    // once, and a click's button must be let go before the main screen takes
    // clicks again.
    for (;;) {
        if (mouse.GetButtonPress(LeftButton).buttons != 0)
            break;
        if (app.platform.KeyWaiting()) {
            // A key that reads as 0 is followed by a second code, which is taken too, or the main
            // screen would see it as a key of its own.
            if (app.platform.ReadKey() == 0 && app.platform.KeyWaiting())
                app.platform.ReadKey();
            break;
        }
    }
    {
        CursorHidden hidden(mouse);
        graphics.PutImage(x - 5, y - 5, under);
    }
    graphics.SetColor(colour);
    // This waits for all buttons, not just the left one that closes the window.
    while (mouse.GetMouseState().buttons != 0) {
    }
}

void ShowHelpScreen(Application& app)
{
    Toolkit& toolkit = app.toolkit;
    ShowUntilClickOrKey(app, WindowX, WindowY, WindowWidth, WindowHeight, [&] {
        toolkit.DrawWindow(WindowX, WindowY, WindowWidth, WindowHeight, LightCyan);
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const int y = TextY + LineStep * static_cast<int>(i);
            if (i == 0 || i + 1 == Lines.size())
                toolkit.DrawShadowText(TextX, y, Yellow, Lines[i]);
            else
                toolkit.DrawShadowText(TextX, y, Lines[i].starts_with("  ") ? LightGray : LightCyan, Lines[i]);
        }
    });
}

} // namespace quanvex
