// A twin as a solid for the 3D model writers (STL, OBJ, glTF).
//
//   TwinResult twin = BuildTwin(model, request);
//   Solid solid = TwinModelSolid(twin.solid, model, /*modelSize=*/0.0);
//   std::string reason = WriteStlFile(solid, "spinel-twin.stl");
//
// Each facet of the twin's surface is a face of the solid, in the colour of
// its face in the description and marked with its individual, so that OBJ
// and glTF shade each individual apart (ShadeOf). A facet that has corners
// in the middle of its edges, where a neighbour's corners meet it, is made a
// fan of triangles about its middle, so that writers that fan from the first
// corner never make a triangle without area. Faces of a composition plane
// left on the outside are grey. modelSize above 0 scales the twin so that its
// largest extent in any direction (its diameter) is modelSize (ScaleToSize),
// as MakeSolid does.
#pragma once

#include "export/solid.h"
#include "model/crystal_model.h"
#include "solid/twin_solid.h"

namespace quanvex {

Solid TwinModelSolid(const TwinSolid& twin, const CrystalModel& model, double modelSize);

// The palette colour of a facet's face: its colour in the description, grey
// (7) for a composition plane.
int TwinFacetColour(const CrystalModel& model, const IndividualFace& label);

} // namespace quanvex
