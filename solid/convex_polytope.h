// A convex polyhedron in double precision, made from the half-spaces that
// enclose it: each face a convex polygon on its plane, labelled with where the
// plane came from.
//
//   std::vector<LabelledPlane> planes = {{{1, 0, 0}, 1.0, IndividualFace{0, 1}}, ...};   // n.x <= offset
//   ConvexPolytope cube = PolytopeFromPlanes(planes, /*scale=*/1.0);
//   ConvexPolytope half = ClipPolytope(cube, {{0, 0, 1}, 0.0, IndividualFace{0, 0}}, tolerance);
//   double v = PolytopeVolume(half);
//
// The polyhedron is cut out of a box far outside it, one plane at a time.
// A point within the tolerance of a plane counts as on it, so a plane that
// only touches a corner or an edge adds no face, and one that misses adds
// nothing. Faces keep their corners counter-clockwise seen from outside.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "model/geometry.h"

namespace quanvex {

// Which individual of a twin, and which face of the description (1-based),
// a plane belongs to; face 0 is a composition plane.
struct IndividualFace {
    int individual = 0;
    int face = 0;
    bool operator==(const IndividualFace&) const = default;
    auto operator<=>(const IndividualFace&) const = default;
};

struct LabelledPlane {
    Vec3 normal{};      // outward unit normal
    double offset = 0;  // normal . x <= offset inside
    IndividualFace label;
};

struct PolytopeFace {
    LabelledPlane plane;
    std::vector<Vec3> corners;   // counter-clockwise seen from outside
};

struct ConvexPolytope {
    std::vector<PolytopeFace> faces;
    bool Empty() const { return faces.size() < 4; }
};

// The polyhedron the planes enclose, inside a box of half-width 10^3 scale
// about the origin (a region that is open to a side keeps the box's faces,
// labelled individual -1). Planes with a zero normal are left out.
ConvexPolytope PolytopeFromPlanes(std::span<const LabelledPlane> planes, double scale);

// The part on the inside of the plane; the cut, if any, becomes a face.
ConvexPolytope ClipPolytope(const ConvexPolytope& polytope, const LabelledPlane& plane, double tolerance);

// The image of the polyhedron under x -> rotation x + shift, where rotation is
// orthogonal (a turn or a turn with a mirror); faces stay wound outward.
ConvexPolytope TransformPolytope(const ConvexPolytope& polytope, const Mat33& rotation, const Vec3& shift,
                                 int individual);

double PolytopeVolume(const ConvexPolytope& polytope);
double PolygonArea(std::span<const Vec3> corners);

// Largest distance of a corner from the origin; 0 when there are none.
double PolytopeReach(const ConvexPolytope& polytope);

} // namespace quanvex
