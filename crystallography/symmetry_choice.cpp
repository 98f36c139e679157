#include "crystallography/symmetry_choice.h"

namespace quanvex {

SymmetryChoice ResolveSymmetry(const SpaceGroupDatabase& database, std::string_view classSymbol,
                               std::string_view spaceGroupSymbol)
{
    SymmetryChoice choice;
    if (classSymbol.empty() == spaceGroupSymbol.empty()) {
        choice.problem = "give either a crystal class (--class) or a space group (--space-group)";
        return choice;
    }
    if (!classSymbol.empty()) {
        if (std::optional<PointGroup> group = FindPointGroup(database, classSymbol))
            choice.pointGroup = std::move(*group);
        else
            choice.problem = "unknown crystal class '" + std::string(classSymbol) +
                             "'; the classes are " + AcceptedPointGroupSymbols();
        return choice;
    }
    if (std::optional<SpaceGroup> group = FindSpaceGroup(database, spaceGroupSymbol)) {
        choice.pointGroup = group->pointGroup;
        choice.spaceGroup = std::move(*group);
    } else {
        choice.problem = "unknown space group '" + std::string(spaceGroupSymbol) +
                         "'; give its Hermann-Mauguin symbol (Ia-3d, P2_1/c or P21/c, R-3m) or its number "
                         "(1 to 230), or a crystal class with --class: " + AcceptedPointGroupSymbols();
    }
    return choice;
}

} // namespace quanvex
