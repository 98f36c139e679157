// How space groups are written: the older spellings of structure files, the
// name of the setting a run used, and the refusal of an unknown symbol.
#include <algorithm>
#include <sstream>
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

// All angles are 90, so the cell also fits the monoclinic groups below, whichever axis is their
// unique one. The same string is the first line of a typed description and the input that
// StructureText splits.
constexpr const char* Orthorhombic = "5 6 7 90 90 90";
// A threefold axis along c needs a = b and an angle of 120 degrees between them, as the row in P
// 31 does.
constexpr const char* Hexagonal = "5 5 7 90 90 120";

// A structure file of a cell and what follows it.
std::string StructureText(const std::string& block, const std::string& cell, const std::string& symmetry)
{
    // The six values stay strings, so the file holds the digits just as the cell string has them,
    // with no rounding or reformatting. Lengths come first and angles second: "5 5 7 90 90 120"
    // gives c = 7 and gamma = 120.
    std::string lengths[3], angles[3];
    std::istringstream numbers(cell);
    for (std::string& length : lengths)
        numbers >> length;
    for (std::string& angle : angles)
        numbers >> angle;
    // The symmetry lines come last, so they may open a loop_ that runs to the end of the block.
    // They must end in a newline themselves when another block is to follow, as in the test with
    // two blocks.
    return "data_" + block + "\n_cell_length_a " + lengths[0] + "\n_cell_length_b " + lengths[1] +
           "\n_cell_length_c " + lengths[2] + "\n_cell_angle_alpha " + angles[0] + "\n_cell_angle_beta " + angles[1] +
           "\n_cell_angle_gamma " + angles[2] + "\n" + symmetry;
}

// Counts line ends, so a message of one line gives 1 only if it ends in a newline.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// One file to write and what the program must say of it. The name serves as both file name and
// block name, so the row cmca is looked for as "cmca.cif (block cmca): ".
struct Spelling {
    const char* name;
    const char* cell;
    const char* symmetry;   // the file's lines after its cell
    const char* origin;     // the line on standard error, after "FILE (block NAME): "
    const char* warning;    // a part of the one warning, or nullptr for none
    const char* typed;      // the same group for --space-group
};

// Each spelling gives the habit of its group typed by hand, byte for byte.
TEST(StructureSpellings, OldSymbolsNumbersAndDecimalOperatorsGiveTheirGroupsHabit)
{
    // The rows differ in where the group comes from: a symbol, a number, a Hall symbol or the
    // operators. In the row unknown the symbol fails and the number 64 is taken with a warning. In
    // halves the translation stands before or after the letter and is written 0.5, .5 or 0.50. In
    // thirds 0.3333 and 0.66667 must be read as 1/3 and 2/3, though they are rounded to different
    // lengths.
    const Spelling spellings[] = {
        {"cmca", Orthorhombic, "_symmetry_space_group_name_H-M 'C m c a'\n_symmetry_Int_Tables_number 64\n",
         "C 2/m 2/c 21/e (No. 64) from the symbol C m c a", nullptr, "Cmce"},
        {"abm2", Orthorhombic, "_symmetry_space_group_name_H-M 'A b m 2'\n", "A e m 2 (No. 39) from the symbol A b m 2",
         nullptr, "Aem2"},
        {"aba2", Orthorhombic, "_symmetry_space_group_name_H-M 'A b a 2'\n", "A e a 2 (No. 41) from the symbol A b a 2",
         nullptr, "Aea2"},
        {"cmma", Orthorhombic, "_symmetry_space_group_name_H-M 'C m m a'\n",
         "C 2/m 2/m 2/e (No. 67) from the symbol C m m a", nullptr, "Cmme"},
        {"ccca", Orthorhombic, "_symmetry_space_group_name_H-M 'C c c a'\n",
         "C 2/c 2/c 2/e (No. 68) from the symbol C c c a", nullptr, "Ccce"},
        {"bbcm", Orthorhombic, "_symmetry_space_group_name_H-M 'B b c m'\n",
         "B 2/b 21/e 2/m (No. 64) from the symbol B b c m", nullptr, "Bbem"},
        {"subscripts", Orthorhombic, "_symmetry_space_group_name_H-M 'P 1 2(1)/n 1'\n",
         "P 1 21/n 1 (No. 14) from the symbol P 1 2(1)/n 1", nullptr, "P21/n"},
        {"unknown", Orthorhombic, "_symmetry_space_group_name_H-M 'C m c q'\n_space_group_IT_number 64\n",
         "C 2/m 2/c 21/e (No. 64) from the space group number 64",
         "warning: unknown space group 'C m c q' (did you mean Cmce, Cmcm?); the space group number 64 is taken: "
         "C 2/m 2/c 21/e (No. 64), its standard setting",
         "64"},
        {"halves", Orthorhombic,
         "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x+0.5,y+0.5,-z+0.5'\n'-x,-y,-z'\n'0.5+x,.5-y,z+0.50'\n",
         "P 1 21/n 1 (No. 14) from 4 symmetry operators", nullptr, "P21/n"},
        {"thirds", Hexagonal, "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-y,x-y,z+0.3333'\n'-x+y,-x,z+0.66667'\n",
         "P 31 (No. 144) from 3 symmetry operators", nullptr, "P3_1"},
        {"origin2", "5 5 5 90 90 90", "_space_group_name_Hall '-F 4vw 2vw 3'\n",
         "F 41/d -3 2/m :2 (No. 227) from the Hall symbol -F 4vw 2vw 3", nullptr, "Fd-3m:2"},
    };
    for (const Spelling& s : spellings) {
        ScratchDirectory here;
        const std::string file = std::string(s.name) + ".cif";
        here.Write(file, StructureText(s.name, s.cell, s.symmetry));
        const CommandOutcome fromFile = RunCommand(here, {"forms", file, "--bfdh", "8"});
        // A failed ASSERT ends the whole test, not just this row, since the comparison below means
        // nothing without a good run.
        ASSERT_EQ(fromFile.exitCode, 0) << s.name << ": " << fromFile.err;
        // The newline after the origin makes it the end of the line, so a text that goes on after
        // the expected words fails too.
        EXPECT_NE(fromFile.err.find(file + " (block " + s.name + "): " + s.origin + "\n"), std::string::npos)
            << fromFile.err;
        // Compares two truths, so an unexpected warning fails just as a missing one does.
        EXPECT_EQ(fromFile.err.find("warning") != std::string::npos, s.warning != nullptr) << fromFile.err;
        if (s.warning) {
            EXPECT_NE(fromFile.err.find(s.warning), std::string::npos) << fromFile.err;
        }
        // The 0 is the number of faces: the description gives the cell alone, and the forms come
        // from --bfdh as they do for the structure file.
        here.Write("typed.ind", std::string(s.cell) + "\n0\n");
        const CommandOutcome typed = RunCommand(here, {"forms", "typed.ind", "--space-group", s.typed, "--bfdh", "8"});
        ASSERT_EQ(typed.exitCode, 0) << s.name << ": " << typed.err;
        // Without -o the description itself goes to standard output, so this compares what would
        // be written. The origin and the warnings are on standard error and cannot disturb it.
        EXPECT_EQ(fromFile.out, typed.out) << s.name;
    }
}

