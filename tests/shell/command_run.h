// Runs the built program with a batch command in a scratch directory and
// keeps what it printed.
//
//   ScratchDirectory here;
//   Outcome outcome = RunCommand(here, "measure", {"cube.ind", "--json"});
//   EXPECT_EQ(outcome.exitCode, 0);   // outcome.out, outcome.err: the texts printed
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex::testing {

using Outcome = CommandOutcome;

// Runs "quanvex COMMAND ARGUMENTS..." in the scratch directory; what it prints
// is caught beside the directory, so the directory holds only what it left.
inline Outcome RunCommand(const ScratchDirectory& here, const std::string& command,
                          std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), command);
    return RunCommand(here, arguments);
}

} // namespace quanvex::testing
