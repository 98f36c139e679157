// The solid as a binary glTF 2.0 file (.glb), for web viewers and 3D tools.
//
//   std::string bytes = EncodeGlb(solid);                  // empty if it could not be made
//   std::string reason = WriteGlbFile(solid, "cube.glb");  // "" or "cube.glb: why not"
//
// One mesh with one primitive per palette colour (a material whose base colour
// is the palette colour), flat normals (each face has corners of its own), and
// triangles wound counter-clockwise seen from outside. glTF is y-up: the
// crystal's c axis is +Y, its b axis (as near as the cell allows) +X and its
// a axis +Z, towards a glTF viewer's camera, so a crystal stands on its c axis
// and is seen as the viewer shows it at start-up. The coordinates themselves
// are turned (the node carries no rotation), for tools that read the mesh alone.
#pragma once

#include <string>

#include "export/solid.h"

namespace quanvex {

// A point or direction of the solid's frame (c along +z) in glTF's (c along +Y).
Vec3 InGltfFrame(const Vec3& p);

std::string EncodeGlb(const Solid& solid);

// Writes the file as WriteOutputFile does.
std::string WriteGlbFile(const Solid& solid, const std::string& path);

} // namespace quanvex
