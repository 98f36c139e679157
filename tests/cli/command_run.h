// Runs the built program with a command line in a scratch directory and
// keeps what it printed.
//
//   ScratchDirectory here;
//   CommandOutcome run = RunCommand(here, {"forms", "cell.ind", "--class", "m-3m"});
//   EXPECT_EQ(run.exitCode, 0);   // run.out, run.err: standard output and error
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/model/scratch_directory.h"

namespace quanvex::testing {

struct CommandOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline CommandOutcome RunCommand(const ScratchDirectory& here, const std::vector<std::string>& arguments)
{
    std::string command = "cd " + ShellQuoted(here.path().string()) + " && " + ShellQuoted(QUANVEX_PROGRAM);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    command += " >command.out 2>command.err";
    const int status = std::system(command.c_str());
    CommandOutcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = here.Read("command.out");
    outcome.err = here.Read("command.err");
    return outcome;
}

} // namespace quanvex::testing
