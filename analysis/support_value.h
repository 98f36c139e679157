// The support value of a region bounded by half-spaces: how far it reaches
// in one direction.
//
//   std::vector<HalfSpace> sides = {{{1, 0, 0}, 2}, {{-1, 0, 0}, 1}, ...};  // n.x <= offset
//   std::optional<double> reach = SupportValue(sides, {1, 0, 0}, 2.0);      // 2
//   if (!reach) ...   // the region is unbounded in that direction
//
// It answers "where does a face vanish": the largest distance at which a face
// still touches the crystal that the other faces enclose. The region must not
// be empty (the other faces of a built crystal always enclose it).
//
// The method is Seidel's incremental linear programming in three dimensions,
// in double precision. The half-spaces are added one at a time; while the best
// point so far satisfies a new one it stays best, otherwise the new best point
// lies on the new plane and is found by the same method one dimension lower
// (in a plane, then on a line, where it is an interval end). A box far outside
// the region (10^4 times its scale) keeps every partial problem bounded; an
// answer on the box means either that the region is unbounded, which a second
// run on the recession cone (all offsets 0, a unit box) decides exactly, or
// that the region reaches beyond the box, which is then grown. Ties between
// equally good points are broken by two further directions, so that every
// partial problem has one best point, which the method needs to be right.
// The answer is the value at a corner found as the meeting point of three
// planes, exact to rounding (about 1e-15 relative to the scale).
#pragma once

#include <optional>
#include <span>

#include "model/geometry.h"

namespace quanvex {

// The points x with normal . x <= offset.
struct HalfSpace {
    Vec3 normal{};
    double offset = 0;
};

// The largest direction . x over the points inside every half-space, or nothing
// when there is no largest (unbounded). direction need not be a unit vector but
// must not be zero. scale is the size of the region (largest offset or corner
// distance), from which the box and the tolerances are taken. Half-spaces are
// added in the order given: those likely to bound the answer (normals near the
// direction) first make it fast.
std::optional<double> SupportValue(std::span<const HalfSpace> halfSpaces, const Vec3& direction, double scale);

} // namespace quanvex
