// Whether the faces of a crystal enclose a bounded region.
//
//   if (std::optional<std::string> open = OpenDirection(model))
//       warn("the faces do not close the crystal towards " + *open);   // "[0 0 1]"
//
// The region n.p <= d of all faces is unbounded exactly when some direction u
// has n.u <= 0 for every face normal n. Such a direction is named as a lattice
// direction [u v w] along the cell edges, in small whole numbers where it has them.
#pragma once

#include <optional>
#include <string>

#include "model/crystal_model.h"

namespace quanvex {

// A direction in which the faces leave the crystal open, or nothing when they
// close it. Faces without a normal bound nothing and are left out.
// Closed crystals are mostly recognised at once from a few of their normals
// (see crystal_closure.cpp); the others are searched pair by pair.
std::optional<std::string> OpenDirection(const CrystalModel& model);

// The same by the pair search alone: the reference OpenDirection is held to.
std::optional<std::string> OpenDirectionBySearchAlone(const CrystalModel& model);

// The warning for a crystal without faces, an open crystal or closed faces
// that leave no room for a crystal (no corners), or nothing. Reads the
// vertex count, so it belongs after the corners are merged.
std::optional<std::string> OpenCrystalWarning(const CrystalModel& model);

} // namespace quanvex
