// Which plane triples can give a corner: the few whose common point may lie
// inside the crystal, found without trying every triple.
//
//   limits[f] = d_f + tolerance_f;                      // what the corner search accepts
//   if (std::optional<std::vector<PlaneTriple>> triples = TriplesThatMayMeetInside(model, limits))
//       for (const PlaneTriple& t : *triples) try(t.i, t.j, t.k);   // lexicographic order
//   else
//       try every triple;                                         // the bounds cannot be trusted
//
// The list holds every triple whose exact common point lies in the widened
// crystal n_f.x <= limits[f] (and usually a few more), worked out in double
// precision: that point lies on the polygon of face i in the widened crystal,
// on the line where faces i and j meet, and on plane k. The polygons are
// clipped once per face; a pair (i, j) whose line misses face i's polygon
// gives no triple, and a third plane k must cross the part of the line inside
// the polygon. Triples whose normals' determinant is below SingularDeterminant
// are left out: the corner search skips them.
// Nothing is returned (the caller tries every triple) when a plane holds a
// number that is not finite, a normal longer than a unit vector, distances so
// large that double precision no longer covers the roundings, or when the
// widened crystal reaches too far for the bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/corner_search.h"
#include "model/crystal_model.h"

namespace quanvex {

// One triple of 1-based face numbers, i < j < k.
struct PlaneTriple {
    std::int16_t i = 0, j = 0, k = 0;
};

// limits is indexed by face (entry 0 unused).
std::optional<std::vector<PlaneTriple>> TriplesThatMayMeetInside(const CrystalModel& model,
                                                                 std::span<const long double> limits);

} // namespace quanvex
