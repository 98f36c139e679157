// The batch command for scripts and checks:
//
//   quanvex build PATH [--png FILE] [--shp FILE] [--ps FILE [--colour] [--title TEXT]]
//
// builds (or, for a .shp file, reads) the crystal at PATH in the current
// directory and prints "N faces, P present, V vertices". A bad file prints one
// line on standard error and gives exit code 2.
#pragma once

namespace quanvex {

int RunBuildCommand(int argc, char** argv);

} // namespace quanvex
