/*
 * Turns the texts or numbers of a twin into a TwinRequest, or into a usage problem worded with the
 * caller's option names. ReadTwinTexts parses the operations and then the composition plane,
 * CheckTwinRequest tests numbers already at hand, and both end in Checked, which decides how many
 * operations go with a composition plane. The first fault found ends the work. Asking for no twin
 * is a success that leaves the request empty.
 */
#include "api/twin_request.h"

#include <charconv>
#include <cmath>

#include "model/text_stream.h"


namespace quanvex {
namespace {

// Bounds the size of an index in either sign and is itself allowed: 1000 and -1000 pass, 1001 does
// not.
constexpr double LargestIndex = 1000;

// "1,-1,0" or "1,-1,0,1" and what follows a colon, if anything: read when
// there is something after a colon.
struct IndicesAndMore {
    ParsedIndices indices;
    std::string after;
};

IndicesAndMore ReadIndices(const std::string& text, IndexKind kind)
{
    // Without a colon, find gives npos and substr takes the whole text. With one, 0,0,1:120 splits
    // into 0,0,1 and 120.
    const std::size_t colon = text.find(':');
    IndicesAndMore read{ParseIndices(std::string_view(text).substr(0, colon), kind),
                        colon == std::string::npos ? "" : text.substr(colon + 1)};
    // A bare colon at the end, as in 0,0,1:, would otherwise look like no colon at all, since
    // after is empty in both cases.
    if (colon != std::string::npos && read.after.empty())
        read.indices.read = false;
    return read;
}

bool WholeIndices(const std::array<double, 3>& indices)
{
    // NaN fails the first test because it is unequal to itself; infinity passes that one and fails
    // the bound.
    for (const double value : indices)
        if (value != std::nearbyint(value) || std::fabs(value) > LargestIndex)
            return false;
    return true;
}

// Both ends are excluded, as a turn of 0 or 360 degrees leaves the individual where it was. NaN
// fails both comparisons.
bool AngleAccepted(double angle) { return angle > 0 && angle < 360; }

// The shortest text that reads back as the value.
std::string Number(double value)
{
    char text[64];
    // to_chars writes no terminating null, so the string is made from the range up to end.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

std::string TripleText(const std::array<double, 3>& values)
{
    return Number(values[0]) + "," + Number(values[1]) + "," + Number(values[2]);
}

Problem IndicesProblem(TwinElement element, const std::string& found, const TwinWords& words)
{
    return UsageProblem(element == TwinElement::Mirror
                            ? words.plane + ": write three whole numbers such as 1,1,1 (or h,k,i,l of hexagonal "
                                            "axes); found " + found
                            : words.axis + ": write three whole numbers and an angle such as 0,0,1:120; found " + found);
}

Problem AngleProblem(const std::string& found, const TwinWords& words)
{
    return UsageProblem(words.axis + ": the angle must be a number of degrees above 0 and below 360; found " + found);
}

Problem CompositionProblem(const std::string& found, const TwinWords& words)
{
    return UsageProblem(words.composition + ": write three whole numbers (or h,k,i,l of hexagonal axes) and a "
                                            "distance such as 1,1,1:0.5; found " + found);
}

// The checks both readers share once the numbers are known.
TwinRequestResult Checked(const TwinRequest& request, const TwinWords& words)
{
    TwinRequestResult result;
    // No operation is fine by itself, but a composition plane alone is refused, since it has
    // nothing to join.
    if (request.operations.empty()) {
        if (request.composition)
            result.problem = UsageProblem(words.composition + " goes with " + words.either);
        return result;
    }
    // Two axes of 120 degrees pass without a composition plane and are refused with one.
    if (request.composition && request.operations.size() != 1) {
        result.problem = UsageProblem(words.composition + ": a contact twin takes one " + words.one);
        return result;
    }
    result.request = request;
    return result;
}

} // namespace

TwinOperationRead ReadTwinOperation(const TwinOperationText& text, const TwinWords& words)
{
    TwinOperationRead read;
    read.operation.element = text.element;
    const bool mirror = text.element == TwinElement::Mirror;
    const IndicesAndMore given = ReadIndices(text.text, mirror ? IndexKind::Plane : IndexKind::Direction);
    // Stored before the checks, so the operation is usable only when the problem is clear.
    read.operation.indices = given.indices.values;
    const std::optional<double> angle = ParseFiniteDouble(given.after);
    // The order picks the message: the index parser's own complaint first, then the general shape,
    // then the angle. A mirror with an angle, as 1,1,1:120, fails on shape. When no angle is
    // parsed, the operation keeps its default one.
    if (given.indices.read && !given.indices.problem.empty())
        read.problem = UsageProblem((mirror ? words.plane : words.axis) + ": " + given.indices.problem);
    else if (!given.indices.read || !WholeIndices(read.operation.indices) || (mirror && !given.after.empty()))
        read.problem = IndicesProblem(text.element, text.text, words);
    else if (!given.after.empty() && (!angle || !AngleAccepted(*angle)))
        read.problem = AngleProblem(given.after, words);
    else if (angle)
        read.operation.angle = *angle;
    return read;
}

CompositionRead ReadComposition(const std::string& text, const TwinWords& words)
{
    CompositionRead read;
    const IndicesAndMore given = ReadIndices(text, IndexKind::Plane);
    read.plane.hkl = given.indices.values;
    const std::optional<double> distance = ParseFiniteDouble(given.after);
    // Follows the order of ReadTwinOperation. No sign or range is tested on the distance, and when
    // none is given the plane keeps its default.
    if (given.indices.read && !given.indices.problem.empty())
        read.problem = UsageProblem(words.composition + ": " + given.indices.problem);
    else if (!given.indices.read || !WholeIndices(read.plane.hkl) || (!given.after.empty() && !distance))
        read.problem = CompositionProblem(text, words);
    else if (distance)
        read.plane.distance = *distance;
    return read;
}

TwinRequestResult ReadTwinTexts(const std::vector<TwinOperationText>& operations, const std::string& composition,
                                const TwinWords& words)
{
    TwinRequestResult result;
    TwinRequest request;
    for (const TwinOperationText& given : operations) {
        TwinOperationRead read = ReadTwinOperation(given, words);
        if (!read.problem.ok()) {
            result.problem = std::move(read.problem);
            return result;
        }
        request.operations.push_back(read.operation);
    }
    if (!composition.empty()) {
        CompositionRead read = ReadComposition(composition, words);
        if (!read.problem.ok()) {
            result.problem = std::move(read.problem);
            return result;
        }
        request.composition = read.plane;
    }
    return Checked(request, words);
}

TwinRequestResult CheckTwinRequest(const TwinRequest& request, const TwinWords& words)
{
    TwinRequestResult result;
    for (const TwinOperation& operation : request.operations) {
        if (!WholeIndices(operation.indices)) {
            result.problem = IndicesProblem(operation.element, TripleText(operation.indices), words);
            return result;
        }
        // Applies to mirrors too, so a mirror given as numbers must also carry an angle within the
        // range.
        if (!AngleAccepted(operation.angle)) {
            result.problem = AngleProblem(Number(operation.angle), words);
            return result;
        }
    }
    // These numbers have not been through ParseFiniteDouble, so the distance is tested for NaN and
    // infinity here. The message writes them back in the text form, such as 1,1,1:0.5.
    if (request.composition &&
        (!WholeIndices(request.composition->hkl) || !std::isfinite(request.composition->distance))) {
        result.problem = CompositionProblem(TripleText(request.composition->hkl) + ":" +
                                                Number(request.composition->distance),
                                            words);
        return result;
    }
    return Checked(request, words);
}

} // namespace quanvex
