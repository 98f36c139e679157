// The space-group settings the crystal classes and space groups are made
// from, as a table of three questions: the program takes it from the
// space-group module (crystallography/space_group_module_loader.h) when a
// symbol is looked up, tests and tools from spglib linked in
// (crystallography/spglib_database.h).
//
//   std::optional<int> hall = database.findHallNumber("Ia-3d");   // 530
//   SettingInfo info = database.describeSetting(*hall);            // number 230, "Ia-3d", "m-3m", "Oh"
//   std::vector<SymmetryOperation> ops = database.settingOperations(*hall);   // 96 operations
//
// Settings are numbered by their Hall number, 1 to 530; the first setting of a
// space-group number is its standard setting (unique axis b, origin choice 1,
// hexagonal axes for R).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crystallography/symmetry_operation.h"

namespace quanvex {

inline constexpr int HallNumberCount = 530;

struct SettingInfo {
    int number = 0;                  // 1 to 230
    std::string shortSymbol;         // "P2_1/c", the same for every setting of a number
    std::string fullSymbol;          // "P 1 2_1/c 1", the setting's own
    std::string pointGroup;          // "2/m", "-3m": without the setting of trigonal groups
    std::string pointGroupSchoenflies;
};

struct SpaceGroupDatabase {
    SettingInfo (*describeSetting)(int hallNumber);

    // Every operation of the setting, the centring translations included.
    std::vector<SymmetryOperation> (*settingOperations)(int hallNumber);

    // The setting a symbol names. Blanks and the underscores of screw axes do
    // not count ("P2_1/c", "P21/c" and "P 1 21/c 1" are alike); a short symbol
    // gives the standard setting of its number, a full symbol its own setting,
    // and a number from 1 to 230 its standard setting. Letters keep their case.
    std::optional<int> (*findHallNumber)(std::string_view symbol);
};

} // namespace quanvex
