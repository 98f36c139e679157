// The viewer: picks the host (a window, or a script with --play) and runs the
// program until it ends.
//
//   ViewerOptions options{.script = "tour.play"};
//   return RunViewer(options);   // 0 done, 1 a shot not written or no display, 2 a bad script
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
