// The window host is a module the program opens only for a window: batch and
// scripted runs never map the windowing libraries, and a missing module is
// named in one line.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;

struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Runs a shell command line in the scratch directory, standard error kept.
Outcome RunInScratch(const ScratchDirectory& here, const std::string& commandLine)
{
    const std::string command = "cd '" + here.path().string() + "' && " + commandLine + " >/dev/null 2>stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, here.Read("stderr.txt")};
}

const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                         "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n";

TEST(WindowModule, BatchAndScriptedRunsLoadNoWindowingLibrary)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    here.Write("tour.play", "wait 100\r\n");
    const std::string program = std::string("'") + QUANVEX_PROGRAM + "'";
    // The dynamic loader lists every library it opens.
    for (const std::string& arguments : {std::string("build cube.ind --png cube.png"), std::string("--play tour.play")}) {
        const Outcome outcome = RunInScratch(here, "LD_DEBUG=files " + program + " " + arguments);
        EXPECT_EQ(outcome.exitCode, 0) << arguments;
        EXPECT_NE(outcome.err.find("libpng"), std::string::npos) << "the loader's list is there: " << arguments;
        EXPECT_EQ(outcome.err.find("libSDL2"), std::string::npos) << arguments;
        EXPECT_EQ(outcome.err.find("libquanvex_window"), std::string::npos) << arguments;
    }
}

TEST(WindowModule, AMissingModuleIsNamedAndTheWindowRunEndsWith1)
{
    ScratchDirectory here;
    // The program alone, without the module beside it.
    std::filesystem::copy_file(QUANVEX_PROGRAM, here.path() / "quanvex");
    const Outcome outcome = RunInScratch(here, "./quanvex");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("quanvex: the window module libquanvex_window.so is missing"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

} // namespace
} // namespace quanvex
