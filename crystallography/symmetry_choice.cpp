/*
 * Turns the text a user gives for a symmetry into a point group, or into a space group with its
 * point group. The resolver settles which of the two texts is present, looks it up and puts a
 * failure into the choice's problem; the note of near symbols is a fragment of that message, used
 * for space groups.
 */
#include "crystallography/symmetry_choice.h"

#include <vector>

namespace quanvex {
namespace {

// As many suggestions as a reader takes in at a glance.
constexpr std::size_t MostNearSymbols = 3;

} // namespace

std::string NearSymbolsNote(const SpaceGroupDatabase& database, std::string_view symbol)
{
    const std::vector<std::string> near = database.nearSymbols(symbol, MostNearSymbols);
    // Empty text lets a caller append the note without testing whether there is one.
    if (near.empty())
        return {};
    std::string note = " (did you mean ";
    for (std::size_t i = 0; i < near.size(); ++i)
        note += (i == 0 ? "" : ", ") + near[i];
    return note + "?)";
}

SymmetryChoice ResolveSymmetry(const SpaceGroupDatabase& database, std::string_view classSymbol,
                               std::string_view spaceGroupSymbol)
{
    SymmetryChoice choice;
    // Equal answers mean both texts are empty or both are given, so one test refuses both cases.
    // Past it exactly one text is present, and the branches below rely on that.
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
        // Copied before the next line moves the whole group away.
        choice.pointGroup = group->pointGroup;
        choice.spaceGroup = std::move(*group);
    } else {
        choice.problem = "unknown space group '" + std::string(spaceGroupSymbol) + "'" +
                         NearSymbolsNote(database, spaceGroupSymbol) +
                         "; give its Hermann-Mauguin symbol (Ia-3d, P2_1/c or P21/c, P21/n, Fd-3m:2, R-3m:R), its "
                         "Hall symbol after Hall: (Hall:-P 2yn) or its number (1 to 230), or a crystal class "
                         "(m-3m, 2/m, ...)";
    }
    return choice;
}

} // namespace quanvex
