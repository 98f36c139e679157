// The corners of the crystal and the faces through each, decided in extended
// precision with tolerances that scale with the crystal.
//
//   CrystalCorners found = FindCorners(model);                 // the pruned triples
//   CrystalCorners same = FindCornersOfAllTriples(model);      // every triple: the reference
//   if (!found.scale.Resolved()) refuse();                     // too small for its distance from the origin
//   for (const CrystalCorner& c : found.corners) use(c.x, c.y, c.z, c.planes);
//
// A corner is the common point of three face planes that lies inside every
// plane. A plane within the tolerance of that point (PlaneTolerance) passes
// through it when it also meets the three lines where the corner's planes
// meet within that distance of it, or lies within the rounding of 32-bit
// numbers of it: a plane at a grazing angle meets an edge tolerance / sin
// away, and there it makes corners of its own. A point outside such a plane,
// beyond rounding, is cut off by it and is no corner. The tolerance is
// CornerTolerance times the crystal's size plus the plane's distance, both
// taken from the crystal's middle when the crystal lies farther from the
// origin than its own width (from the origin otherwise), and never less than
// the rounding of 32-bit numbers where the crystal lies. That is far below
// anything a description can mean and far above the rounding of 32-bit
// normals and distances, and it is relative, so a crystal and the same crystal
// ten thousand times larger or smaller, or moved away from the origin, have
// the same corners.
//
// Where more than three planes meet, every triple of them gives the corner
// again, the better-conditioned ones more precisely. The triples are taken
// from the best-conditioned down; a triple whose three planes all pass through
// a corner found already is that corner, wherever rounding put its point.
// Two corners are thus one only when they are the same point up to rounding;
// corners are never merged because they are near each other.
//
// Two planes within the tolerance of each other over the whole crystal are one
// plane (OnePlane): the later of them passes through exactly the corners of
// the earlier, and the face assembly shows the plane once, by its first face.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex {

// Relative: planes and points agree this closely or they are apart.
inline constexpr long double CornerTolerance = 0x1p-18L;   // about 3.8E-6
// Triples of unit normals with a smaller determinant fix no point: a
// determinant that small comes from the rounding of normals in one zone.
inline constexpr long double SingularDeterminant = 1e-6L;

// Where the crystal lies and how large it is, which its tolerances follow.
struct CornerScale {
    double reach = 0;                   // the largest distance of a corner from the origin
    double size = 0;                    // the largest distance of a corner from centre
    std::array<double, 3> centre{};     // the middle of the corners' box, or the origin when
                                        // that lies within the box's diagonal of it
    double rounding = 0;                // of 32-bit coordinates and normals at the crystal's reach

    // False when the rounding of 32-bit numbers where the crystal lies is too
    // coarse for its size to be built: more than a sixteenth of it.
    bool Resolved() const { return !(rounding * 16 > size); }
};

// How far a point may lie off the plane n.x = d and still lie on it.
double PlaneTolerance(const CornerScale& scale, double nx, double ny, double nz, double d);

// Whether two planes (unit normals, distances) lie within the tolerance of
// each other everywhere on the crystal: the rule for a plane given twice.
bool OnePlane(const CornerScale& scale, const std::array<double, 4>& a, const std::array<double, 4>& b);

struct CrystalCorner {
    long double x = 0, y = 0, z = 0;   // the meeting point of the best-conditioned triple
    long double determinant = 0;       // |determinant| of that triple
    std::vector<std::int16_t> planes;  // every face through the corner, ascending
};

struct CrystalCorners {
    std::vector<CrystalCorner> corners;   // best-conditioned first
    long double size = 0;                 // R: the crystal's reach, or its largest distance when it is open
    CornerScale scale;
    // Entry f (1-based): the first plane that is one plane with plane f
    // (OnePlane), f itself for a plane of its own; 0 for a zero normal.
    std::vector<std::int16_t> firstOnPlane;
};

// The corners of the planes in the model, from the triples that may meet
// inside the crystal (model/triple_pruning.h).
CrystalCorners FindCorners(const CrystalModel& model);

// The same from every triple of planes.
CrystalCorners FindCornersOfAllTriples(const CrystalModel& model);

} // namespace quanvex
