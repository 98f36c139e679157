// Crystals that were always built right keep every output byte for byte: the
// bundled examples and random crystals whose corners lie well apart (at least
// 0.04 in some coordinate), whose corners lie on a plane or well off it (0.012
// or more) and whose coordinates stay below a hundred. Their digests were
// recorded once in tests/data/recorded_outputs.txt.
//
// To record them again (only when an output is meant to change):
//   QUANVEX_RECORD_OUTPUTS=$PWD/tests/data/recorded_outputs.txt
//       build/test/tests/construction_tests --gtest_filter='RecordedOutputs.*'
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/crystal_builder.h"
#include "tests/construction/halfspace_reference.h"
#include "tests/construction/random_crystals.h"
#include "tests/construction/recorded_outputs.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ConstructionOutputDigests;
using testing::ScratchDirectory;

const std::string RecordFile = std::string(QUANVEX_TEST_DATA) + "/recorded_outputs.txt";

// Only the names are recorded for these; their text is read from the source tree at each run, so
// editing an example changes its digests and calls for a new recording.
const char* const Examples[] = {"ALBITE.IND", "BARYTE.IND",  "CALCITE.IND", "CUBE.IND",   "FLUORITE.IND", "GARNET.IND",
                                "GYPSUM.IND", "HALITE.IND",  "PYRITE.IND",  "QUARTZ.IND", "ZIRCON.IND"};

struct Recorded {
    std::string name;
    std::string description;   // empty for a bundled example
    std::string digests;
};

// "crystal NAME", the description lines each after "| ", the digest lines, a blank line.
std::vector<Recorded> ReadRecords(const std::string& path)
{
    // Each line is sorted by its first characters: the heading and the blank lines match no prefix
    // and are skipped. The "| " mark keeps a description line that begins with blanks from being
    // taken for a digest line. The line ends are put back here, "\r\n" for descriptions and "\n"
    // for digests, as the text compared later has them. A file that cannot be opened gives an
    // empty list.
    std::vector<Recorded> records;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("crystal ", 0) == 0)
            records.push_back({line.substr(8), "", ""});
        else if (line.rfind("| ", 0) == 0 && !records.empty())
            records.back().description += line.substr(2) + "\r\n";
        else if (line.rfind("  ", 0) == 0 && !records.empty())
            records.back().digests += line + "\n";
    }
    return records;
}

std::string ExampleText(const std::string& name)
{
    return testing::BytesOf(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/" + name);
}

std::string DigestsOf(const std::string& description)
{
    // A new directory for each crystal matters because the outputs have fixed relative names: a
    // file that one construction did not write could otherwise be picked up from the one before.
    ScratchDirectory here;
    here.Write("SHAPE/X.IND", description);
    return ConstructionOutputDigests("X.IND").Text();
}

// Whether a random crystal is one the construction always built right, judged
// on qhull's intersection of its own planes.
bool WellApart(const std::string& description)
{
    ScratchDirectory here;
    here.Write("SHAPE/X.IND", description);
    auto model = std::make_unique<CrystalModel>();
    if (!BuildCrystalAt(*model, "SHAPE/X.IND").ok())
        return false;
    // The reference works on the planes of the built model, so this judges how the planes were
    // intersected, not how they were derived from cell, indices and distances.
    const testing::ReferenceCrystal reference = testing::ReferenceIntersection(testing::ModelPlanes(*model));
    if (!reference.ok || int(reference.vertices.size()) != model->vertexCount)
        return false;
    for (std::size_t a = 0; a < reference.vertices.size(); ++a) {
        const testing::RefPoint& p = reference.vertices[a];
        for (double c : p)
            if (std::fabs(c) > 100)
                return false;
        // Each pair is visited once, and its largest coordinate difference counts: (1, 1, 1) and
        // (1.03, 1, 1) are too close, while 1.05 in place of 1.03 passes.
        for (std::size_t b = 0; b < a; ++b) {
            const testing::RefPoint& q = reference.vertices[b];
            if (std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])}) < 0.04)
                return false;
        }
        for (int f = 1; f <= model->faceCount; ++f) {
            const FacePlane& plane = model->planeList[f];
            // The plane equation gives the corner's distance from the face plane. Up to 0.00001
            // counts as lying on it and from 0.012 as clearly off; a corner at 0.005 is in between
            // and rules the crystal out.
            const double off = std::fabs(plane.nx * p[0] + plane.ny * p[1] + plane.nz * p[2] - plane.distance);
            if (off > 1e-5 && off < 0.012)
                return false;
        }
    }
    for (int f = 1; f <= model->faceCount; ++f) {
        // The reference counts its faces from 0 and the model from 1.
        const testing::ReferenceFace& face = reference.faces[static_cast<std::size_t>(f - 1)];
        if (face.present != model->faceVisible[f] || int(face.corners.size()) != model->cornerLists[f].count)
            return false;
    }
    return true;
}

