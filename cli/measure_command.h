// The measure command, for one crystal or a whole collection:
//
//   quanvex measure PATH... [--json] [--faces] [--edges]
//
// builds each description (or reads each shape file) and prints its volume,
// surface area, sphericity, widths along the cell edges and its forms with
// their share of the surface and where they vanish; --faces and --edges add
// the per-face and per-edge tables. With --json each file gives one line of
// JSON instead (JSON Lines). A file that cannot be read or measured (an open
// crystal among them) prints one line on standard error naming it; the others
// are still measured and the exit code is 2.
#pragma once

#include "cli/command.h"

namespace quanvex {

Subcommand AddMeasureCommand(CLI::App& program);

} // namespace quanvex