TEST(StructureSpellings, WhatNamesNoGroupIsRefusedInOneLineWithTheSymbolsNearIt)
{
    // In alone there is nothing to fall back on, in slip the fallback number 231 is past the last
    // group, 230, and in tenth an operator has a shift of 0.1. The first two messages end in a
    // newline and so fix the end of the line; the third is matched up to the reason.
    const struct {
        const char* name;
        const char* symmetry;
        const char* message;
    } cases[] = {
        {"alone", "_symmetry_space_group_name_H-M 'C m c q'\n",
         "alone.cif: unknown space group 'C m c q' (did you mean Cmce, Cmcm?), and the file gives no symmetry "
         "operators or number instead\n"},
        {"slip", "_symmetry_space_group_name_H-M 'P 21/q'\n_symmetry_Int_Tables_number 231\n",
         "slip.cif: unknown space group 'P 21/q' (did you mean P2_1/c, P2_1/m?), and unknown space group number 231 "
         "(1 to 230)\n"},
        {"tenth", "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,y+0.1,-z'\n",
         "tenth.cif: the symmetry operation '-x,y+0.1,-z' cannot be read: 0.1 is no translation of a space group"},
    };
    for (const auto& c : cases) {
        ScratchDirectory here;
        here.Write(std::string(c.name) + ".cif", StructureText(c.name, Orthorhombic, c.symmetry));
        const CommandOutcome run = RunCommand(here, {"forms", std::string(c.name) + ".cif", "--bfdh", "3"});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        // Standard output must stay empty, so that a refused file cannot pass on a partial
        // description to a pipe.
        EXPECT_EQ(run.out, "");
    }
}

