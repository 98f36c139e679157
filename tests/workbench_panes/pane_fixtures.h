// Crystals for the panes' tests, written by the tests themselves, and the
// built program run on them.
//
//   ScratchDirectory here;                                  // the current folder while it lives
//   HeldCrystal held = HeldFrom(here, "oct.ind", Octahedron);
//   CommandOutcome run = RunCommand(here, {"measure", "oct.ind", "--json"});
#pragma once

#include <QtTest>

#include <string>

#include "api/crystal.h"
#include "tests/cli/command_run.h"

namespace quanvex::testing {

// A regular octahedron, {111} of a cubic cell.
inline const char* const Octahedron =
    "8.08 8.08 8.08 90 90 90\r\n8\r\n"
    "1 1 1 1.0 3\r\n1 1 -1 1.0 3\r\n1 -1 1 1.0 3\r\n1 -1 -1 1.0 3\r\n"
    "-1 1 1 1.0 3\r\n-1 1 -1 1.0 3\r\n-1 -1 1 1.0 3\r\n-1 -1 -1 1.0 3\r\n";

// A tetragonal prism {100} with {001} and the bipyramid {111}: poles off
// the cube's directions, and (001) over (00-1) at the centre.
inline const char* const Tetragonal =
    "4 4 6 90 90 90\r\n14\r\n"
    "1 0 0 1.0 1\r\n-1 0 0 1.0 1\r\n0 1 0 1.0 1\r\n0 -1 0 1.0 1\r\n0 0 1 1.5 2\r\n0 0 -1 1.5 2\r\n"
    "1 1 1 1.3 3\r\n1 1 -1 1.3 3\r\n1 -1 1 1.3 3\r\n1 -1 -1 1.3 3\r\n"
    "-1 1 1 1.3 3\r\n-1 1 -1 1.3 3\r\n-1 -1 1 1.3 3\r\n-1 -1 -1 1.3 3\r\n";

// The crystal of a description written into the folder, read as `build NAME` reads it.
inline HeldCrystal HeldFrom(const ScratchDirectory& here, const std::string& name, const char* description,
                            const std::string& symmetry = "")
{
    here.Write(name, description);
    ReadRequest request;
    request.path = name;
    request.symmetry = symmetry;
    HeldResult read = ReadHeldCrystal(request);
    if (!read.ok())
        qFatal("%s", read.problem.message.c_str());
    return read.crystal;
}

} // namespace quanvex::testing
