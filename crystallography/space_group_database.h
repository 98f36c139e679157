// The space-group settings the crystal classes and space groups are made
// from, as a table of four questions: the program takes it from the
// space-group module (crystallography/space_group_module_loader.h) when a
// symbol is looked up, tests and tools from spglib linked in
// (crystallography/spglib_database.h).
//
//   std::optional<int> hall = database.findHallNumber("Ia-3d");   // 530
//   SettingInfo info = database.describeSetting(*hall);            // number 230, "Ia-3d", "m-3m", "Oh"
//   std::vector<SymmetryOperation> ops = database.settingOperations(*hall);   // 96 operations
//   database.findHallNumber("P21/n");                               // 82, P 1 2_1/n 1
//   database.describeSetting(82).settingSymbol;                     // "P2_1/n"
//   database.nearSymbols("P2_1/q", 5);                              // {"P2_1/c", "P2_1/m"}
//
// Settings are numbered by their Hall number, 1 to 530; the first setting of a
// space-group number is its standard setting (unique axis b, cell choice 1,
// origin choice 1, hexagonal axes for R).
#pragma once

#include <cstddef>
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
    // The setting's own short symbol, which findHallNumber reads back as this
    // setting or one with the same operations but for the origin: the short
    // symbol of the standard setting; a monoclinic group's full symbol
    // without its 1s on unique axis b ("P2_1/n", "I2/a"), without blanks on
    // another axis ("P112_1/n"); other groups' short symbol of the setting
    // ("Pbnm"); ":2" after a setting of origin choice 2 ("Fd-3m:2"), ":R" after
    // one on rhombohedral axes ("R-3m:R").
    std::string settingSymbol;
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
    // Also taken, in this order when the symbol as written is none of those:
    // the short symbol of another monoclinic cell, always with unique axis b
    // ("P21/n" is "P 1 21/n 1"); the cubic symbols of the older tables without
    // the bar ("Fm3m" is "Fm-3m"); a Hall symbol ("-P 2yn"), whose blanks are
    // compared as runs of one; the symbols of the groups with an e-glide as
    // they were written before 2002 ("Cmca" is "Cmce", "Abm2" "Aem2", "Cmmb"
    // the setting ba-c of "Cmme"). Screw axes may be written with their
    // subscript in brackets ("P2(1)/c"). A suffix picks the origin (":1", ":2")
    // or the axes of R groups (":H", ":R") among the settings the symbol names;
    // a group without that choice is unknown. "Hall:" before a symbol reads it
    // as a Hall symbol only ("Hall: P 2" is P 1 1 2, "P 2" is P 1 2 1).
    std::optional<int> (*findHallNumber)(std::string_view symbol);

    // For a symbol findHallNumber does not know: at most `most` short and full
    // symbols (Hall symbols after "Hall:") a slip or two away, the nearest
    // first; none when nothing is that near.
    std::vector<std::string> (*nearSymbols)(std::string_view symbol, std::size_t most);
};

} // namespace quanvex
