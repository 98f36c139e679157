// The help screen of the main screen (F1 or ?): one window over the working
// area listing the mouse gestures, the keys and the buttons, in the program's
// own window style. A click or any key closes it and the screen under it
// comes back exactly as it was.
//
//   ShowHelpScreen(app);   // returns once the help is closed and the button let go
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace quanvex {

struct Application;

// The lines of the help, top to bottom; the first is its heading.
std::span<const std::string_view> HelpLines();

void ShowHelpScreen(Application& app);

// Draws a window over the screen at (x, y) of that size (drawing-window
// coordinates, 5 pixels of shadow and frame around it included) and keeps it
// until a click or a key (used up); then the screen under it comes back and
// the button is let go. The help and the stereogram (shell/stereogram_screen.h) show so.
void ShowUntilClickOrKey(Application& app, int x, int y, int width, int height, const std::function<void()>& draw);

} // namespace quanvex
