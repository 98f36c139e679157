// The corners of the crystal and the faces through each, decided in extended
// precision with tolerances that scale with the crystal.
//
//   CrystalCorners found = FindCorners(model);                 // the pruned triples
//   CrystalCorners same = FindCornersOfAllTriples(model);      // every triple: the reference
//   for (const CrystalCorner& c : found.corners) use(c.x, c.y, c.z, c.planes);
//
// A corner is the common point of three face planes that lies inside every
// plane. Every plane within rounding of that point passes through it: a point
// lies on a plane when |n.p - d| <= CornerTolerance (R + |d|), R being the
// crystal's size (the largest distance of a corner from the origin). That is
// far below anything a description can mean and far above the rounding of
// 32-bit normals and distances. It is relative, so a crystal and the same
// crystal ten thousand times larger or smaller have the same corners.
//
// Where more than three planes meet, every triple of them gives the corner
// again, the better-conditioned ones more precisely. The triples are taken
// from the best-conditioned down; a triple whose three planes all pass through
// a corner found already is that corner, wherever rounding put its point.
// Two corners are thus one only when they are the same point up to rounding;
// corners are never merged because they are near each other.
#pragma once

#include <cstdint>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex {

// Relative: planes and points agree this closely or they are apart.
inline constexpr long double CornerTolerance = 0x1p-18L;   // about 3.8E-6
// Triples of unit normals with a smaller determinant fix no point: a
// determinant that small comes from the rounding of normals in one zone.
inline constexpr long double SingularDeterminant = 1e-6L;

struct CrystalCorner {
    long double x = 0, y = 0, z = 0;   // the meeting point of the best-conditioned triple
    long double determinant = 0;       // |determinant| of that triple
    std::vector<std::int16_t> planes;  // every face through the corner, ascending
};

struct CrystalCorners {
    std::vector<CrystalCorner> corners;   // best-conditioned first
    long double size = 0;                 // R: the crystal's size, or its largest distance when it is open
};

// The corners of the planes in the model, from the triples that may meet
// inside the crystal (model/triple_pruning.h).
CrystalCorners FindCorners(const CrystalModel& model);

// The same from every triple of planes.
CrystalCorners FindCornersOfAllTriples(const CrystalModel& model);

} // namespace quanvex
