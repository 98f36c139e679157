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

#include "tests/model/scratch_directory.h"

namespace quanvex::testing {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline Outcome RunCommand(const ScratchDirectory& here, const std::string& command,
                          const std::vector<std::string>& arguments)
{
    std::string line = "cd " + Quoted(here.path().string()) + " && " + Quoted(QUANVEX_PROGRAM) + " " + command;
    for (const std::string& argument : arguments)
        line += " " + Quoted(argument);
    line += " >stdout.txt 2>stderr.txt";
    const int status = std::system(line.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = here.Read("stdout.txt");
    outcome.err = here.Read("stderr.txt");
    return outcome;
}

} // namespace quanvex::testing
