// The viewer: parses its options, picks the host (a window, or a script with
// --play) and runs the program until it ends.
#pragma once

namespace quanvex {

int RunViewer(int argc, char** argv);

} // namespace quanvex
