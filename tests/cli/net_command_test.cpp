// `quanvex build --net FILE`: the paper net read back by Ghostscript and
// rsvg-convert, its title line and elements, --net DEG still the stereogram's,
// and the refusals.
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

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(NetCommand, PdfAndSvgNetsAreReadByGhostscriptAndRsvg)
{
    ScratchDirectory here;
    CommandOutcome run = RunCommand(here, {"build", ExamplePath("QUARTZ.IND"), "--net", "quartz-net.PDF", "--paper",
                                           "letter", "--model-size", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto [gs, text] =
        RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- quartz-net.PDF");
    EXPECT_EQ(gs, 0) << text;
    EXPECT_NE(text.find("QUARTZ, largest width 60 mm: cut along solid lines, fold along dashed lines"),
              std::string::npos)
        << text;
    EXPECT_EQ(RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -r20 -sDEVICE=png16m -sOutputFile=page-%d.png quartz-net.PDF")
                  .first,
              0);
    EXPECT_TRUE(std::filesystem::exists(here.path() / "page-1.png"));
    EXPECT_FALSE(std::filesystem::exists(here.path() / "page-2.png"));
    // Letter paper: 8.5 by 11 inches.
    EXPECT_NE(RunTool("file page-1.png").second.find("170 x 220"), std::string::npos);

    // GARNET: 98 faces; the SVG keeps each face a titled element, white with --plain.
    run = RunCommand(here, {"build", ExamplePath("GARNET.IND"), "--net", "garnet-net.svg", "--plain"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = here.Read("garnet-net.svg");
    const int faces = std::stoi(run.out.substr(run.out.find("faces, ") + 7));
    EXPECT_EQ(static_cast<int>(Count(svg, "<g><title>(")), faces) << run.out;
    EXPECT_GT(Count(svg, "<g><title>tab "), 0u);
    EXPECT_EQ(Count(svg, "fill=\"#ffffff\"/>"), static_cast<std::size_t>(faces) + 1);   // the page and the faces
    EXPECT_NE(svg.find("<title>(2-1-1)</title>"), std::string::npos);
    EXPECT_EQ(RunTool("rsvg-convert -o garnet-net.png garnet-net.svg").first, 0);
    EXPECT_NE(RunTool("file garnet-net.png").second.find("PNG image"), std::string::npos);
}

TEST(NetCommand, OneNetOptionForBothNetsAndItsRefusals)
{
    ScratchDirectory here;
    here.Write("open.ind", "1 1 1 90 90 90\n3\n1 0 0 1 1\n0 1 0 1 1\n0 0 1 1 1\n");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{ExamplePath("CUBE.IND"), "--stereogram", "s.svg", "--net", "15"}, 0, ""},
        {{ExamplePath("CUBE.IND"), "--net", "15"}, 2, "--net requires --stereogram"},
        {{ExamplePath("CUBE.IND"), "--net", "n.png"}, 2, "--net: a paper net's name must end in .pdf or .svg, found n.png"},
        {{ExamplePath("CUBE.IND"), "--net", "n.pdf", "--paper", "a5"}, 2, "--paper"},
        {{ExamplePath("CUBE.IND"), "--plain"}, 2, "--paper and --plain go with --net FILE.pdf|.svg"},
        {{ExamplePath("CUBE.IND"), "--net", "n.pdf", "--stl", "n.stl", "--model-size", "50"}, 2,
         "--model-size is a 3D model's width"},
        {{ExamplePath("CUBE.IND"), "--model-size", "50"}, 2, "--model-size goes with --stl, --obj, --glb or --net FILE"},
        {{ExamplePath("CUBE.IND"), "--net", "n.pdf", "--model-size", "500"}, 1,
         "n.pdf: at 500 mm a piece of the net is larger than an A4 page; the largest model that fits is "},
        {{ExamplePath("CUBE.IND"), "--net", "missing/n.svg"}, 1, "missing/n.svg"},
        {{"open.ind", "--net", "n.svg"}, 2, "no net written"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"build"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << arguments[2] << " " << arguments[3] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::exists(here.path() / "s.svg"));
    EXPECT_FALSE(std::filesystem::exists(here.path() / "n.pdf"));
    EXPECT_FALSE(std::filesystem::exists(here.path() / "n.svg"));
}

} // namespace
} // namespace quanvex
