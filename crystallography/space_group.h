// Space groups by their symbols, with their operations and their class.
//
//   std::optional<SpaceGroup> garnet = FindSpaceGroup(database, "Ia-3d");
//   garnet->operations.size();          // 96, the centring translations included
//   garnet->pointGroup.symbol;          // "m-3m"
//
// Any symbol the database knows is taken (see SpaceGroupDatabase::findHallNumber): a short symbol
// gives the standard setting, with hexagonal axes for R. The class is named in
// the settings of FindPointGroup; a setting outside them (a full symbol with
// unique axis c, say) keeps its own rotations under the plain class symbol.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crystallography/point_group.h"
#include "crystallography/symmetry_operation.h"

namespace quanvex {

struct SpaceGroup {
    int number = 0;
    std::string symbol;       // short: "Ia-3d"
    std::string fullSymbol;   // of the setting: "I 4_1/a -3 2/d"
    std::string settingSymbol;   // the setting's short symbol: "Ia-3d", "P2_1/n", "Fd-3m:2" (SettingInfo)
    std::vector<SymmetryOperation> operations;
    PointGroup pointGroup;
};

std::optional<SpaceGroup> FindSpaceGroup(const SpaceGroupDatabase& database, std::string_view symbol);

// A space group of the type info describes with these operations, in whatever
// setting they are (as a structure file lists them); its class as above.
SpaceGroup SpaceGroupOfOperations(const SpaceGroupDatabase& database, const SettingInfo& info,
                                  std::vector<SymmetryOperation> operations);
// The same with spglib's database, for tests and tools that link spglib
// (library quanvex_spglib); the program passes the database of its module.
std::optional<SpaceGroup> FindSpaceGroup(std::string_view symbol);

} // namespace quanvex
