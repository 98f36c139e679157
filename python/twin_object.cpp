/*
 * Joins a held crystal and twin operations given as texts into one solid, then measures that solid
 * or writes it to a file. TwinOfHeld parses the texts, builds the solid and keeps it beside the
 * crystal and the request. MeasureHeldTwin and WriteHeldTwin only read that result, so they need a
 * twin whose making succeeded. Failures come back as a Problem value, and warnings travel
 * separately.
 */
#include "python/twin_object.h"

#include <cerrno>

#include "cli/command.h"
#include "solid/twin_measures.h"
#include "solid/twin_report.h"

namespace quanvex {
namespace {

// How messages name a crystal made from numbers, as MeasureHeld names it.
std::string LabelOf(const HeldCrystal& crystal) { return crystal.file.empty() ? "crystal" : crystal.file; }

// The last member is the system error number, 0 here because no system call failed.
Problem BadInput(std::string message) { return {ProblemKind::BadInput, std::move(message), 0}; }

// The kinds the twin's picture, models and stereogram are written as; the
// viewer's outputs and the paper net show one convex crystal.
constexpr const char* TwinKinds[] = {"image", "stl", "obj", "glb", "stereogram"};

// The match is exact and case-sensitive: "stl" passes, "STL" does not.
bool IsTwinKind(const std::string& kind)
{
    for (const char* each : TwinKinds)
        if (kind == each)
            return true;
    return false;
}

} // namespace

HeldTwinResult TwinOfHeld(const HeldCrystal& crystal, const std::vector<TwinOperationText>& operations,
                          const std::string& composition)
{
    HeldTwinResult result;
    const TwinOptionsResult read = ReadTwinTexts(operations, composition);
    if (!read.ok()) {
        result.problem = BadInput(read.problem);
        return result;
    }
    // No operation: BuildTwin says a twin needs one.
    const TwinRequest request = read.request.value_or(TwinRequest{});
    TwinResult built = BuildTwin(*crystal.model, request);
    // Copied before the check for failure, so a refused twin still hands back its warnings.
    for (const std::string& warning : built.warnings)
        result.twin.warnings.push_back(LabelOf(crystal) + ": " + warning);
    if (!built.ok()) {
        result.problem = BadInput(LabelOf(crystal) + ": " + built.problem);
        return result;
    }
    result.twin.crystal = crystal;
    result.twin.request = request;
    // Copies of the HeldTwin share this one solid, which is const because none of them may change
    // it.
    result.twin.solid = std::make_shared<const TwinSolid>(std::move(built.solid));
    return result;
}

MeasureLine MeasureHeldTwin(const HeldTwin& twin)
{
    MeasureLine line;
    line.json = TwinJsonLine(twin.crystal.file, *twin.crystal.model, twin.request, MeasureTwin(*twin.solid));
    return line;
}

std::vector<std::string> TwinOutputKinds() { return {std::begin(TwinKinds), std::end(TwinKinds)}; }

Problem WriteHeldTwin(const HeldTwin& twin, const OutputRequest& output, std::vector<std::string>& warnings)
{
    if (output.path.empty())
        return {ProblemKind::File, "an empty name names no file", ENOENT};
    // The message spells the kinds out by hand, so a new row in TwinKinds needs a change here too.
    if (!IsTwinKind(output.kind))
        return BadInput("a twin is written as image, stl, obj, glb or stereogram, not \"" + output.kind +
                        "\": the viewer's outputs and the paper net show one crystal");
    if (!output.exports.perspective.empty() || output.exports.stereo)
        return BadInput("perspective and stereo are for one crystal, not for a twin");
    const ReadiedOutput ready = ReadyOutput(output, warnings);
    if (!ready.problem.ok())
        return ready.problem;
    const CrystalModel& model = *twin.crystal.model;
    if (output.kind == "stereogram") {
        StereogramOutputRequest request = ready.request.stereogram;
        request.path = output.path;
        const HeldCrystal& crystal = twin.crystal;
        // Points into the twin's own crystal, or is null when the crystal carries no choice.
        const std::vector<IntMatrix3>* rotations = crystal.choice ? &crystal.choice->pointGroup.rotations : nullptr;
        const std::string problem =
            WriteStereogramQuietly(request, ready.request.exports, ready.choice, model, rotations, &twin.solid->turns);
        // An empty text from the writer means success.
        return OutcomeProblem({problem.empty() ? ExitDone : ExitOutputNotWritten, {problem}});
    }
    return OutcomeProblem(WriteTwinExportsQuietly(ready.request.exports, ready.choice, model, *twin.solid,
                                                  ready.startUp.view, ready.startUp.settings.psShadeHue));
}

} // namespace quanvex
