// A twin of a held crystal (api/crystal.h): its individuals joined into one
// solid, measured and written as `quanvex measure --twin-...` and
// `quanvex build --twin-...` give them.
//
//   HeldTwinResult made = TwinOfHeld(crystal, request);   // api/twin_request.h reads or checks the request
//   if (!made.ok()) refuse(made.problem);
//   MeasureLine line = MeasureHeldTwin(made.twin);        // the line of measure --json
//   std::vector<Problem> failed = WriteHeldTwin(made.twin, {&output, 1}, startUp);
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "api/crystal.h"
#include "api/outputs.h"
#include "api/problem.h"
#include "solid/twin_solid.h"

namespace quanvex {

struct HeldTwin {
    HeldCrystal crystal;                      // the individual, as built
    TwinRequest request;                      // the operations and the composition plane
    std::shared_ptr<const TwinSolid> solid;   // joined
    std::vector<std::string> warnings;        // one line each, naming the crystal
};

struct HeldTwinResult {
    Problem problem;
    HeldTwin twin;
    bool ok() const { return problem.ok(); }
};

HeldTwinResult TwinOfHeld(const HeldCrystal& crystal, const TwinRequest& request);

// The line of `quanvex measure PATH --twin-... --json`.
MeasureLine MeasureHeldTwin(const HeldTwin& twin);

// The operations of the crystal's class that every individual shares, in
// Cartesian axes: the twin's own symmetry, as its stereogram draws it. None
// when the crystal has no class.
std::vector<Mat33> SharedSymmetry(const HeldTwin& twin);

// Writes outputs of the twin as `quanvex build --twin-...` writes them; the
// failures, in order.
std::vector<Problem> WriteHeldTwin(const HeldTwin& twin, std::span<const OutputRequest> outputs,
                                   const ViewerStartUp& startUp);

// The stereogram the Stereogram output draws of the twin seen as the view
// turns it, before it is drawn (api/outputs.h LayOutTwinStereogram).
std::optional<Stereogram> HeldTwinStereogram(const HeldTwin& twin, const ViewChoice& view,
                                             const StereogramOptions& options);

} // namespace quanvex
