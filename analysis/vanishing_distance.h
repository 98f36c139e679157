// How far a face, or a form's faces together, may move out before they no
// longer touch the crystal.
//
//   std::optional<double> face = VanishingDistance(exact, std::vector<int>{3}, scale);
//   std::optional<double> form = VanishingDistance(exact, std::vector<int>{1, 2, 3, 4}, scale);
//   if (!face) ...   // the other faces leave the crystal open that way: it never vanishes
//
// The other faces, all fixed, enclose a larger crystal. A face at central
// distance t still touches the crystal as long as t does not exceed the
// support value of that larger crystal along the face's normal (max n.x over
// it), so that value is the answer. Moved together, faces of a form all at t
// touch as long as t does not exceed the largest of their support values.
// Faces with the indices (0 0 0) have no normal and give 0.
#pragma once

#include <optional>
#include <span>

#include "analysis/exact_planes.h"

namespace quanvex {

// moved holds 1-based face numbers; scale is the size of the crystal (its
// farthest corner from the origin).
std::optional<double> VanishingDistance(const ExactPlanes& exact, std::span<const int> moved, double scale);

} // namespace quanvex
