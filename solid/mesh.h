// A solid as a mesh: corners shared between convex faces, each wound
// counter-clockwise seen from outside. The one mesh of the program: the built
// crystal for 3D model files and paper nets (export/solid.h) and the joined
// surface of a twin (solid/twin_solid.h).
//
//   Solid solid = made.solid;
//   for (const SolidFace& face : solid.faces) ... solid.vertices[face.corners[k]] ...
//   PutCornersOnEdges(solid, 1e-9 * LargestWidth(solid));   // faces then meet edge to edge
//   ScaleToSize(solid, 40.0);                                // 40 from corner to farthest corner
#pragma once

#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "solid/convex_polytope.h"

namespace quanvex {

struct SolidFace {
    int face = 0;                        // the face's number in the description (1-based); 0 a twin's composition plane
    int individual = 0;                  // of a twin: 0 the crystal itself
    int colour = 0;                      // palette colour 0..15, as model files and nets show the face
    Vec3 normal{};                       // outward unit normal
    double offset = 0;                   // normal . x on the face, where the maker gives it (a twin's surface)
    std::vector<std::uint32_t> corners;  // indices into Solid::vertices, counter-clockwise from outside
    IndividualFace Label() const { return {individual, face}; }
};

struct Solid {
    std::vector<Vec3> vertices;
    std::vector<SolidFace> faces;
};

// The longest side of the vertices' box along x, y and z; 0 without vertices.
// A measure of the solid's size for tolerances, which turns with the solid.
double LargestWidth(const Solid& solid);

// The solid's size as a model's and a net's size give it: its largest extent
// in any direction, the largest distance between two of its vertices (its
// diameter); it does not change as the solid turns. 0 without vertices.
double Diameter(const Solid& solid);

// The vertices scaled about the origin so that the diameter is size; nothing
// changes when the solid has no size.
void ScaleToSize(Solid& solid, double size);

// The solid turned so that the outward normal `down` (a unit vector) points
// along -z, and moved up so that its lowest corner lies at z = 0: a particle
// standing on the face of that normal, for a model to print or to place.
void StandOn(Solid& solid, const Vec3& down);

// Every corner of a face that lies inside an edge of another face (within
// tolerance of the edge, farther than tolerance along it from its ends) put
// into that face's corner list, in order along the edge, so that the faces
// meet edge to edge. Vertices no face uses are left alone.
void PutCornersOnEdges(Solid& solid, double tolerance);

} // namespace quanvex
