/*
 * Builds a SpaceGroup from a symbol or from a given list of operations. FindSpaceGroup gets the
 * setting and its operations from the database and hands them to SpaceGroupOfOperations, which
 * derives the class from their rotation parts.
 */
#include "crystallography/space_group.h"


namespace quanvex {

SpaceGroup SpaceGroupOfOperations(const SpaceGroupDatabase& database, const SettingInfo& info,
                                  std::vector<SymmetryOperation> operations)
{
    SpaceGroup group;
    group.number = info.number;
    group.symbol = info.shortSymbol;
    group.fullSymbol = info.fullSymbol;
    group.settingSymbol = info.settingSymbol;
    group.operations = std::move(operations);

    std::vector<IntMatrix3> rotations;
    for (const SymmetryOperation& operation : group.operations)
        rotations.push_back(operation.rotation);
    if (std::optional<PointGroup> known = PointGroupOfRotations(database, rotations)) {
        group.pointGroup = std::move(*known);
    } else {
        // No listed setting has these matrices: the names come from info, the system from the
        // plain class symbol, and the group keeps its own rotations. The system stays Triclinic if
        // that symbol is not found.
        group.pointGroup.symbol = info.pointGroup;
        group.pointGroup.schoenflies = info.pointGroupSchoenflies;
        if (const std::optional<PointGroup> plain = FindPointGroup(database, info.pointGroup))
            group.pointGroup.system = plain->system;
        group.pointGroup.rotations = DistinctRotations(std::move(rotations));
    }
    return group;
}

std::optional<SpaceGroup> FindSpaceGroup(const SpaceGroupDatabase& database, std::string_view symbol)
{
    const std::optional<int> hall = database.findHallNumber(symbol);
    if (!hall)
        return std::nullopt;
    std::vector<SymmetryOperation> operations = database.settingOperations(*hall);
    // Even P1 has the identity, so an empty list is treated as a failed lookup.
    if (operations.empty())
        return std::nullopt;
    return SpaceGroupOfOperations(database, database.describeSetting(*hall), std::move(operations));
}

} // namespace quanvex
