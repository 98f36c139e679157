// Structure files (CIF, mmCIF) as sources of a habit: the symmetry each file
// gives, the habit it predicts against the same cell and space group typed
// by hand, one structure in two settings, and the refusals.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

std::string Fixture(const std::string& name)
{
    return std::string(QUANVEX_TEST_DATA) + "/structures/" + name;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find("\r\n"));
}

struct StructureCase {
    const char* file;
    const char* origin;        // the line on standard error, after "FILE (block NAME): "
    const char* typedCell;     // the same cell, as a description's first line
    const char* typedSymbol;   // the same space group for --space-group
};

const StructureCase Structures[] = {
    {"urea.cif", "P -4 21 m (No. 113) from 8 symmetry operators", "5.565 5.565 4.684 90 90 90", "P-421m"},
    {"monoclinic_p21c.cif", "P 1 21/c 1 (No. 14) from 4 symmetry operators", "7 8 11.873568 90 130.96574 90",
     "P21/c"},
    {"monoclinic_p21n.cif", "P 1 21/n 1 (No. 14) from 4 symmetry operators", "7 8 9 90 95 90", "P 1 21/n 1"},
    {"calcite_hexagonal.cif", "R -3 2/c :H (No. 167) from the symbol R -3 c", "4.99 4.99 17.061 90 90 120", "R-3c"},
    {"calcite_rhombohedral.cif", "R -3 2/c :R (No. 167) from the symbol R -3 c",
     "6.375108 6.375108 6.375108 46.079035 46.079035 46.079035", "R-3c:R"},
    {"halite.cif", "F 4/m -3 2/m (No. 225) from the space group number 225", "5.6402 5.6402 5.6402 90 90 90",
     "Fm-3m"},
    {"forsterite.cif", "P 21/b 21/n 21/m (No. 62) from the Hall symbol -P 2c 2ab", "4.7535 10.1943 5.9807 90 90 90",
     "Pbnm"},
    {"several_blocks.cif", "P 32 2 1 (No. 154) from the symbol P 32 2 1", "4.9134 4.9134 5.4052 90 90 120", "P3221"},
    {"lysozyme.mmcif", "P 43 21 2 (No. 96) from the symbol P 43 21 2", "79.1 79.1 37.9 90 90 90", "P43212"},
};

// Each file's symmetry is told in one line, and its habit is the one the same
// cell and space group typed by hand give, byte for byte.
TEST(StructureFiles, EachPredictsTheHabitOfItsCellAndSpaceGroupTypedByHand)
{
    for (const StructureCase& c : Structures) {
        ScratchDirectory here;
        const CommandOutcome fromFile = RunCommand(here, {"forms", Fixture(c.file), "--bfdh", "6"});
        ASSERT_EQ(fromFile.exitCode, 0) << c.file << ": " << fromFile.err;
        EXPECT_NE(fromFile.err.find(": " + std::string(c.origin) + "\n"), std::string::npos) << fromFile.err;
        here.Write("typed.ind", std::string(c.typedCell) + "\n0\n");
        const CommandOutcome typed = RunCommand(here, {"forms", "typed.ind", "--space-group", c.typedSymbol, "--bfdh", "6"});
        ASSERT_EQ(typed.exitCode, 0) << c.file << ": " << typed.err;
        EXPECT_EQ(fromFile.out, typed.out) << c.file;
    }
}

// The predicted forms of a JSON line by their indices on other axes (rows:
// what each old index adds to the new ones), with their distances.
std::map<std::vector<int>, double> FormDistances(const std::string& jsonLine, const std::vector<std::vector<int>>& axes)
{
    std::map<std::vector<int>, double> distances;
    const nlohmann::json line = nlohmann::json::parse(jsonLine);
    for (const auto& form : line["forms"]) {
        const std::vector<int> h = form["form"].get<std::vector<int>>();
        std::vector<int> moved(3, 0);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                moved[static_cast<std::size_t>(j)] += h[static_cast<std::size_t>(i)] * axes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        distances[moved] = form["distance"].get<double>();
    }
    return distances;
}

