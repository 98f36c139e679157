// The space-group settings come from spglib, which the program opens in a
// shared module only when a crystal class or a space group is looked up, so
// that other runs map neither spglib nor the OpenMP library it pulls in.
//
//   ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
//   if (!opened.table) refuse(opened.error);   // one line
//   SymmetryChoice choice = ResolveSymmetry(*opened.table, "m-3m", "");
//
// The module is looked for as platform/program_module.h says: beside the
// program, then in ../lib/quanvex/.
#pragma once

#include "crystallography/space_group_database.h"
#include "platform/program_module.h"

namespace quanvex {

inline constexpr const char* SpaceGroupModuleName = "libquanvex_spacegroups.so";
// The module's one entry point, extern "C":
//   const quanvex::SpaceGroupDatabase* quanvex_space_group_database();
inline constexpr const char* SpaceGroupModuleEntry = "quanvex_space_group_database";

ModuleTable<SpaceGroupDatabase> OpenSpaceGroupModule();

} // namespace quanvex
