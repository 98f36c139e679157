// Shape files: the finished polyhedron as text, read back without building it.
//
//   LoadResult written = WriteShapeFile(model);       // SHAPE\CUBE.IND -> SHAPE\CUBE.SHP
//   if (!written.ok()) show(written.error.Message());
//
//   LoadResult read = ReadShapeFile(model, "CUBE.SHP");
//   if (!read.ok()) show(read.error.Message());      // the model is then empty
//
// A shape file starts with the crystal description it came from, copied line
// for line, then the face planes, the vertex table and every face's corner
// list as the model holds them when it is written: magnified and turned as
// the picture shows them. Planes and vertices are written in the fixed form
// 7:3 separated by TABs; corner lines use 3 columns a number (4 columns on a
// line that holds a corner number of 100 or more, so that it still reads back).
#pragma once

#include <string>
#include <string_view>

#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "model/load_result.h"
#include "model/text_stream.h"

namespace quanvex {

// The shape file's name for a description's name: everything up to and
// including the first point, then "SHP" ("CUBE.IND" -> "CUBE.SHP"; "CUBE" -> "SHP").
std::string ShapeFileName(std::string_view descriptionName);

// True for a name ending in .shp or .SHP: a shape file, read as it stands
// rather than built.
bool IsShapeFilePath(std::string_view path);

// Writes the shape file of the open crystal description, folder + its name
// (folder as in model/crystal_file.h).
// Refused, writing nothing, when no description is open, when a shape file is
// open (it would be read and replaced at once), or when the description on
// the disk no longer has the model's face count. The first two refusals name
// no file (error.file is empty).
LoadResult WriteShapeFile(const CrystalModel& model, std::string_view folder = ShapeDirectory);

// The same from a description at sourcePath to targetPath (program paths,
// "SHAPE\\CUBE.IND"). The target is written as WriteOutputFile writes, named
// with its letters as given: a file is replaced as a whole or not at all.
LoadResult WriteShapeFile(const CrystalModel& model, std::string_view sourcePath,
                          std::string_view targetPath);

// The same with the description's text given (for a crystal whose
// description was made, not read from a file); sourceLabel names it.
LoadResult WriteShapeFileFromText(const CrystalModel& model, std::string_view descriptionText,
                                  std::string_view sourceLabel, std::string_view targetPath);

// The file's text from an open source description into a target stream;
// sourceLabel names the source in messages.
LoadResult WriteShapeText(const CrystalModel& model, TextStream& source,
                          std::string_view sourceLabel, TextStream& target);

// Reads folder + name into the model. Every store but the file name and the
// cell texts is replaced. A file that cannot be read, that holds a malformed
// number or a degenerate cell, or whose counts do not fit the stores, is
// refused with the reason, and the model is left empty.
LoadResult ReadShapeFile(CrystalModel& model, std::string_view name, std::string_view folder = ShapeDirectory);

// The same for a program path ("SHAPE\\CUBE.SHP", or a path anywhere).
LoadResult ReadShapeFileAt(CrystalModel& model, std::string_view path);

// The same from an open stream; label names it in messages.
LoadResult ReadShapeText(CrystalModel& model, TextStream& in, std::string_view label);

} // namespace quanvex
