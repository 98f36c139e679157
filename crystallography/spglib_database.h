// The space-group settings of spglib's database, the only place that meets
// spglib: linked into the space-group module, the tests and the benchmarks
// (library quanvex_spglib), never into the program itself.
//
//   const SpaceGroupDatabase& database = SpglibDatabase();
//   std::optional<PointGroup> cubic = FindPointGroup(database, "m-3m");
#pragma once

#include "crystallography/space_group_database.h"

namespace quanvex {

const SpaceGroupDatabase& SpglibDatabase();

} // namespace quanvex
