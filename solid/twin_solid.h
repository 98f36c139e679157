// A twin as one solid: the crystal (the individual) and its images under twin
// operations, joined into the surface of their union, in double precision
// from the planes of the description.
//
//   TwinRequest request;
//   request.operations.push_back({TwinElement::Mirror, {1, 1, 1}});
//   request.composition = CompositionPlane{{1, 1, 1}, 0.0};   // a contact twin; none: penetration
//   TwinResult twin = BuildTwin(model, request);
//   if (!twin.ok()) refuse(twin.problem);   // "the composition plane (1 1 1) at 5 misses the crystal"
//   for (const SolidFace& f : twin.solid.surface.faces) ... twin.solid.surface.vertices[f.corners[k]] ...
//
// A penetration twin is the union of the individual and its images: each
// operation acts on the individual before it, about the crystal's centre, so
// an axis of 120 degrees given twice makes a trilling. A contact twin (one
// operation) is the individual on the inside of the composition plane
// (central distance D) joined to the image of the individual, turned about
// the plane's foot D n, on the outside; a mirror parallel to the plane makes
// the two halves mirror images.
//
// The surface is made of convex facets, each the part of an individual's face
// outside every other individual (a face lying on a face of another individual
// turned the same way is kept once, by the earlier individual; faces pressed
// together turned opposite ways are inside). Corners are shared and every
// corner lying on a facet's edge is a corner of that facet, so each edge of the
// surface is the edge of exactly two facets: the solid is watertight. The
// frame is the crystal's (c along +z), the unit the description's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/crystal_model.h"
#include "solid/convex_polytope.h"
#include "solid/mesh.h"
#include "solid/twin_law.h"

namespace quanvex {

struct CompositionPlane {
    std::array<double, 3> hkl{};
    double distance = 0;   // central distance, in the description's unit
};

struct TwinRequest {
    std::vector<TwinOperation> operations;
    std::optional<CompositionPlane> composition;
};

struct TwinSolid {
    std::vector<ConvexPolytope> individuals;   // as joined: a contact twin's halves
    std::vector<Mat33> turns;               // of each individual, the crystal's own the identity
    Solid surface;                             // its faces the facets, each with its individual, face and offset
    double scale = 1;                          // the crystal's size, for tolerances
};

struct TwinResult {
    TwinSolid solid;
    std::string problem;                 // empty when the twin was made
    std::vector<std::string> warnings;   // twin laws the lattice does not allow
    bool ok() const { return problem.empty(); }
};

// The model must be built from a description (or read from a shape file: its
// description lines are used). A crystal that does not close, a zero plane or
// direction, a composition plane that misses the crystal, or an operation that
// maps the crystal onto itself give a problem.
TwinResult BuildTwin(const CrystalModel& model, const TwinRequest& request);

// The convex individual of the model in double precision, its faces labelled
// (individual 0, face number); empty when the faces do not close it.
ConvexPolytope ExactCrystal(const CrystalModel& model);

} // namespace quanvex
