// `quanvex build --net FILE`: the paper net read back by Ghostscript and
// rsvg-convert, its title line and elements, --net DEG still the stereogram's,
// and the refusals.
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <sstream>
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

// The sizes of the text spans Ghostscript reads from a PDF, in points.
std::vector<double> SpanSizes(const std::string& xml)
{
    std::vector<double> sizes;
    for (std::size_t at = xml.find("<span "); at != std::string::npos; at = xml.find("<span ", at + 1)) {
        const std::size_t size = xml.find("size=\"", at);
        if (size != std::string::npos)
            sizes.push_back(std::stod(xml.substr(size + 6)));
    }
    return sizes;
}

// The whole words of Ghostscript's text of a net below its title lines: runs
// of characters without spaces.
std::multiset<std::string> Words(const std::string& text)
{
    std::multiset<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("largest") != std::string::npos)
            continue;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            words.insert(word);
    }
    return words;
}

// A cube 80 mm along its edges (139 mm corner to corner) does not fit an A4
// page as one piece: it is cut into pieces on two pages, the program says so,
// and every edge number stands on both sides of its edge across the pieces.
TEST(NetCommand, ANetLargerThanThePageIsCutIntoPiecesAndThePagesCounted)
{
    ScratchDirectory here;
    CommandOutcome run = RunCommand(here, {"build", ExamplePath("CUBE.IND"), "--net", "cube.pdf", "--model-size", "139"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("cube.pdf: 2 pages (the net cut into 3 pieces to fit)\n"), std::string::npos) << run.out;
    EXPECT_EQ(RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -r10 -sDEVICE=png16m -sOutputFile=page-%d.png cube.pdf").first, 0);
    EXPECT_TRUE(std::filesystem::exists(here.path() / "page-2.png"));
    EXPECT_FALSE(std::filesystem::exists(here.path() / "page-3.png"));
    const auto [gs, text] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- cube.pdf");
    ASSERT_EQ(gs, 0) << text;
    EXPECT_NE(text.find("CUBE, largest width 139 mm"), std::string::npos) << text;
    EXPECT_NE(text.find("(page 2 of 2)"), std::string::npos) << text;
    EXPECT_NE(text.find("The largest width is the largest distance between two corners of the folded model."),
              std::string::npos);
    // A cube has 12 edges; 5 stay folded in the unfolding, 2 of them cut to fit: 9 numbers, each twice.
    const std::multiset<std::string> words = Words(text);
    for (int number = 1; number <= 9; ++number)
        EXPECT_EQ(words.count(std::to_string(number)), 2u) << number << "\n" << text;
    EXPECT_EQ(words.count("10"), 0u);

    // An SVG holds both pages, one under the other; the program says so too.
    run = RunCommand(here, {"build", ExamplePath("CUBE.IND"), "--net", "cube.svg", "--model-size", "139"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("cube.svg: 2 pages (the net cut into 3 pieces to fit)\n"), std::string::npos) << run.out;
    const std::string svg = here.Read("cube.svg");
    EXPECT_NE(svg.find("<g id=\"page-2\""), std::string::npos);
    EXPECT_EQ(RunTool("rsvg-convert -o cube-svg.png cube.svg").first, 0);
    EXPECT_NE(RunTool("file cube-svg.png").second.find("PNG image"), std::string::npos);

    // One page as unfolded, said as well.
    run = RunCommand(here, {"build", ExamplePath("CUBE.IND"), "--net", "small.pdf", "--model-size", "80"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("small.pdf: 1 page\n"), std::string::npos) << run.out;
}

// A garnet ({110} and {211}) printed small: Ghostscript reads no word under
// 6 points, and the faces too small for their (hkl) are named by letters in a
// legend on the page.
TEST(NetCommand, ASmallGarnetsNetHasNoWordUnderSixPointsAndALegend)
{
    ScratchDirectory here;
    std::string lines;
    int faces = 0;
    for (const auto& [form, distance] : {std::pair{std::array{1, 1, 0}, 1.0}, std::pair{std::array{2, 1, 1}, 1.06}}) {
        std::set<std::array<int, 3>> seen;
        std::array<int, 3> p = form;
        std::sort(p.begin(), p.end());
        do
            for (int signs = 0; signs < 8; ++signs) {
                const std::array<int, 3> hkl = {signs & 1 ? -p[0] : p[0], signs & 2 ? -p[1] : p[1], signs & 4 ? -p[2] : p[2]};
                if (seen.insert(hkl).second) {
                    lines += std::to_string(hkl[0]) + " " + std::to_string(hkl[1]) + " " + std::to_string(hkl[2]) + " " +
                             std::to_string(distance) + " 4\n";
                    ++faces;
                }
            }
        while (std::next_permutation(p.begin(), p.end()));
    }
    here.Write("garnet.ind", "12 12 12 90 90 90\n" + std::to_string(faces) + "\n" + lines);
    const CommandOutcome run = RunCommand(here, {"build", "garnet.ind", "--net", "garnet.pdf", "--model-size", "35"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("36 faces, 36 present"), std::string::npos) << run.out;
    const auto [gs, xml] =
        RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=- garnet.pdf");
    ASSERT_EQ(gs, 0) << xml;
    const std::vector<double> sizes = SpanSizes(xml);
    ASSERT_GT(sizes.size(), 100u);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 6.0 - 1e-3);
    // The legend's first line: a letter, then its face.
    const std::string text = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- garnet.pdf").second;
    EXPECT_EQ(Words(text).count("A"), 2u) << text;   // on its face and in the legend
}

} // namespace
} // namespace quanvex
