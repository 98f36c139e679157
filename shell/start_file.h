// Where the viewer works when it is started on a file (quanvex FILE): in
// FILE's folder's parent when that folder is named SHAPE (in any case), else
// in FILE's own folder, which is then its shape folder as well. Shape files
// are written beside FILE, pages into PS of the working directory, and the
// settings are read from quanvex.cfg there.
//
//   StartFile start = PlaceStartFile("/home/me/crystals/shape/quartz.ind");
//   // start.workingDirectory "/home/me/crystals", start.shapeFolder "shape\\",
//   // start.name "quartz.ind"
//   StartFile loose = PlaceStartFile("notes/cube.ind");
//   // loose.workingDirectory "<current>/notes", loose.shapeFolder "", loose.name "cube.ind"
//
// The viewer enters the working directory, so that every path it forms
// ("SHAPE\\NAME", "PS\\NAME", "quanvex.cfg") stays as it is without FILE.
#pragma once

#include <filesystem>
#include <string>

namespace quanvex {

struct StartFile {
    std::filesystem::path workingDirectory;   // empty: the current directory stays
    std::string shapeFolder;                  // as in model/crystal_file.h: "SHAPE\\", "shape\\" or ""
    std::string name;                         // the bare name to open at start; empty: none
    std::string problem;                      // FILE cannot be opened: said, then the chooser
};

StartFile PlaceStartFile(const std::string& file);

// A description's name opens it as one; a name ending in .shp opens a shape file.
bool IsShapeFileName(const std::string& name);

} // namespace quanvex
