// `quanvex build --stereogram`: written in each format with its options, the
// class of --class or of a structure file, and its usage errors.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/export/run_tool.h"
#include "tests/model/scratch_directory.h"
#include "tests/model/test_data.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::RunTool;
using testing::ExamplePath;
using testing::ScratchDirectory;

// The four crystals take turns at the three formats, and outside tools then read the results, so a
// zero exit code alone does not pass for a usable file.
TEST(StereogramCommand, WritesEachFormatThatItsReadersTake)
{
    ScratchDirectory here;
    // A row is a whole argument list with the input at index 1, which the failure message in the
    // loop prints to tell the runs apart.
    const std::vector<std::vector<std::string>> runs = {
        {"build", ExamplePath("QUARTZ.IND"), "--class", "32", "--stereogram", "quartz.svg", "--zones", "--forms"},
        {"build", ExamplePath("GARNET.IND"), "--space-group", "Ia-3d", "--stereogram", "garnet.pdf", "--net", "10",
         "--projection", "equal-area"},
        {"build", ExamplePath("CALCITE.IND"), "--stereogram", "calcite.png", "--size", "300", "--background", "black",
         "--clinographic"},
        {"build", std::string(QUANVEX_TEST_DATA) + "/structures/urea.cif", "--bfdh", "5", "--stereogram", "urea.svg"},
    };
    for (const auto& arguments : runs) {
        // The runs share one directory, so each needs an output name of its own; the checks after
        // the loop read those names.
        const CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments[1] << ": " << run.err;
    }
    EXPECT_EQ(RunTool("rsvg-convert -o quartz.png quartz.svg").first, 0);
    EXPECT_EQ(RunTool("rsvg-convert -o urea.png urea.svg").first, 0);
    // The txtwrite device turns the PDF's text into plain text, and -sOutputFile=- sends it to
    // standard output, where the legend can be searched.
    const auto [gs, said] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- garnet.pdf");
    EXPECT_EQ(gs, 0) << said;
    // Ia-3d has a centre of symmetry, so its legend must name one; urea below is the opposite
    // case.
    EXPECT_NE(said.find("centre of symmetry"), std::string::npos) << said;
    // The file tool prints a PNG's width and height, so --size 300 must have given a square of 300
    // by 300 pixels.
    EXPECT_NE(RunTool("file calcite.png").second.find("300 x 300"), std::string::npos);
    // Urea's class -42m has no centre; its file says so without --class.
    EXPECT_EQ(here.Read("urea.svg").find("centre"), std::string::npos);
}

TEST(StereogramCommand, UsageErrorsAndAnOutputThatCannotBeWritten)
{
    ScratchDirectory here;
    // Wrong or misplaced options exit with 2, while an output name that cannot be used, by its
    // ending or its directory, exits with 1.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--zones"}, 2, "--zones requires --stereogram"},
        {{"--net", "10"}, 2, "--net requires --stereogram"},
        {{"--stereogram", "s.svg", "--net", "0"}, 2, "--net"},
        {{"--stereogram", "s.svg", "--projection", "polar"}, 2, "--projection"},
        {{"--size", "300"}, 2, "--size and --background go with --image or --stereogram"},
        {{"--stereogram", "s.gif"}, 1, "s.gif: the name must end in .svg, .pdf or .png"},
        {{"--stereogram", "missing/s.svg"}, 1, "missing/s.svg"},
    };
    for (const auto& c : cases) {
        // Each case adds its own arguments to a plain build of the cube, so the error is due to
        // those.
        std::vector<std::string> arguments = {"build", ExamplePath("CUBE.IND")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Two of the refused cases name s.svg, those with --net 0 and --projection polar, so one look
    // after the loop covers both.
    EXPECT_FALSE(std::filesystem::exists(here.path() / "s.svg"));
}

} // namespace
} // namespace quanvex
