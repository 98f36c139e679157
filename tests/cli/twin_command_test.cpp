// Twins from the command line: the models closed as admesh and assimp read
// them, the pictures as rsvg and Ghostscript render them, the measures as
// JSON, and bad twin laws refused in one line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/cli/command_run.h"
#include "tests/export/run_tool.h"

namespace quanvex {
namespace {

using testing::RunCommand;
using testing::RunTool;
using testing::ScratchDirectory;

// After the cell and the number of faces, each line has the indices and then the distance from the
// centre. All eight faces are at 1.0, which gives the volume that TwinMeasure expects.
const char* const Octahedron =
    "8.08 8.08 8.08 90 90 90\r\n8\r\n"
    "1 1 1 1.0 3\r\n1 1 -1 1.0 3\r\n1 -1 1 1.0 3\r\n1 -1 -1 1.0 3\r\n"
    "-1 1 1 1.0 3\r\n-1 1 -1 1.0 3\r\n-1 -1 1 1.0 3\r\n-1 -1 -1 1.0 3\r\n";

// Six faces at distance 1 make a cube of edge 2, whose corners lie at about 1.73 from the centre.
// The refusal of a composition plane at 9 rests on this.
const char* const Cube =
    "5.46 5.46 5.46 90 90 90\r\n6\r\n"
    "1 0 0 1 14\r\n-1 0 0 1 14\r\n0 1 0 1 14\r\n0 -1 0 1 14\r\n0 0 1 1 14\r\n0 0 -1 1 14\r\n";

// Opened as binary so that no byte is changed on the way, which the fixed offsets in StlEdges
// need. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each edge of a binary STL, by its two corners' coordinates, and how many
// triangles have it.
std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> StlEdges(const std::string& bytes)
{
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    std::uint32_t count = 0;
    // A binary STL has an 80-byte header and then the number of triangles in 4 bytes,
    // little-endian. The copy takes them in the host's byte order, so the host must be
    // little-endian too.
    std::memcpy(&count, bytes.data() + 80, 4);
    for (std::uint32_t t = 0; t < count; ++t) {
        std::array<std::array<float, 3>, 3> corner{};
        // A triangle takes 50 bytes: 12 for its normal, 36 for three corners of three floats, and
        // 2 more. The corners of triangle 1 thus start at 84 + 50 + 12 = 146.
        std::memcpy(corner.data(), bytes.data() + 84 + 50 * t + 12, 36);
        for (int k = 0; k < 3; ++k) {
            // The remainder closes the triangle: after corners 0-1 and 1-2 comes 2-0.
            auto a = corner[static_cast<std::size_t>(k)], b = corner[static_cast<std::size_t>((k + 1) % 3)];
            // Neighbouring triangles run along their common edge in opposite directions, so the
            // two ends are put in order to give one key. Corners match only when their floats are
            // equal, so even a tiny gap between neighbours shows up as separate edges.
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    return edges;
}

struct TwinCase {
    const char* name;
    const char* description;
    // The twin options are kept apart from the rest so that build and measure can be given the
    // very same law.
    std::vector<std::string> twin;
    const char* legend;   // the stereogram's
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TwinCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TwinCase& c, std::ostream* out)
{
    *out << c.name;
}

class TwinOutputs : public ::testing::TestWithParam<TwinCase> {};

TEST_P(TwinOutputs, ModelsCloseAndPicturesRender)
{
    const TwinCase& c = GetParam();
    ScratchDirectory here;
    here.Write("twin.ind", c.description);
    // One run writes all the outputs, so the models and pictures checked below come from the same
    // twin.
    std::vector<std::string> arguments = {"build", "twin.ind", "--stl", "twin.stl", "--obj", "twin.obj",
                                          "--glb", "twin.glb", "--image", "twin.svg", "--labels",
                                          "--stereogram", "poles.pdf", "--mode", "colours"};
    arguments.insert(arguments.end(), c.twin.begin(), c.twin.end());
    const testing::CommandOutcome run = RunCommand(here, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("twin of "), std::string::npos) << run.out;

    const auto [admeshCode, admesh] = RunTool("cd " + here.path().string() + " && admesh twin.stl");
    EXPECT_EQ(admeshCode, 0) << admesh;
    // Zeros here mean that admesh had nothing to repair, so the mesh was closed and consistently
    // oriented as written. One part means that the individuals form one connected surface. The
    // spaces belong to admesh's table and must match exactly.
    for (const char* line : {"Number of parts       :     1", "Degenerate facets     :     0", "Edges fixed           :     0",
                             "Facets removed        :     0", "Facets added          :     0", "Facets reversed       :     0",
                             "Backwards edges       :     0", "Normals fixed         :     0"})
        EXPECT_NE(admesh.find(line), std::string::npos) << line << "\n" << admesh;
    // A count of 1 would be an open border, and more than 2 would be several sheets meeting on one
    // edge.
    for (const auto& [edge, triangles] : StlEdges(ReadFile(here.path() / "twin.stl")))
        EXPECT_EQ(triangles, 2);

    // The volume admesh finds is the one measure gives.
    std::vector<std::string> measure = {"measure", "twin.ind", "--json"};
    measure.insert(measure.end(), c.twin.begin(), c.twin.end());
    const testing::CommandOutcome measured = RunCommand(here, measure);
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    const nlohmann::json line = nlohmann::json::parse(measured.out);
    const double volume = line["twin"]["volume"].get<double>();
    const std::size_t at = admesh.find("Volume   :");
    ASSERT_NE(at, std::string::npos) << admesh;
    // The label "Volume   :" is 10 characters long, and stod skips the blanks after it and stops
    // at the end of the number. The tolerance is relative because the STL holds single-precision
    // floats: for a volume of 6.93 it is about 0.00007.
    EXPECT_NEAR(std::stod(admesh.substr(at + 10)), volume, 1e-5 * volume);

    for (const char* model : {"twin.obj", "twin.glb"}) {
        const auto [code, info] = RunTool("cd " + here.path().string() + " && assimp info " + model);
        EXPECT_EQ(code, 0) << model << "\n" << info;
    }
    // Each individual in a shade of its own.
    const std::string materials = ReadFile(here.path() / "twin.mtl");
    EXPECT_NE(materials.find("_twin_1"), std::string::npos) << materials;

    const auto [svgCode, svg] = RunTool("cd " + here.path().string() + " && rsvg-convert twin.svg -o twin.png");
    EXPECT_EQ(svgCode, 0) << svg;
    // The nullpage device interprets the page and draws nothing, so this run checks that
    // Ghostscript can read the PDF; the next one extracts its words.
    const auto [pdfCode, pdf] =
        RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + (here.path() / "poles.pdf").string());
    EXPECT_EQ(pdfCode, 0) << pdf;
    // The stereogram's legend names the law's plane or axis beside its mark.
    const auto [textCode, words] =
        RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- " + (here.path() / "poles.pdf").string());
    EXPECT_EQ(textCode, 0) << words;
    EXPECT_NE(words.find(c.legend), std::string::npos) << words;
}

// The cases cover a contact twin with a composition plane, a penetration twin without one, and a
// law of two operations with a stated angle. The last argument makes each name a part of the
// test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Twins, TwinOutputs,
    ::testing::Values(TwinCase{"spinel_contact", Octahedron, {"--twin-plane", "1,1,1", "--composition", "1,1,1"},
                               "twin plane (111)"},
                      TwinCase{"fluorite_penetration", Cube, {"--twin-axis", "1,1,1"}, "twin axis [111]"},
                      TwinCase{"trilling", Cube, {"--twin-axis", "1,1,0:120", "--twin-axis", "1,1,0:120"},
                               "twin axis [110] 120"}),
    [](const ::testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

TEST(TwinMeasure, SpinelTwinKeepsTheOctahedronsVolumeAndMarksReentrantEdges)
{
    ScratchDirectory here;
    here.Write("oct.ind", Octahedron);
    const testing::CommandOutcome run =
        RunCommand(here, {"measure", "oct.ind", "--json", "--twin-plane", "1,1,1", "--composition", "1,1,1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json twin = nlohmann::json::parse(run.out)["twin"];
    EXPECT_EQ(twin["individuals"], 2);
    // An octahedron with its faces at distance 1 has corners at √3 on the axes and a volume of 4/3
    // · (√3)³ = 4√3, about 6.93. The composition plane through the centre halves it, and the half
    // and its mirror image add up to the same volume.
    EXPECT_NEAR(twin["volume"].get<double>(), 4 * std::sqrt(3.0), 1e-12);
    int reentrant = 0;
    for (const auto& edge : twin["edges"])
        reentrant += edge["reentrant"].get<bool>() ? 1 : 0;
    // The contact section is a hexagon with a side from each of the six faces that cross it. These
    // lean alternately towards and away from the plane, so the mirror image makes three of the six
    // sides reentrant and three salient.
    EXPECT_EQ(reentrant, 3);
    for (const auto& face : twin["faces"])
        EXPECT_TRUE(face["individual"] == 0 || face["individual"] == 1);
}

TEST(TwinOrder, OperationsActInTheOrderGiven)
{
    // A mirror then a half turn differs from the half turn then the mirror.
    ScratchDirectory here;
    here.Write("c.ind", "5 6 7 90 100 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1.3 2\r\n0 -1 0 1.3 2\r\n"
                        "1 1 1 1.5 3\r\n-1 -1 -1 1.5 3\r\n");
    const testing::CommandOutcome first =
        RunCommand(here, {"measure", "c.ind", "--json", "--twin-plane", "0,0,1", "--twin-axis", "1,1,0"});
    const testing::CommandOutcome second =
        RunCommand(here, {"measure", "c.ind", "--json", "--twin-axis", "1,1,0", "--twin-plane", "0,0,1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Only the first operation of each list is compared. With the options swapped it must change
    // from the mirror to the axis, so the order between two different options is kept and they are
    // not grouped by kind.
    const nlohmann::json a = nlohmann::json::parse(first.out)["twin"]["operations"];
    const nlohmann::json b = nlohmann::json::parse(second.out)["twin"]["operations"];
    EXPECT_EQ(a[0]["element"], "mirror");
    EXPECT_EQ(b[0]["element"], "axis");
}

TEST(TwinRefusals, OneLineAndExitTwo)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    // The rows cover laws that make no twin, such as a mirror the cube already has, values that
    // cannot be read, and options that do not go together. The plane at 9 is a valid one that lies
    // beyond the cube's corners.
    const Case cases[] = {
        {{"--twin-plane", "1,0,0"}, "no twin: the mirror across (1 0 0) maps the crystal onto itself"},
        {{"--twin-plane", "0,0,0"}, "the twin plane (0 0 0) is no plane"},
        {{"--twin-axis", "1,1,1", "--composition", "1,1,1:9"}, "the composition plane (1 1 1) at 9 misses the crystal"},
        {{"--twin-axis", "1,1"}, "--twin-axis: write three whole numbers and an angle"},
        {{"--twin-axis", "1,1,1:400"}, "--twin-axis: the angle must be a number of degrees"},
        {{"--twin-plane", "1.5,1,1"}, "--twin-plane: write three whole numbers"},
        {{"--composition", "1,1,1"}, "--composition goes with --twin-plane or --twin-axis"},
        {{"--twin-axis", "1,1,1", "--twin-axis", "1,0,0", "--composition", "1,1,1"}, "a contact twin takes one"},
        {{"--twin-axis", "1,1,1", "--png", "x.png"}, "--png, --ps and --shp show one crystal"},
        {{"--twin-axis", "1,1,1", "--net", "x.svg"}, "--net unfolds one convex crystal, not a twin"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"build", "cube.ind"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testing::CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The one line end shows that the refusal comes alone, with no usage text or second error
        // after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A law the lattice does not allow is built, with a warning.
    const testing::CommandOutcome odd = RunCommand(here, {"measure", "cube.ind", "--twin-axis", "0,0,1:45"});
    EXPECT_EQ(odd.exitCode, 0) << odd.err;
    EXPECT_NE(odd.err.find("warning: the turn of 45 degrees about [0 0 1] is not a twin law of this lattice"),
              std::string::npos)
        << odd.err;
}

} // namespace
} // namespace quanvex
