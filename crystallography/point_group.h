// The 32 crystal classes, by their Hermann-Mauguin and Schoenflies symbols.
//
//   std::optional<PointGroup> group = FindPointGroup(database, "m-3m");   // or "Oh"
//   group->rotations.size();                                    // 48
//   std::string list = AcceptedPointGroupSymbols();             // for a refusal
//
// Each class is taken in the settings a crystallographer meets: unique axis b
// for the monoclinic classes; hexagonal axes for the trigonal ones, where 32,
// 3m and -3m (and D3, C3v, D3d) mean 321, 3m1 and -3m1, and 312, 31m and -31m
// are the other settings; -42m and -4m2, -6m2 and -62m likewise (D2d is -42m,
// D3h is -6m2). The rotations come from the database: they are those of the
// primitive space group of the class, P + its symbol.
//
// The database is the space-group settings' (crystallography/space_group_database.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crystallography/space_group_database.h"
#include "crystallography/symmetry_operation.h"

namespace quanvex {

enum class CrystalSystem { Triclinic, Monoclinic, Orthorhombic, Tetragonal, Trigonal, Hexagonal, Cubic };

struct PointGroup {
    std::string symbol;        // Hermann-Mauguin in its setting: "m-3m", "321", "2/m"
    std::string schoenflies;   // "Oh", "D3", "C2h"
    CrystalSystem system = CrystalSystem::Triclinic;
    std::vector<IntMatrix3> rotations;   // on fractional coordinates; indices go by R^T
};

// Case, blanks and the order of the two symbol kinds do not matter.
std::optional<PointGroup> FindPointGroup(const SpaceGroupDatabase& database, std::string_view symbol);
// The same with spglib's database, for tests and tools that link spglib
// (library quanvex_spglib); the program passes the database of its module.
std::optional<PointGroup> FindPointGroup(std::string_view symbol);

// The class whose rotations are exactly these (in any order, repeats allowed),
// as a space group's operations give them; nothing when no class in the
// settings above has them.
std::optional<PointGroup> PointGroupOfRotations(const SpaceGroupDatabase& database,
                                                const std::vector<IntMatrix3>& rotations);

// The rotations sorted, each once: the form in which PointGroup keeps them.
std::vector<IntMatrix3> DistinctRotations(std::vector<IntMatrix3> rotations);

// "1, -1, 2, m, ..., m-3m (32, 3m, -3m mean 321, 3m1, -3m1) or C1, Ci, ..., Oh".
std::string AcceptedPointGroupSymbols();

} // namespace quanvex
