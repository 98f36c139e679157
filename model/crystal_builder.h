// Reading a crystal description and building its polyhedron in one call, as
// the viewer and the batch command both do it.
//
//   LoadResult result = BuildCrystal(model, "QUARTZ.IND");   // SHAPE\QUARTZ.IND
//   if (!result.ok()) tell(result.error.Message());            // model left empty
//   for (const std::string& w : result.warnings) tell(w);     // built, but note this
//
//   BuildCrystalAt(model, "/data/quartz.ind", ScratchFiles::Private);   // nothing left behind
//   BuildCrystalAt(model, "/data/quartz.ind", ScratchFiles::None);      // no file written at all
//
// The construction leaves CS_VTX.dat, CS_FCS0.dat and CS_FCS1.dat in the
// working directory, as the viewer does; with ScratchFiles::Private they are
// written into a private temporary folder that is removed afterwards. With
// ScratchFiles::None the corners go from memory to memory and the working
// directory is never changed, as a process that shares it needs (the Python
// module, with its threads); the crystal is the same.
#pragma once

#include <string>
#include <string_view>

#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

// Where the construction's scratch and dump files go.
enum class ScratchFiles {
    WorkingFolder,   // the working directory, where they stay
    Private,         // a temporary folder of this build only, removed afterwards
    None,            // none: the corners are taken from memory
};

// Enumerates and merges the corners of the planes in the model, then
// assembles the faces. Warns about an open crystal. On failure the model is empty.
// A private folder that cannot be made is an error; the model is then empty.
LoadResult BuildPolyhedron(CrystalModel& model, ScratchFiles where = ScratchFiles::WorkingFolder);

// Builds what a reader has just put into the model, unless it failed; the
// result carries the reader's warnings and names label when the construction fails.
LoadResult BuildAfterRead(CrystalModel& model, LoadResult read, const std::string& label,
                          ScratchFiles where = ScratchFiles::WorkingFolder);

// Reads folder + name (a bare name; folder as in model/crystal_file.h) and builds it.
LoadResult BuildCrystal(CrystalModel& model, std::string_view name, std::string_view folder = ShapeDirectory);

// Reads the description at a full path and builds it.
LoadResult BuildCrystalAt(CrystalModel& model, std::string_view path,
                          ScratchFiles where = ScratchFiles::WorkingFolder);

} // namespace quanvex
