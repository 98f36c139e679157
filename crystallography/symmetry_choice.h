// The symmetry a user names for a command: a crystal class, or a space group
// that brings its class and its absences.
//
//   SymmetryChoice choice = ResolveSymmetry(database, "", "Ia-3d");
//   if (!choice.ok()) refuse(choice.problem);   // one line: at most three symbols near an unknown one
//   ExpandForms(source, choice.pointGroup, path);
//   if (choice.spaceGroup) ... SpaceGroupConditions(*choice.spaceGroup)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "crystallography/point_group.h"
#include "crystallography/space_group.h"

namespace quanvex {

struct SymmetryChoice {
    std::string problem;                 // empty when the symbol was known
    PointGroup pointGroup;
    std::optional<SpaceGroup> spaceGroup;
    bool ok() const { return problem.empty(); }
};

// Exactly one of the two symbols is given (the other empty).
SymmetryChoice ResolveSymmetry(const SpaceGroupDatabase& database, std::string_view classSymbol,
                               std::string_view spaceGroupSymbol);
// The same with spglib's database, for tests and tools that link spglib
// (library quanvex_spglib); the program passes the database of its module.
SymmetryChoice ResolveSymmetry(std::string_view classSymbol, std::string_view spaceGroupSymbol);

// " (did you mean P2_1/c, P2_1/m?)": at most three symbols a slip or two
// from an unknown one, the nearest first; "" when none is that near.
std::string NearSymbolsNote(const SpaceGroupDatabase& database, std::string_view symbol);

} // namespace quanvex
