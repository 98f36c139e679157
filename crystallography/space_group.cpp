#include "crystallography/space_group.h"


namespace quanvex {

std::optional<SpaceGroup> FindSpaceGroup(const SpaceGroupDatabase& database, std::string_view symbol)
{
    const std::optional<int> hall = database.findHallNumber(symbol);
    if (!hall)
        return std::nullopt;
    const SettingInfo info = database.describeSetting(*hall);
    SpaceGroup group;
    group.number = info.number;
    group.symbol = info.shortSymbol;
    group.fullSymbol = info.fullSymbol;
    group.operations = database.settingOperations(*hall);
    if (group.operations.empty())
        return std::nullopt;

    std::vector<IntMatrix3> rotations;
    for (const SymmetryOperation& operation : group.operations)
        rotations.push_back(operation.rotation);
    if (std::optional<PointGroup> known = PointGroupOfRotations(database, rotations)) {
        group.pointGroup = std::move(*known);
    } else {
        group.pointGroup.symbol = info.pointGroup;
        group.pointGroup.schoenflies = info.pointGroupSchoenflies;
        if (const std::optional<PointGroup> plain = FindPointGroup(database, info.pointGroup))
            group.pointGroup.system = plain->system;
        group.pointGroup.rotations = DistinctRotations(std::move(rotations));
    }
    return group;
}

} // namespace quanvex
