// --face-indices: a predicted habit written, measured and tabled by its
// faces' coprime indices instead of the reflections whose spacings placed
// them; the habit itself is the same either way.
#include <cstdlib>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// Calcite in R-3c: (0 0 6) is the first allowed reflection along c. Garnet in
// Ia-3d: {110} is placed by (2 2 0).
const char* const CalciteCif = "data_calcite\n_cell_length_a 4.99\n_cell_length_b 4.99\n_cell_length_c 17.06\n"
                               "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
                               "_symmetry_space_group_name_H-M 'R -3 c'\n";
// No faces are listed, so every face of the habit comes from the prediction.
const char* const GarnetCell = "11.526 11.526 11.526 90 90 90\r\n0\r\n";

// One face of a written description. The indices are kept as numbers, to be divided and
// multiplied; the rest stays text, so that any change in how it is written shows.
struct FaceLine {
    int h, k, l;
    std::string rest;   // distance and colour
};

// Reads the faces of a description in the order they are written, one from each line after the two
// header lines.
std::vector<FaceLine> FaceLines(const std::string& description)
{
    std::istringstream in(description);
    std::string line;
    // The cell and the number of faces are passed over; the face lines start at the third line.
    std::getline(in, line);
    std::getline(in, line);
    std::vector<FaceLine> faces;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        FaceLine face;
        fields >> face.h >> face.k >> face.l;
        std::getline(fields, face.rest);
        faces.push_back(face);
    }
    return faces;
}

// Gives the text from the first place where the name occurs to the end of that line, or an empty
// string when the name is not in the report.
std::string Field(const std::string& report, const std::string& name)
{
    const std::size_t at = report.find(name);
    return at == std::string::npos ? "" : report.substr(at, report.find('\n', at) - at);
}

TEST(FaceIndices, AHabitIsWrittenByCoprimeIndicesAndStaysTheSameHabit)
{
    ScratchDirectory here;
    here.Write("calcite.cif", CalciteCif);
    here.Write("garnet.ind", GarnetCell);
    struct Case {
        std::vector<std::string> source;
        std::set<std::vector<int>> reflectionFaces;   // faces that change, as reflections
    };
    // The listed faces are samples, given as reflections with a common divisor: (0 0 6) must
    // become (0 0 1), and (2 2 0) must become (1 1 0). Garnet's form has twelve faces, of which
    // three are named, some with negative indices.
    const std::vector<Case> cases = {
        {{"calcite.cif", "--bfdh", "3"}, {{0, 0, 6}, {0, 0, -6}}},
        {{"garnet.ind", "--space-group", "Ia-3d", "--bfdh", "2"}, {{2, 2, 0}, {0, -2, 2}, {-2, 0, -2}}},
    };
    for (const Case& c : cases) {
        // Both runs get the same source and options; only --face-indices and the target's name
        // differ.
        std::vector<std::string> reflection = {"forms"}, coprime = {"forms"};
        reflection.insert(reflection.end(), c.source.begin(), c.source.end());
        coprime.insert(coprime.end(), c.source.begin(), c.source.end());
        reflection.insert(reflection.end(), {"-o", "reflection.ind"});
        coprime.insert(coprime.end(), {"--face-indices", "-o", "coprime.ind"});
        const CommandOutcome byReflection = RunCommand(here, reflection);
        const CommandOutcome byFace = RunCommand(here, coprime);
        ASSERT_EQ(byReflection.exitCode, 0) << byReflection.err;
        ASSERT_EQ(byFace.exitCode, 0) << byFace.err;
        // The table names the form and its reflection either way, with the same shares.
        EXPECT_EQ(byReflection.out, byFace.out);

        const std::vector<FaceLine> asReflections = FaceLines(here.Read("reflection.ind"));
        const std::vector<FaceLine> asFaces = FaceLines(here.Read("coprime.ind"));
        // The loop below reads both lists by the same position, so a difference in length has to
        // end the test here.
        ASSERT_EQ(asReflections.size(), asFaces.size());
        std::set<std::vector<int>> changed;
        for (std::size_t n = 0; n < asFaces.size(); ++n) {
            const FaceLine& r = asReflections[n];
            const FaceLine& f = asFaces[n];
            // std::gcd ignores signs and passes over zeros: for (0 -2 2) it gives 2, so the face
            // is (0 -1 1) and multiplying back restores the signs. For (0 0 -6) it gives 6.
            const int divisor = std::gcd(std::gcd(r.h, r.k), r.l);
            EXPECT_EQ(std::gcd(std::gcd(f.h, f.k), f.l), 1) << f.h << f.k << f.l;
            EXPECT_EQ(std::vector<int>({f.h * divisor, f.k * divisor, f.l * divisor}),
                      std::vector<int>({r.h, r.k, r.l}));
            // Distance and colour must match to the letter: a face keeps the distance its
            // reflection gave it and is not placed anew from the smaller indices.
            EXPECT_EQ(f.rest, r.rest);
            if (divisor != 1)
                changed.insert({r.h, r.k, r.l});
        }
        // Makes sure that the habit really held reflections with a common divisor; if all indices
        // were coprime already, the comparisons above would pass without showing any change.
        for (const std::vector<int>& face : c.reflectionFaces)
            EXPECT_TRUE(changed.count(face)) << face[0] << face[1] << face[2];

        // measure from the source directly: the same solid, the faces named by face indices.
        std::vector<std::string> measure = {"measure"};
        measure.insert(measure.end(), c.source.begin(), c.source.end());
        const CommandOutcome measured = RunCommand(here, measure);
        // Added only after the first run, so that one list serves for both command lines.
        measure.push_back("--face-indices");
        const CommandOutcome measuredByFace = RunCommand(here, measure);
        ASSERT_EQ(measured.exitCode, 0) << measured.err;
        ASSERT_EQ(measuredByFace.exitCode, 0) << measuredByFace.err;
        // Only the lines that describe the solid are compared, since the names of the faces may
        // differ between the two reports.
        for (const char* field : {"volume", "surface", "vertices"})
            EXPECT_EQ(Field(measured.out, field), Field(measuredByFace.out, field)) << field;
    }
}

TEST(FaceIndices, GoesWithAPredictedHabitOnly)
{
    ScratchDirectory here;
    here.Write("garnet.ind", GarnetCell);
    // The symmetry is given and valid, so the missing --bfdh is the only thing to refuse. The
    // message has to name both options, the one given and the one it needs.
    const CommandOutcome alone = RunCommand(here, {"forms", "garnet.ind", "--space-group", "Ia-3d", "--face-indices"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("--face-indices"), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("--bfdh"), std::string::npos) << alone.err;
}

} // namespace
} // namespace quanvex
