// Reading a description whose face lines stand for forms, as if the full
// description that `quanvex forms` writes had been read.
//
//   LoadResult read = ReadCrystalFormsAt(model, "garnet.ind", *FindPointGroup("m-3m"));
//   if (!read.ok()) refuse(read.error.Message());   // the source's file and line
//   for (const std::string& w : read.warnings) warn(w);
//
//   LoadResult built = BuildCrystalFormsAt(model, "garnet.ind", group);   // read and build
//
// The forms are expanded and their description's text is read back, so a
// crystal built this way has exactly the faces, distances and planes of the
// written file, and the same faces, presence and corners.
#pragma once

#include <string>
#include <string_view>

#include "crystallography/point_group.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

LoadResult ReadCrystalFormsAt(CrystalModel& model, std::string_view path, const PointGroup& group);

// The full description a crystal read so was read from: its cell and faces
// in the written form, distances with every digit.
std::string ExpandedDescriptionText(const CrystalModel& model);

// The same, then builds the polyhedron as BuildCrystalAt does.
LoadResult BuildCrystalFormsAt(CrystalModel& model, std::string_view path, const PointGroup& group,
                               ScratchFiles where = ScratchFiles::WorkingFolder);

} // namespace quanvex
