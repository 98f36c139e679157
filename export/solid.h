// The built polyhedron as a solid for 3D model files: its corners in the
// description's length unit (not magnified) and the crystal's own frame, and
// its faces as corner lists wound counter-clockwise seen from outside.
//
// The crystal's frame is the cell's: c along +z, b in the y-z plane (along +y
// when alpha is 90 degrees), a completing the right-handed frame (along +x when
// beta and gamma are 90 degrees too). The viewer's model frame is this frame
// turned half a turn about y (a towards the viewer, c up on the screen); the
// solid turns it back, so a crystal stands on its c axis in a z-up tool. A
// shape file saved after turning keeps that turn.
//
//   SolidResult made = MakeSolid(model, /*vertexTableScaled=*/false, /*modelSize=*/0.0);
//   if (!made.ok()) refuse(made.problem);   // "the faces do not close the crystal towards [0 0 -1]"
//   for (const SolidFace& face : made.solid.faces) ... made.solid.vertices[face.corners[k]] ...
//
// Corners are shared between the faces that meet in them (the vertex table is
// merged), and a face whose corners are those of an earlier face (a plane
// given twice) is left out, so a closed crystal gives a watertight solid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/crystal_model.h"
#include "model/geometry.h"
#include "solid/mesh.h"

namespace quanvex {

struct SolidResult {
    Solid solid;
    std::string problem;   // empty when the solid was made
    bool ok() const { return problem.empty(); }
};

// The present faces with 3 to MaxCornersPerFace corners, in the crystal's
// frame, with only the corners some face uses. vertexTableScaled says the
// vertices are magnified (a shape file); they are divided back. modelSize
// above 0 scales the solid so that its largest extent in any direction, the
// largest distance between two corners, is modelSize (ScaleToSize): the size
// does not depend on how the crystal's axes lie. A crystal that is not closed,
// has no faces or no corners gives no solid and says why.
SolidResult MakeSolid(const CrystalModel& model, bool vertexTableScaled, double modelSize);

// The corner numbers (vertex numbers of the model) of a face in the order that
// runs counter-clockwise seen from outside, judged against the face's normal.
// Empty for a face that is not present or has fewer than 3 or more than
// MaxCornersPerFace corners, or one naming a vertex outside the table.
std::vector<int> OutwardCorners(const CrystalModel& model, int face);

// A palette colour as the faces of a twin's individual are coloured: the
// crystal itself (0) keeps it; individual 1, 3, ... is lighter by a third of
// the way to white, individual 2, 4, ... darker by a third. Values 0..1.
std::array<double, 3> ShadeOf(int colour, int individual);

// The name of its material in OBJ and glTF files: "colour_N", and for an
// individual above 0 "colour_N_twin_K".
std::string MaterialName(int colour, int individual);

} // namespace quanvex
