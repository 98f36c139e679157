#include "cli/twin_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quanvex {

namespace {

// A finite number, the whole text.
bool ReadValue(std::string_view text, double& value)
{
    const char* first = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    return error == std::errc() && end == last && first != last && std::isfinite(value);
}

// "1,-1,0" as three whole numbers, and what follows a colon, if anything.
bool ReadIndices(const std::string& text, std::array<double, 3>& indices, std::string& after)
{
    const std::size_t colon = text.find(':');
    after = colon == std::string::npos ? "" : text.substr(colon + 1);
    const std::string list = text.substr(0, colon);
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = list.find(',', start);
        if ((i < 2) == (comma == std::string::npos))
            return false;
        const std::string_view item = std::string_view(list).substr(start, i < 2 ? comma - start : std::string::npos);
        double value = 0;
        if (!ReadValue(item, value) || value != std::nearbyint(value) || std::fabs(value) > 1000)
            return false;
        indices[i] = value;
        start = comma + 1;
    }
    return colon == std::string::npos || !after.empty();
}

} // namespace

void AddTwinOptions(CLI::App& command, TwinOptions& options)
{
    const std::string group = "Twins";
    options.planeOption =
        command.add_option("--twin-plane", options.planes, "twin by the mirror across the lattice plane (hkl); again for more")
            ->option_text("H,K,L")
            ->group(group);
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
                    "a contact twin: the crystal cut by the plane (hkl) at central distance D (0, through the "
                    "centre, unless given), the twinned individual on its far side")
        ->option_text("H,K,L[:D]")
        ->group(group);
}

TwinOptionsResult ReadTwinOptions(const CLI::App& command, const TwinOptions& options)
{
    // The operations in the order they were given on the command line.
    std::vector<TwinOperationText> operations;
    std::size_t plane = 0, axis = 0;
    for (const CLI::Option* option : command.parse_order()) {
        if (option == options.planeOption)
            operations.push_back({TwinElement::Mirror, options.planes.at(plane++)});
        else if (option == options.axisOption)
            operations.push_back({TwinElement::Axis, options.axes.at(axis++)});
    }
    return ReadTwinTexts(operations, options.composition);
}

TwinOptionsResult ReadTwinTexts(const std::vector<TwinOperationText>& operations, const std::string& composition)
{
    TwinOptionsResult result;
    if (operations.empty()) {
        if (!composition.empty())
            result.problem = "--composition goes with --twin-plane or --twin-axis";
        return result;
    }
    TwinRequest request;
    for (const TwinOperationText& given : operations) {
        const bool isPlane = given.element == TwinElement::Mirror;
        const std::string& text = given.text;
        TwinOperation operation;
        operation.element = given.element;
        std::string after;
        if (!ReadIndices(text, operation.indices, after) || (isPlane && !after.empty())) {
            result.problem = isPlane ? "--twin-plane: write three whole numbers such as 1,1,1; found " + text
                                     : "--twin-axis: write three whole numbers and an angle such as 0,0,1:120; found " + text;
            return result;
        }
        if (!after.empty() && (!ReadValue(after, operation.angle) || !(operation.angle > 0) || !(operation.angle < 360))) {
            result.problem = "--twin-axis: the angle must be a number of degrees above 0 and below 360; found " + after;
            return result;
        }
        request.operations.push_back(operation);
    }
    if (!composition.empty()) {
        CompositionPlane plane;
        std::string after;
        if (!ReadIndices(composition, plane.hkl, after) || (!after.empty() && !ReadValue(after, plane.distance))) {
            result.problem = "--composition: write three whole numbers and a distance such as 1,1,1:0.5; found " +
                             composition;
            return result;
        }
        if (request.operations.size() != 1) {
            result.problem = "--composition: a contact twin takes one --twin-plane or --twin-axis";
            return result;
        }
        request.composition = plane;
    }
    result.request = request;
    return result;
}

std::optional<TwinResult> BuildTwinFor(const std::string& path, const CrystalModel& model, const TwinRequest& request)
{
    TwinResult twin = BuildTwin(model, request);
    for (const std::string& warning : twin.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
    if (!twin.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), twin.problem.c_str());
        return std::nullopt;
    }
    return twin;
}

} // namespace quanvex
