// The solid as a binary STL file, for 3D printers and slicers.
//
//   std::string bytes = EncodeBinaryStl(solid);            // to memory
//   std::string reason = WriteStlFile(solid, "cube.stl");  // "" or "cube.stl: why not"
//
// Each face becomes a fan of triangles from its first corner, wound
// counter-clockwise seen from outside, each with the face's outward normal.
// Numbers are little-endian 32-bit floats, as the format has them.
#pragma once

#include <string>

#include "export/solid.h"

namespace quanvex {

std::string EncodeBinaryStl(const Solid& solid);

// Puts the file in place as WriteOutputFile does (a file as a whole, a device
// or a pipe written where it is); empty when it was written, otherwise "PATH: why not".
std::string WriteStlFile(const Solid& solid, const std::string& path);

} // namespace quanvex
