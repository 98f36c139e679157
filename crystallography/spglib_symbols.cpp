// Symbols looked up in spglib's database directly, for tests and tools that
// link spglib. A file of its own, so that the space-group module, which takes
// only SpglibDatabase from this library, takes nothing else.
#include "crystallography/point_group.h"
#include "crystallography/space_group.h"
#include "crystallography/spglib_database.h"
#include "crystallography/symmetry_choice.h"

namespace quanvex {

std::optional<PointGroup> FindPointGroup(std::string_view symbol)
{
    return FindPointGroup(SpglibDatabase(), symbol);
}

std::optional<SpaceGroup> FindSpaceGroup(std::string_view symbol)
{
    return FindSpaceGroup(SpglibDatabase(), symbol);
}

SymmetryChoice ResolveSymmetry(std::string_view classSymbol, std::string_view spaceGroupSymbol)
{
    return ResolveSymmetry(SpglibDatabase(), classSymbol, spaceGroupSymbol);
}

} // namespace quanvex
