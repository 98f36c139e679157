// A twin as the Python module holds it: a held crystal and the operations
// that twin it, joined once into one solid, then measured and written through
// the program's own code, so that what it gives is what
// `quanvex measure --twin-...` and `quanvex build --twin-...` give.
//
//   HeldTwinResult made = TwinOfHeld(crystal, {{TwinElement::Mirror, "1,1,1"}}, "1,1,1:0");
//   if (!made.ok()) raise(made.problem);            // the program's one line
//   warn(made.twin.warnings);                        // laws the lattice does not allow
//   MeasureLine line = MeasureHeldTwin(made.twin);   // the line of measure --json
//   Problem written = WriteHeldTwin(made.twin, output, warnings);
//
// The operations are texts as --twin-plane and --twin-axis take them, in the
// order given: each acts on the individual the one before made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/twin_options.h"
#include "python/crystal_object.h"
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

// composition: "H,K,L[:D]" as --composition takes it, "" for a penetration twin.
HeldTwinResult TwinOfHeld(const HeldCrystal& crystal, const std::vector<TwinOperationText>& operations,
                          const std::string& composition);

// The line of `quanvex measure PATH --twin-... --json`.
MeasureLine MeasureHeldTwin(const HeldTwin& twin);

// The kinds a twin is written as: image, stl, obj, glb, stereogram.
std::vector<std::string> TwinOutputKinds();

// Writes one output of the twin as `quanvex build --twin-...` writes it.
Problem WriteHeldTwin(const HeldTwin& twin, const OutputRequest& output, std::vector<std::string>& warnings);

} // namespace quanvex
