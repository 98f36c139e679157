// `quanvex workbench`: its usage, its line in the program's help, and that
// only it opens the workbench module, so that no other run maps Qt.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// The bundled cube, copied into each test's folder.
void WriteCube(const ScratchDirectory& here)
{
    std::filesystem::copy_file(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/CUBE.IND", here.path() / "cube.ind");
}

TEST(WorkbenchCommand, HelpSaysHowToOpenIt)
{
    ScratchDirectory here;
    const CommandOutcome usage = RunCommand(here, {"workbench", "--help"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("Usage: quanvex workbench [OPTIONS] [FILE]"), std::string::npos) << usage.out;
    EXPECT_NE(usage.out.find("structure files (.cif, .mmcif"), std::string::npos) << usage.out;
    const CommandOutcome help = RunCommand(here, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("  workbench "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("quanvex workbench [FILE]"), std::string::npos) << help.out;
}

TEST(WorkbenchCommand, ItsFileBelongsToItAndAWordTooMany)
{
    ScratchDirectory here;
    WriteCube(here);
    const CommandOutcome extra = RunCommand(here, {"workbench", "cube.ind", "more.ind"});
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_NE(extra.err.find("quanvex workbench: "), std::string::npos) << extra.err;
    const CommandOutcome typo = RunCommand(here, {"workbenhc"});
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_NE(typo.err.find("did you mean workbench?"), std::string::npos) << typo.err;
}

// Without a display the window is not opened: one line, exit code 1.
TEST(WorkbenchCommand, NoDisplayIsOneLineAndExit1)
{
    if (!QUANVEX_WORKBENCH_BUILT)
        GTEST_SKIP() << "the workbench is not built (no Qt 6)";
    ScratchDirectory here;
    WriteCube(here);
    const std::string command = "cd " + testing::ShellQuoted(here.path().string()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                testing::ShellQuoted(QUANVEX_PROGRAM) + " workbench cube.ind 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string err = here.Read("err.txt");
    EXPECT_EQ(err.rfind("quanvex workbench: no display", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The dynamic loader lists every library it opens: batch commands and the
// workbench's own help open neither the module nor Qt.
TEST(WorkbenchCommand, OtherRunsLoadNeitherTheModuleNorQt)
{
    ScratchDirectory here;
    WriteCube(here);
    const std::vector<std::vector<std::string>> runs = {
        {"build", "cube.ind", "--image", "c.svg", "--stl", "c.stl"},
        {"measure", "cube.ind", "--class", "m-3m", "--json"},
        {"forms", "cube.ind", "--class", "m-3m"},
        {"workbench", "--help"},
        {"--help"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        std::string command = "cd " + testing::ShellQuoted(here.path().string()) + " && LD_DEBUG=files " +
                              testing::ShellQuoted(QUANVEX_PROGRAM);
        for (const std::string& argument : arguments)
            command += " " + testing::ShellQuoted(argument);
        command += " >/dev/null 2>loader.txt";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << arguments[0];
        const std::string loaded = here.Read("loader.txt");
        EXPECT_NE(loaded.find("libstdc++"), std::string::npos) << "the loader's list is there: " << arguments[0];
        EXPECT_EQ(loaded.find("libquanvex_workbench"), std::string::npos) << arguments[0];
        EXPECT_EQ(loaded.find("libQt6"), std::string::npos) << arguments[0];
    }
}

// The module the command opens is there, with its one entry point, and it
// is the only part of the program that needs Qt.
TEST(WorkbenchCommand, OnlyTheModuleNeedsQt)
{
    if (!QUANVEX_WORKBENCH_BUILT)
        GTEST_SKIP() << "the workbench is not built (no Qt 6)";
    ScratchDirectory here;
    const std::string folder = std::filesystem::path(QUANVEX_PROGRAM).parent_path().string();
    const std::string command = "cd " + testing::ShellQuoted(here.path().string()) + " && readelf -d " +
                                testing::ShellQuoted(QUANVEX_PROGRAM) + " >program.txt && readelf -d " +
                                testing::ShellQuoted(folder + "/libquanvex_workbench.so") +
                                " >module.txt && nm -D --defined-only " +
                                testing::ShellQuoted(folder + "/libquanvex_workbench.so") + " >symbols.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(here.Read("program.txt").find("libQt6"), std::string::npos);
    EXPECT_NE(here.Read("module.txt").find("libQt6Widgets"), std::string::npos);
    const std::string symbols = here.Read("symbols.txt");
    // Of functions, the entry point alone: the libraries linked in stay the module's own.
    std::size_t functions = 0;
    for (std::size_t at = symbols.find(" T "); at != std::string::npos; at = symbols.find(" T ", at + 1))
        ++functions;
    EXPECT_NE(symbols.find(" T quanvex_workbench_main\n"), std::string::npos) << symbols;
    EXPECT_EQ(functions, 1u) << symbols;
}

} // namespace
} // namespace quanvex
