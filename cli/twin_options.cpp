/*
 * Gathers the twin operations from the command line and builds the twin they describe. The parser
 * sorts planes and axes into two lists, which loses how they were mixed, so ReadTwinOptions
 * rebuilds the sequence from the parse order before the texts are read. BuildTwinFor later applies
 * the finished request to a built model and does the printing, while ReadTwinOptions only returns
 * its problem.
 */
#include "cli/twin_options.h"

#include <cstdio>

namespace quanvex {

void AddTwinOptions(CLI::App& command, TwinOptions& options)
{
    const std::string group = "Twins";
    options.planeOption =
        command.add_option("--twin-plane", options.planes,
                           "twin by the mirror across the lattice plane (hkl), or (h,k,i,l) of hexagonal axes; again "
                           "for more")
            ->option_text("H,K,L")
            ->group(group);
    // Keeps the values of repeated options in the order given; ReadTwinOptions counts on finding
    // one text for each entry in the parse order.
    options.planeOption->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    options.axisOption = command
                             .add_option("--twin-axis", options.axes,
                                         "twin by a turn about the lattice direction [uvw], 180 degrees unless DEG "
                                         "is given (60, 90, 120 for cyclic twins); again for more")
                             ->option_text("U,V,W[:DEG]")
                             ->group(group);
    options.axisOption->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command
        .add_option("--composition", options.composition,
                    "a contact twin: the crystal cut by the plane (hkl) (or h,k,i,l) at central distance D (0, "
                    "through the centre, unless given), the twinned individual on its far side")
        ->option_text("H,K,L[:D]")
        ->group(group);
}

TwinWords CommandLineTwinWords()
{
    return {"--twin-plane", "--twin-axis", "--composition", "--twin-plane or --twin-axis", "--twin-plane or --twin-axis"};
}

TwinOptionsResult ReadTwinOptions(const CLI::App& command, const TwinOptions& options)
{
    // The operations in the order they were given on the command line.
    std::vector<TwinOperationText> operations;
    // Each counter points at the next unused text of its list. For --twin-plane A --twin-axis B
    // --twin-plane C the lists are {A, C} and {B}, and the walk takes planes[0], axes[0],
    // planes[1], giving A, B, C. Options of other kinds are passed over, and at() throws if a list
    // were ever shorter than the parse order says.
    std::size_t plane = 0, axis = 0;
    for (const CLI::Option* option : command.parse_order()) {
        if (option == options.planeOption)
            operations.push_back({TwinElement::Mirror, options.planes.at(plane++)});
        else if (option == options.axisOption)
            operations.push_back({TwinElement::Axis, options.axes.at(axis++)});
    }
    // The composition plane goes in separately because it is not an operation, so its place on the
    // command line does not matter.
    const TwinRequestResult read = ReadTwinTexts(operations, options.composition, CommandLineTwinWords());
    return {read.request, read.problem.message};
}

std::optional<TwinResult> BuildTwinFor(const std::string& path, const CrystalModel& model, const TwinRequest& request)
{
    TwinResult twin = BuildTwin(model, request);
    // Printed before the result is tested, so the warnings of a twin that fails are shown too,
    // ahead of its problem.
    for (const std::string& warning : twin.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
    if (!twin.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), twin.problem.c_str());
        return std::nullopt;
    }
    return twin;
}

} // namespace quanvex
