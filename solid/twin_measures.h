// The numbers of a twin: volume and surface of the union, the area each
// individual's faces keep, and the edges of the surface with their angles,
// re-entrant edges marked.
//
//   TwinMeasures m = MeasureTwin(twin.solid);
//   use(m.volume, m.surfaceArea);
//   for (const TwinEdge& e : m.edges) if (e.reentrant) ...
//
// Figures come from the joined surface (solid/twin_solid.h) in double
// precision: the volume by the divergence theorem over its facets.
#pragma once

#include <vector>

#include "solid/twin_solid.h"

namespace quanvex {

struct TwinFaceArea {
    IndividualFace label;     // individual, face (0: a composition plane)
    double area = 0;     // of the face outside the other individuals
};

struct TwinEdge {
    IndividualFace a, b;      // a < b
    double length = 0;
    double angle = 0;    // between the outward normals, degrees
    bool reentrant = false;   // the surface folds inwards here
};

struct TwinMeasures {
    int individuals = 0;
    double volume = 0;
    double surfaceArea = 0;
    std::vector<double> individualVolumes;   // each individual alone
    std::vector<TwinFaceArea> faces;         // faces with area, by individual and face
    std::vector<TwinEdge> edges;             // by their faces, convex before re-entrant
};

TwinMeasures MeasureTwin(const TwinSolid& solid);

} // namespace quanvex
