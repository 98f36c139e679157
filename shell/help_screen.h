// The help screen of the main screen (F1 or ?): one window over the working
// area listing the mouse gestures, the keys and the buttons, in the program's
// own window style. A click or any key closes it and the screen under it
// comes back exactly as it was.
//
//   ShowHelpScreen(app);   // returns once the help is closed and the button let go
#pragma once

#include <span>
#include <string_view>

namespace quanvex {

struct Application;

// The lines of the help, top to bottom; the first is its heading.
std::span<const std::string_view> HelpLines();

void ShowHelpScreen(Application& app);

} // namespace quanvex
