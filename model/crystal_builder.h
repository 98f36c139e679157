// Reading a crystal description and building its polyhedron in one call, as
// the viewer and the batch command both do it.
//
//   LoadResult result = BuildCrystal(model, "QUARTZ.IND");   // SHAPE\QUARTZ.IND
//   if (!result.ok()) tell(result.error.Message());            // model left empty
//   for (const std::string& w : result.warnings) tell(w);     // built, but note this
//
// The construction leaves CS_VTX.dat, CS_FCS0.dat and CS_FCS1.dat in the
// working directory.
#pragma once

#include <string>
#include <string_view>

#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

// Enumerates and merges the corners of the planes in the model, then
// assembles the faces. Warns about an open crystal. On failure the model is empty.
LoadResult BuildPolyhedron(CrystalModel& model);

// Builds what a reader has just put into the model, unless it failed; the
// result carries the reader's warnings and names label when the construction fails.
LoadResult BuildAfterRead(CrystalModel& model, LoadResult read, const std::string& label);

// Reads SHAPE\ + name (a bare name) and builds it.
LoadResult BuildCrystal(CrystalModel& model, std::string_view name);

// Reads the description at a full path and builds it.
LoadResult BuildCrystalAt(CrystalModel& model, std::string_view path);

} // namespace quanvex