// One structure in P2_1/c and in P2_1/n (a' = a, c' = a + c, so that h' = h,
// k' = k, l' = h + l): the same forms at the same distances, each in its own
// axes and with the absences of its own operators.
TEST(StructureFiles, OneStructureInTwoSettingsHasOneHabit)
{
    ScratchDirectory here;
    const CommandOutcome c = RunCommand(here, {"forms", Fixture("monoclinic_p21c.cif"), "--bfdh", "8", "--json", "-o", "c.ind"});
    const CommandOutcome n = RunCommand(here, {"forms", Fixture("monoclinic_p21n.cif"), "--bfdh", "8", "--json", "-o", "n.ind"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    ASSERT_EQ(n.exitCode, 0) << n.err;
    // The file names its group P 21/c; its operators are those of P 1 21/n 1 and win.
    EXPECT_NE(n.err.find("warning: the symmetry operators give P 1 21/n 1 (No. 14) but the symbol P 21/c means "
                         "P 1 21/c 1 (No. 14); the operators are taken"),
              std::string::npos)
        << n.err;
    const auto inN = FormDistances(n.out, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    const auto fromC = FormDistances(c.out, {{1, 0, 1}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_EQ(inN.size(), 8u);
    for (const auto& [indices, distance] : fromC) {
        // A form and its opposite are one form in 2/m.
        auto found = inN.find(indices);
        if (found == inN.end())
            found = inN.find({-indices[0], -indices[1], -indices[2]});
        ASSERT_NE(found, inN.end()) << indices[0] << " " << indices[1] << " " << indices[2];
        EXPECT_NEAR(found->second, distance, 2e-6);
    }
}

// Calcite on hexagonal and on rhombohedral axes: the same forms, with the
// same numbers of faces at the same distances.
TEST(StructureFiles, AnRGroupOnBothAxesHasOneHabit)
{
    ScratchDirectory here;
    const auto forms = [&](const char* file) {
        const CommandOutcome run = RunCommand(here, {"forms", Fixture(file), "--bfdh", "6", "--json", "-o", "out.ind"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::pair<double, int>> found;
        const nlohmann::json line = nlohmann::json::parse(run.out);
        for (const auto& form : line["forms"])
            found.emplace_back(form["distance"].get<double>(), form["multiplicity"].get<int>());
        return found;
    };
    const auto onHexagonal = forms("calcite_hexagonal.cif");
    const auto onRhombohedral = forms("calcite_rhombohedral.cif");
    ASSERT_EQ(onHexagonal.size(), 6u);
    ASSERT_EQ(onRhombohedral.size(), onHexagonal.size());
    for (std::size_t n = 0; n < onHexagonal.size(); ++n) {
        EXPECT_NEAR(onRhombohedral[n].first, onHexagonal[n].first, 2e-6) << n;
        EXPECT_EQ(onRhombohedral[n].second, onHexagonal[n].second) << n;
    }
}

TEST(StructureFiles, TheTableTellsEachFormItsReflectionSpacingAndShareOfTheSurface)
{
    ScratchDirectory here;
    const CommandOutcome run = RunCommand(here, {"forms", Fixture("halite.cif"), "--bfdh", "3", "-o", "halite.ind"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "form        reflection   faces  d           distance  surface\n"
              "{1 1 1}     (1 1 1)          8  3.256371    1.000000   77.6 %\n"
              "{1 0 0}     (2 0 0)          6  2.820100    1.154701   22.4 %\n"
              "{1 1 0}     (2 2 0)         12  1.994112    1.632993    0.0 %\n");
    // The description keeps the cell's digits, without the uncertainty.
    EXPECT_EQ(FirstLine(here.Read("halite.ind")), "5.6402  5.6402  5.6402  90.00  90.00  90.00 ");
    // Without -o the description goes to standard output and the table to standard error.
    const CommandOutcome piped = RunCommand(here, {"forms", Fixture("halite.cif"), "--bfdh", "3"});
    EXPECT_EQ(piped.out, here.Read("halite.ind"));
    EXPECT_NE(piped.err.find("{1 0 0}     (2 0 0)"), std::string::npos) << piped.err;
    const auto line = nlohmann::json::parse(
        RunCommand(here, {"forms", Fixture("halite.cif"), "--bfdh", "3", "--json", "-o", "halite.ind"}).out);
    EXPECT_EQ(line["symmetry"], "F 4/m -3 2/m (No. 225)");
    EXPECT_EQ(line["forms"][1]["reflection"], nlohmann::json::array({2, 0, 0}));
    EXPECT_EQ(line["forms"][1]["multiplicity"], 6);
    EXPECT_NEAR(line["forms"][0]["surface_share"].get<double>(), 0.776, 0.001);
    EXPECT_EQ(line["forms"][2]["surface_share"], 0.0);
}

// build and measure take the structure file in one step, as the description
// forms writes would be built and measured.
TEST(StructureFiles, BuildAndMeasureTakeAStructureFileWithBfdh)
{
    ScratchDirectory here;
    ASSERT_EQ(RunCommand(here, {"forms", Fixture("urea.cif"), "--bfdh", "5", "-o", "urea.ind"}).exitCode, 0);
    const CommandOutcome built = RunCommand(here, {"build", Fixture("urea.cif"), "--bfdh", "5", "--shp", "urea.shp"});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.out, RunCommand(here, {"build", "urea.ind"}).out);
    EXPECT_EQ(built.out, "22 faces, 14 present, 16 vertices\n");
    const CommandOutcome measured = RunCommand(here, {"measure", Fixture("urea.cif"), "--bfdh", "5", "--json"});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    auto fromFile = nlohmann::json::parse(measured.out);
    auto fromDescription =
        nlohmann::json::parse(RunCommand(here, {"measure", "urea.ind", "--space-group", "P-421m", "--json"}).out);
    fromFile.erase("file");
    fromDescription.erase("file");
    EXPECT_EQ(fromFile, fromDescription);
    // The block is chosen by name.
    const CommandOutcome zircon = RunCommand(here, {"build", Fixture("several_blocks.cif"), "--block", "zircon", "--bfdh", "3"});
    EXPECT_EQ(zircon.exitCode, 0) << zircon.err;
    EXPECT_NE(zircon.err.find("(block zircon): I 41/a 2/m 2/d (No. 141)"), std::string::npos) << zircon.err;
    EXPECT_EQ(zircon.err.find("data blocks have a cell"), std::string::npos) << zircon.err;
}

struct BadStructure {
    const char* name;
    const char* text;             // the file's text; nullptr for a fixture
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;          // a part of the one line on standard error
};

TEST(StructureFiles, BadFilesAreRefusedInOneLineAndNothingIsWritten)
{
    const std::string urea = Fixture("urea.cif");
    const BadStructure cases[] = {
        {"plain.cif", "this is not\na CIF file\n", {}, 2, "plain.cif:1: is not a CIF file"},
        {"nocell.cif", "data_x\n_symmetry_space_group_name_H-M 'P 1'\n", {}, 2, "has no data block with a cell"},
        {"nogroup.cif",
         "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n_cell_angle_beta 90\n"
         "_cell_angle_gamma 90\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,y+1/2,-z'\n'y,x,z'\n",
         {}, 2, "the 3 symmetry operators of _symmetry_equiv_pos_as_xyz do not form a group"},
        {"badop.cif",
         "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,q'\n",
         {}, 2, "the symmetry operation 'x,y,q' cannot be read"},
        {"unknown.cif", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_symmetry_space_group_name_H-M 'P 7'\n",
         {}, 2, "unknown space group 'P 7'"},
        {"flat.cif",
         "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 10\n_cell_angle_beta 10\n"
         "_cell_angle_gamma 100\n",
         {}, 2, "the cell angles make no cell"},
        {"negative.cif", "data_x\n_cell_length_a -5\n_cell_length_b 5\n_cell_length_c 5\n", {}, 2,
         "the cell edge _cell_length_a must be a positive number, found -5"},
        {"urea.cif", nullptr, {"--block", "thiourea"}, 2, "has no data block thiourea; its blocks are urea"},
    };
    for (const BadStructure& c : cases) {
        ScratchDirectory here;
        std::string path = c.text ? c.name : urea;
        if (c.text)
            here.Write(c.name, c.text);
        std::vector<std::string> arguments = {"forms", path, "--bfdh", "3", "-o", "out.ind"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(here.path() / "out.ind")) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST(StructureFiles, MissingSymmetryIsP1WithAWarningAndMissingBfdhAUsageError)
{
    ScratchDirectory here;
    here.Write("bare.cif", "data_bare\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_beta 100\n");
    const CommandOutcome bare = RunCommand(here, {"forms", "bare.cif", "--bfdh", "3", "-o", "bare.ind"});
    EXPECT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_NE(bare.err.find("bare.cif (block bare): P 1 (No. 1), the file giving no symmetry"), std::string::npos);
    EXPECT_NE(bare.err.find("bare.cif: warning: the file gives no symmetry"), std::string::npos) << bare.err;
    EXPECT_EQ(FirstLine(here.Read("bare.ind")), "5.00  6.00  7.00  90.00  100.00  90.00 ");

    const CommandOutcome noForms = RunCommand(here, {"build", "bare.cif"});
    EXPECT_EQ(noForms.exitCode, 2);
    EXPECT_NE(noForms.err.find("bare.cif is a structure file: it gives a cell and a space group but no faces; "
                               "add --bfdh N"),
              std::string::npos)
        << noForms.err;
    // The user's space group takes the place of the file's, on the file's cell.
    const CommandOutcome chosen = RunCommand(here, {"forms", "bare.cif", "--space-group", "P2/m", "--bfdh", "3"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_NE(chosen.err.find("bare.cif (block bare): P2/m from the command line, not the file"), std::string::npos)
        << chosen.err;
}

// A trigonal class on the other axes than the cell's makes forms that are not
// the class's: refused with the fix named, where it was a warning.
TEST(StructureFiles, ATrigonalSymmetryOnTheOtherAxesIsRefused)
{
    ScratchDirectory here;
    here.Write("rhombohedral.ind", "6.375108 6.375108 6.375108 46.079035 46.079035 46.079035\n1\n1 0 0 1.00 12\n");
    here.Write("hexagonal.ind", "4.99 4.99 17.061 90 90 120\n1\n1 0 4 1.00 12\n");
    const struct {
        const char* file;
        std::vector<std::string> symmetry;
        const char* message;
    } cases[] = {
        {"rhombohedral.ind", {"--class", "-3m"}, "rhombohedral.ind, line 1: the cell is on rhombohedral axes"},
        {"rhombohedral.ind", {"--space-group", "R-3c"}, "give an R space group on rhombohedral axes (R-3m:R"},
        {"hexagonal.ind", {"--space-group", "R-3c:R"}, "hexagonal.ind, line 1: the cell is not on rhombohedral axes"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"forms", c.file, "-o", "out.ind"};
        arguments.insert(arguments.end(), c.symmetry.begin(), c.symmetry.end());
        const CommandOutcome run = RunCommand(here, arguments);
        EXPECT_EQ(run.exitCode, 2) << c.file << " " << c.symmetry[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(here.path() / "out.ind"));
    }
    // On its own axes each is taken.
    EXPECT_EQ(RunCommand(here, {"forms", "rhombohedral.ind", "--space-group", "R-3c:R", "-o", "r.ind"}).exitCode, 0);
    EXPECT_EQ(RunCommand(here, {"forms", "hexagonal.ind", "--space-group", "R-3c", "-o", "h.ind"}).exitCode, 0);
}

} // namespace
} // namespace quanvex
