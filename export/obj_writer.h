// The solid as a Wavefront OBJ file with its material library.
//
//   ObjText text = EncodeObj(solid, "cube.mtl");
//   // text.obj: "mtllib cube.mtl", shared "v" lines, one "vn" per face, and
//   // one "f" polygon per face (not triangles) under "usemtl colour_N"
//   // text.mtl: one "newmtl colour_N" per palette colour used, Kd from the palette
//   std::string reason = WriteObjFiles(solid, "out/cube.obj");   // also out/cube.mtl
//
// Faces run counter-clockwise seen from outside. Numbers are written in the C
// form whatever the locale.
#pragma once

#include <string>

#include "export/solid.h"

namespace quanvex {

struct ObjText {
    std::string obj;
    std::string mtl;
};

// mtlName is the library's name as the OBJ file refers to it (a bare name);
// empty for a model that names no library.
ObjText EncodeObj(const Solid& solid, const std::string& mtlName);

// The material library's path beside an OBJ path: the extension replaced by
// ".mtl" ("out/cube.obj" gives "out/cube.mtl"; "cube" gives "cube.mtl").
std::string MaterialPathFor(const std::string& objPath);

// Writes the material library, then the OBJ file, each put in place as
// WriteOutputFile does; empty when both were written, otherwise the file and
// why not. The library lies beside the file a link leads to, where the model
// looks for it. A device or a pipe has no folder beside it: the model goes
// there alone, naming no library.
std::string WriteObjFiles(const Solid& solid, const std::string& objPath);

} // namespace quanvex
