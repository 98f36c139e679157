/*
 * Joins a held crystal into a twin and hands it to the measuring, writing and drawing code.
 * TwinOfHeld makes the HeldTwin that the other functions take; they rely on its model and solid,
 * so pass them only a twin from a successful result.
 */
#include "api/twin.h"

#include "analysis/stereogram.h"
#include "crystallography/symmetry_elements.h"
#include "solid/twin_measures.h"
#include "solid/twin_report.h"

namespace quanvex {

HeldTwinResult TwinOfHeld(const HeldCrystal& crystal, const TwinRequest& request)
{
    HeldTwinResult result;
    // No operation: BuildTwin says a twin needs one.
    TwinResult built = BuildTwin(*crystal.model, request);
    // Copied before the outcome is tested, so a refusal still brings its warnings.
    for (const std::string& warning : built.warnings)
        result.twin.warnings.push_back(crystal.Label() + ": " + warning);
    if (!built.ok()) {
        result.problem = BadInputProblem(crystal.Label() + ": " + built.problem);
        return result;
    }
    result.twin.crystal = crystal;
    result.twin.request = request;
    // Shared and const, so copies of the HeldTwin use one joined solid.
    result.twin.solid = std::make_shared<const TwinSolid>(std::move(built.solid));
    return result;
}

MeasureLine MeasureHeldTwin(const HeldTwin& twin)
{
    MeasureLine line;
    line.json = TwinJsonLine(twin.crystal.file, *twin.crystal.model, twin.request, MeasureTwin(*twin.solid));
    return line;
}

namespace {

// The twin as the writers take it, borrowing the held twin's parts.
TwinOutputSource SourceOf(const HeldTwin& twin)
{
    const HeldCrystal& crystal = twin.crystal;
    // Points into twin, so the result must not outlive it. A null rotations pointer stands for a
    // crystal without a class.
    return TwinOutputSource{*crystal.model, *twin.solid, crystal.pointGroup ? &crystal.pointGroup->rotations : nullptr,
                            &twin.request.operations, crystal.file};
}

} // namespace

std::vector<Problem> WriteHeldTwin(const HeldTwin& twin, std::span<const OutputRequest> outputs,
                                   const ViewerStartUp& startUp)
{
    return WriteTwinOutputs(SourceOf(twin), outputs, startUp);
}

std::optional<Stereogram> HeldTwinStereogram(const HeldTwin& twin, const ViewChoice& view,
                                             const StereogramOptions& options)
{
    return LayOutTwinStereogram(SourceOf(twin), view, options);
}

std::vector<Mat33> SharedSymmetry(const HeldTwin& twin)
{
    if (!twin.crystal.pointGroup)
        return {};
    // ClassOperations needs the model to express the rotations in Cartesian axes, the form in
    // which they are compared with the individuals' turns.
    return SharedOperations(ClassOperations(*twin.crystal.model, twin.crystal.pointGroup->rotations),
                            twin.solid->turns);
}

} // namespace quanvex
