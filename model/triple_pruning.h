// Which plane triples can give a corner: the few whose common point may pass
// the inside test, found without trying every triple.
//
//   if (std::optional<std::vector<PlaneTriple>> triples = TriplesThatMayMeetInside(model))
//       for (const PlaneTriple& t : *triples) try(t.i, t.j, t.k);   // lexicographic order
//   else
//       try every triple;                                         // the bounds cannot be trusted
//
// The list holds every triple whose 32-bit intersection point can lie inside
// all planes within the inside tolerance (and usually a few more); the caller
// still evaluates each one exactly. It is worked out in double precision:
//  - A triple whose normal matrix has a determinant of at least
//    WellConditionedDeterminant puts its rounded point within a small,
//    computable distance of the exact common point. The exact point then lies
//    in the crystal widened by the inside tolerance plus that distance, on the
//    polygon of face i in that widened crystal, on the line where faces i and j
//    meet, and on plane k. The polygons are clipped once per face; a pair (i, j)
//    whose line misses face i's polygon gives no such triple, and a third plane
//    k must cross the part of the line inside the polygon.
//  - Triples with a smaller determinant (but not singular) round their point
//    too coarsely for the bound to help; they are all kept. Genuine zones give
//    determinants far below the singularity threshold, so there are few.
// Nothing is returned (the caller tries every triple) when a plane holds a
// number that is not finite, a normal longer than a unit vector or distances
// so large that double precision no longer covers the roundings.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex {

// Determinants of three unit normals from here on are pruned geometrically.
inline constexpr double WellConditionedDeterminant = 1e-3;

// One triple of 1-based face numbers, i < j < k.
struct PlaneTriple {
    std::int16_t i = 0, j = 0, k = 0;
};

std::optional<std::vector<PlaneTriple>> TriplesThatMayMeetInside(const CrystalModel& model);

} // namespace quanvex
