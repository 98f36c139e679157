// The command loop of the main screen and the commands that load a crystal.
//
//   ReloadCrystal(app);     // the description currentFileName, zoom reset, drawn
//   CommandLoop(app);       // clicks, drags, keys and the wheel to commands until
//                           // "Exit" or the title strip
//
// A crystal file that cannot be read shows a message naming the file and the
// problem; the picture is then empty. A chooser closed without a choice
// leaves the open crystal, its title and its picture as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quanvex {

struct Application;

// Reads and builds the description currentFileName (reporting a failure),
// without touching the zoom or the magnification flag.
bool BuildCurrentDescription(Application& app);

// Scales back to 10.0 and 1.0, shows the file's name, builds and draws it.
void ReloadCrystal(Application& app);

// The file chooser for the mask: the name the user chose, or nothing when it
// closed without a choice (an empty place, an empty list, or any other way).
std::optional<std::string> ChosenFileName(Application& app, std::string_view mask);

// Runs the command of one code; false for the codes that end the loop.
bool RunCommand(Application& app, int code, int buttons);

void CommandLoop(Application& app);

// Shows a problem in a message box (of several lines if need be) until a click or key.
void ShowProblem(Application& app, std::string_view text);

} // namespace quanvex
