// A face at a negative central distance: its plane passes on the far side of
// the origin, so the crystal need not hold the origin, or may be nothing at
// all. build and measure take such a crystal as the same one: the same
// counts, the model's volume the one measured, the same refusal when the
// planes enclose nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// The volume a binary STL encloses, by the divergence theorem.
double StlVolume(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 84)
        return -1;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    double volume = 0;
    for (std::uint32_t t = 0; t < count && 84 + 50 * (t + 1) <= bytes.size(); ++t) {
        float c[9];
        std::memcpy(c, bytes.data() + 84 + 50 * t + 12, sizeof c);
        volume += (double(c[0]) * (double(c[4]) * c[8] - double(c[5]) * c[7]) -
                   double(c[1]) * (double(c[3]) * c[8] - double(c[5]) * c[6]) +
                   double(c[2]) * (double(c[3]) * c[7] - double(c[4]) * c[6])) / 6.0;
    }
    return volume;
}

// The number after "name": in a JSON line.
double JsonNumber(const std::string& json, const std::string& name)
{
    const std::size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::stod(json.substr(at + name.size() + 3));
}

TEST(NegativeDistance, BuildAndMeasureTakeTheCrystalAlike)
{
    const struct {
        const char* name;
        const char* description;
        int exitCode;        // of both
        const char* counts;  // build's first line
        double volume;
    } cases[] = {
        // A box from x = 2 to 4 (the origin outside it), its edge cut by (110) behind the origin.
        {"off the origin",
         "1 1 1 90 90 90\r\n7\r\n1 0 0 -2 1\r\n-1 0 0 4 1\r\n0 1 0 1 2\r\n0 -1 0 1 2\r\n0 0 1 1 3\r\n"
         "0 0 -1 1 3\r\n1 1 0 -1 4\r\n",
         0, "7 faces, 7 present, 10 vertices", 8.0 - (std::sqrt(2.0) - 1.0) * (std::sqrt(2.0) - 1.0)},
        // Below z = -1 and above z = 1 at once: nothing.
        {"nothing", "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 2\r\n0 -1 0 1 2\r\n0 0 1 -1 3\r\n"
                    "0 0 -1 -1 3\r\n",
         2, "6 faces, 0 present, 0 vertices", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory here;
        here.Write("crystal.ind", c.description);
        const CommandOutcome built = RunCommand(here, {"build", "crystal.ind", "--stl", "crystal.stl"});
        const CommandOutcome measured = RunCommand(here, {"measure", "crystal.ind", "--json"});
        EXPECT_EQ(built.exitCode, c.exitCode) << built.err;
        EXPECT_EQ(measured.exitCode, c.exitCode) << measured.err;
        EXPECT_EQ(built.out.substr(0, built.out.find('\n')), c.counts);
        if (c.exitCode != 0) {
            EXPECT_NE(built.err.find("enclose no crystal"), std::string::npos) << built.err;
            EXPECT_NE(measured.err.find("enclose no crystal"), std::string::npos) << measured.err;
            EXPECT_FALSE(std::filesystem::exists(here.path() / "crystal.stl"));
            continue;
        }
        EXPECT_EQ(JsonNumber(measured.out, "present"), 7);
        EXPECT_EQ(JsonNumber(measured.out, "vertices"), 10);
        EXPECT_NEAR(JsonNumber(measured.out, "volume"), c.volume, 1e-9);
        EXPECT_NEAR(StlVolume((here.path() / "crystal.stl").string()), c.volume, 1e-5);
    }
}

} // namespace
} // namespace quanvex