TEST(StructureSpellings, BlockNamesMatchInAnyLetterCase)
{
    ScratchDirectory here;
    // The blocks have the same cell but different groups, so the group told shows which block was
    // read: No. 64 can come only from Second.
    here.Write("two.cif", StructureText("First", Orthorhombic, "_symmetry_space_group_name_H-M 'P m m m'\n") +
                              StructureText("Second", Orthorhombic, "_symmetry_space_group_name_H-M 'C m c e'\n"));
    for (const char* asked : {"second", "SECOND", "Second"}) {
        const CommandOutcome run = RunCommand(here, {"forms", "two.cif", "--block", asked, "--bfdh", "3"});
        EXPECT_EQ(run.exitCode, 0) << asked << ": " << run.err;
        // The block is told as the file spells it, Second, whatever the letter case asked for.
        EXPECT_NE(run.err.find("two.cif (block Second): C 2/m 2/c 21/e (No. 64)"), std::string::npos) << run.err;
    }
    // A name that is absent is an error and not a reason to take the first block; the message
    // lists the names there are.
    const CommandOutcome none = RunCommand(here, {"forms", "two.cif", "--block", "third", "--bfdh", "3"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("has no data block third; its blocks are First, Second"), std::string::npos) << none.err;
}

// The setting a symbol names is the one told: in the JSON line, and on the
// line that says a structure file's symmetry was replaced.
TEST(SettingNames, TheSettingUsedIsToldNotTheStandardOne)
{
    // Each row has a cell whose metric suits the group: equal edges and right angles for Fd-3m,
    // equal edges and equal angles of 80 for R-3m:R. The told name is the short form of the
    // setting asked for, so "P 1 21/a 1" becomes P2_1/a and not the standard P2_1/c, while the
    // bare number 14 does give P2_1/c.
    const struct {
        const char* cell;
        const char* typed;
        const char* told;
    } cases[] = {
        {Orthorhombic, "P21/n", "P2_1/n"},   {Orthorhombic, "P 1 21/a 1", "P2_1/a"},
        {Orthorhombic, "I2/a", "I2/a"},      {Orthorhombic, "Hall:-P 2yn", "P2_1/n"},
        {Orthorhombic, "P 1 1 21/n", "P112_1/n"}, {Orthorhombic, "Pbnm", "Pbnm"},
        {Orthorhombic, "C m c a", "Cmce"},   {Orthorhombic, "P2/m", "P2/m"},
        {Orthorhombic, "14", "P2_1/c"},      {"5 5 5 90 90 90", "Fd-3m:2", "Fd-3m:2"},
        {"5 5 5 90 90 90", "Fd-3m", "Fd-3m"}, {"5 5 5 80 80 80", "R-3m:R", "R-3m:R"},
    };
    for (const auto& c : cases) {
        ScratchDirectory here;
        here.Write("cell.ind", std::string(c.cell) + "\n0\n");
        const CommandOutcome json =
            RunCommand(here, {"forms", "cell.ind", "--space-group", c.typed, "--bfdh", "3", "--json", "-o", "out.ind"});
        ASSERT_EQ(json.exitCode, 0) << c.typed << ": " << json.err;
        EXPECT_EQ(nlohmann::json::parse(json.out)["symmetry"], c.told) << c.typed;
        // The file claims P 1, which no row asks for, so the name found below must come from
        // --space-group.
        here.Write("cell.cif", StructureText("cell", c.cell, "_symmetry_space_group_name_H-M 'P 1'\n"));
        const CommandOutcome replaced =
            RunCommand(here, {"forms", "cell.cif", "--space-group", c.typed, "--bfdh", "3", "-o", "out.ind"});
        // The same told name is expected here as in the JSON line, so the two outputs cannot drift
        // apart in how they name a setting.
        EXPECT_NE(replaced.err.find("cell.cif (block cell): " + std::string(c.told) +
                                    " from the command line, not the file\n"),
                  std::string::npos)
            << replaced.err;
    }
}

// At most three symbols near an unknown one, on a line that lists no classes.
TEST(UnknownSymbols, AtMostThreeSuggestionsOnAShortLine)
{
    ScratchDirectory here;
    here.Write("cell.ind", std::string(Orthorhombic) + "\n0\n");
    // Pb has more near symbols than are shown and stops at three, P21/q has two, and Q has none,
    // so the question in brackets is left out altogether.
    const struct {
        const char* typed;
        const char* start;
    } cases[] = {
        {"Pb", "quanvex forms: unknown space group 'Pb' (did you mean P1, P2, P3?); give its Hermann-Mauguin symbol"},
        {"P21/q", "quanvex forms: unknown space group 'P21/q' (did you mean P2_1/c, P2_1/m?); give"},
        {"Q", "quanvex forms: unknown space group 'Q'; give its Hermann-Mauguin symbol"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = RunCommand(here, {"forms", "cell.ind", "--space-group", c.typed, "--bfdh", "3"});
        EXPECT_EQ(run.exitCode, 2) << c.typed;
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // that the message starts with the text, program name included.
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_LT(run.err.size(), 300u) << run.err;
        // C2h is the Schoenflies name of a crystal class, so its absence shows that the list of
        // classes was not printed.
        EXPECT_EQ(run.err.find("C2h"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace quanvex
