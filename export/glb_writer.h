// The solid as a binary glTF 2.0 file (.glb), for web viewers and 3D tools.
//
//   std::string bytes = EncodeGlb(solid);                  // empty if it could not be made
//   std::string reason = WriteGlbFile(solid, "cube.glb");  // "" or "cube.glb: why not"
//
// One mesh with one primitive per palette colour (a material whose base colour
// is the palette colour), flat normals (each face has corners of its own), and
// triangles wound counter-clockwise seen from outside. The coordinates stay in
// the model frame (x into the screen, y right, z down); the one node turns the
// mesh so that a y-up viewer shows it as the viewer does at start-up.
#pragma once

#include <string>

#include "export/solid.h"

namespace quanvex {

// glTF's +X, +Y, +Z are the model's +y, -z, -x: this rotation (x, y, z, w).
inline constexpr double GlbNodeRotation[4] = {0.5, 0.5, -0.5, 0.5};

std::string EncodeGlb(const Solid& solid);

// Writes the file as WriteOutputFile does.
std::string WriteGlbFile(const Solid& solid, const std::string& path);

} // namespace quanvex
