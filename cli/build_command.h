// The batch command for scripts and checks:
//
//   quanvex build PATH [--png FILE] [--shp FILE] [--ps FILE [--colour] [--title TEXT]]
//                      [--class SYMBOL | --space-group SYMBOL] [--dumps]
//
// builds (or, for a .shp file, reads) the crystal at PATH and prints
// "N faces, P present, V vertices". With --class or --space-group the face
// lines of a description stand for forms, expanded in memory first. It leaves
// nothing in the current folder but the outputs asked for; --dumps adds the
// construction's files CS_VTX.dat, CS_FCS0.dat and CS_FCS1.dat, as the viewer
// leaves them. A bad file prints one line on standard error and gives exit
// code 2; an output that cannot be written gives 1.
#pragma once

#include "cli/command.h"

namespace quanvex {

Subcommand AddBuildCommand(CLI::App& program);

} // namespace quanvex
