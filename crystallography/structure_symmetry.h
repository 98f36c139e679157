// The cell and space group of a structure file, as a habit is predicted from
// them: the symmetry in the file's own setting, from the most telling of
// what the file says.
//
//   StructureFile file = reader.read("urea.cif", "");
//   StructureSource source = ResolveStructure(database, reader, file);
//   if (!source.ok()) refuse(source.problem);        // one line, with the file's name
//   warn(source.warnings);                           // the operators and the name disagree, ...
//   say(source.origin);   // "urea.cif (block urea): P -4 21 m (No. 113) from 8 symmetry operators"
//   PredictHabit(source.cell, source.choice.pointGroup, SpaceGroupConditions(*source.choice.spaceGroup), 5);
//
// The symmetry operators win when the file lists them, since they fix the
// setting (P2_1/n stays P2_1/n, its absences from its own operators); else the
// Hall symbol; else the Hermann-Mauguin symbol (":1", ":2", ":H", ":R"
// honoured; a bare R symbol takes the axes the cell has; the spellings
// SpaceGroupDatabase::findHallNumber takes, "C m c a" and "P 2(1)/c" among
// them); else the number, also in place of a symbol that is not known, with a
// warning naming both. Operators and a name that disagree: the operators, with
// one warning naming both. An unknown symbol with nothing in its place is
// refused with the symbols near it. No symmetry at all: P1, with a warning.
#pragma once

#include <string>
#include <vector>

#include "crystallography/space_group_database.h"
#include "crystallography/structure_file.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_model.h"

namespace quanvex {

struct StructureSource {
    std::string problem;                 // empty when usable
    Cell cell;
    SymmetryChoice choice;               // always with a space group when usable
    std::string origin;                  // where the symmetry came from, one line
    std::string setting;                 // the space group in its setting: "P 1 21/n 1 (No. 14)", "F 41/d -3 2/m :2 (No. 227)"
    std::vector<std::string> warnings;   // each one line, without the file's name
    bool ok() const { return problem.empty(); }
};

StructureSource ResolveStructure(const SpaceGroupDatabase& database, const StructureReader& reader,
                                 const StructureFile& file);

// The cell of six texts, refused when a number is missing or not a number,
// an edge is not positive, or the angles make no cell.
std::string CellFromTexts(const std::array<std::string, 3>& lengths, const std::array<std::string, 3>& angles,
                          Cell& cell);

// Whether the operations, each once modulo lattice translations, are closed
// under composition and hold the identity.
bool FormsGroup(const std::vector<SymmetryOperation>& operations);

// The same operations, whole translations aside, in any order.
bool SameOperations(const std::vector<SymmetryOperation>& a, const std::vector<SymmetryOperation>& b);

} // namespace quanvex
