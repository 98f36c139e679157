// Runs the built program with a command line in a scratch directory and
// keeps what it printed and how it ended.
//
//   ScratchDirectory here;
//   CommandOutcome run = RunCommand(here, {"forms", "cell.ind", "--class", "m-3m"});
//   EXPECT_EQ(run.exitCode, 0);   // run.out, run.err: standard output and error
//
// What it printed is caught in files beside the directory, so that the
// directory holds only what the program left in it; standard output can go
// elsewhere instead (a device node the test made), leaving run.out empty.
//
//   RunCommand(here, {"measure", "cube.ind"}, (here.path() / "full").string());
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

inline CommandOutcome RunCommand(const ScratchDirectory& here, const std::vector<std::string>& arguments,
                                 const std::string& standardOutput = "")
{
    const std::string caught = here.path().string() + ".caught";
    std::string command = "cd " + ShellQuoted(here.path().string()) + " && " + ShellQuoted(QUANVEX_PROGRAM);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    command += " >" + ShellQuoted(standardOutput.empty() ? caught + ".out" : standardOutput) + " 2>" +
               ShellQuoted(caught + ".err");
    const int status = std::system(command.c_str());
    auto take = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::remove(path.c_str());
        return text.str();
    };
    CommandOutcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = take(caught + ".out");
    outcome.err = take(caught + ".err");
    return outcome;
}

} // namespace quanvex::testing