std::vector<Recorded> RecordNow()
{
    // The examples go in with an empty description, which later tells the check to read their text
    // from the source tree.
    std::vector<Recorded> records;
    for (const char* example : Examples)
        records.push_back({example, "", DigestsOf(ExampleText(example))});
    const testing::CrystalKind kinds[] = {testing::CrystalKind::Plain, testing::CrystalKind::DonnayHarker,
                                          testing::CrystalKind::ThroughCorner, testing::CrystalKind::AlongEdge};
    const double sizes[] = {1, 3, 10, 30};
    int kept = 0;
    // The limit of 300 is tested once per seed, after all four kinds have had their turn, so up to
    // 303 can be kept: 299 before a seed and four more from it. The bound on the seed ends the
    // search if too few crystals qualify.
    for (std::uint64_t seed = 1; kept < 300 && seed < 8000; ++seed)
        for (testing::CrystalKind kind : kinds) {
            // The size follows from the seed, so the four kinds of one seed share it: seed 1 takes
            // 3 and seed 4 takes 1.
            const testing::RandomCrystal crystal = testing::MakeRandomCrystal({seed, kind, sizes[seed % 4]});
            if (!WellApart(crystal.description))
                continue;
            records.push_back({crystal.name, crystal.description, DigestsOf(crystal.description)});
            ++kept;
        }
    return records;
}

TEST(RecordedOutputs, CrystalsBuiltRightKeepEveryOutput)
{
    // With the variable set the test writes a new record and compares nothing.
    if (const char* target = std::getenv("QUANVEX_RECORD_OUTPUTS")) {
        std::ofstream out(target, std::ios::binary);
        out << "# Digests of the outputs of crystals that were built right; see unchanged_outputs_test.cpp.\n";
        for (const Recorded& r : RecordNow()) {
            out << "crystal " << r.name << "\n";
            std::istringstream lines(r.description);
            std::string line;
            while (std::getline(lines, line)) {
                // getline leaves the "\r" of a "\r\n" end in place. It is removed here and added
                // again by ReadRecords, so a description whose lines all end in "\r\n" comes back
                // byte for byte.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                out << "| " << line << "\n";
            }
            // The digests already end in a newline; this one makes the blank line between records.
            out << r.digests << "\n";
        }
        GTEST_SKIP() << "recorded into " << target;
    }
    const std::vector<Recorded> records = ReadRecords(RecordFile);
    // Without this a missing or cut-off record file would give few or no records, and the loop
    // below would pass without checking anything.
    ASSERT_GT(records.size(), 100u) << RecordFile;
    for (const Recorded& r : records) {
        const std::string description = r.description.empty() ? ExampleText(r.name) : r.description;
        EXPECT_EQ(DigestsOf(description), r.digests) << r.name << "\n" << description;
    }
}

} // namespace
} // namespace quanvex
