// The viewer: picks the host (a window, or a script with --play) and runs the
// program until it ends.
//
//   ViewerOptions options{.script = "tour.play", .file = "crystals/QUARTZ.IND"};
//   return RunViewer(options);   // 0 done, 1 a shot not written or no display, 2 a bad script
//
// With a file the viewer enters the folder it works in (shell/start_file.h)
// and opens the file instead of the chooser; the script's pictures are still
// named from the folder it was started in.
#pragma once

#include <string>

namespace quanvex {

struct ViewerOptions {
    std::string script;   // --play SCRIPT: headless, driven by the script
    int scale = 0;        // --scale N: window pixels per screen pixel; 0 picks one
    std::string file;     // FILE: a description or shape file to open at start
};

int RunViewer(const ViewerOptions& options);

} // namespace quanvex
