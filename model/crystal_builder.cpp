/*
 * Turns the face planes held in a CrystalModel into a polyhedron: corners are enumerated, merged,
 * assembled into faces, and the result is then checked for open directions. The two calls that
 * read a description first pass the reader's result through BuildAfterRead, which builds only
 * after a good read and joins both sets of warnings. A failing step empties the model and ends the
 * build, but the warnings gathered up to then stay in the result.
 */
#include "model/crystal_builder.h"

#include <string>

#include "model/crystal_closure.h"
#include "model/crystal_file.h"
#include "model/face_assembly.h"
#include "model/scratch_folder.h"
#include "model/vertex_enumeration.h"

namespace quanvex {
namespace {

void AddWarnings(LoadResult& to, const LoadResult& from)
{
    to.warnings.insert(to.warnings.end(), from.warnings.begin(), from.warnings.end());
}

LoadResult BuildInWorkingFolder(CrystalModel& model, bool scratch)
{
    LoadResult result;
    // A step that fails leaves the model empty.
    auto failed = [&](const LoadResult& step) {
        AddWarnings(result, step);
        if (step.ok())
            return false;
        model.Clear();
        result.error = step.error;
        return true;
    };
    const CornerCandidates candidates = EnumerateVertices(model, scratch);
    // The || stops at the first failure, so faces are never assembled from corners that could not
    // be merged.
    if (failed(MergeVertices(model, candidates)) || failed(AssembleFaces(model, candidates)))
        return result;
    if (std::optional<std::string> open = OpenCrystalWarning(model))
        result.warnings.push_back(*open);
    return result;
}

} // namespace

LoadResult BuildPolyhedron(CrystalModel& model, ScratchFiles where)
{
    if (where != ScratchFiles::Private)
        return BuildInWorkingFolder(model, where == ScratchFiles::WorkingFolder);
    // This object has to outlive the build below, because the folder it stands for is where the
    // scratch files go.
    const PrivateScratchFolder scratch;
    if (!scratch.entered()) {
        model.Clear();
        return LoadResult::Failure("", 0, scratch.problem());
    }
    return BuildInWorkingFolder(model, true);
}

LoadResult BuildAfterRead(CrystalModel& model, LoadResult read, const std::string& label, ScratchFiles where)
{
    if (!read.ok())
        return read;
    LoadResult built = BuildPolyhedron(model, where);
    // An error that already names a file keeps that name.
    if (!built.ok() && built.error.file.empty())
        built.error.file = label;
    AddWarnings(read, built);
    read.error = built.error;
    return read;
}

LoadResult BuildCrystal(CrystalModel& model, std::string_view name, std::string_view folder)
{
    return BuildAfterRead(model, ReadCrystalFile(model, name, folder), std::string(folder) + std::string(name));
}

LoadResult BuildCrystalAt(CrystalModel& model, std::string_view path, ScratchFiles where)
{
    return BuildAfterRead(model, ReadCrystalFileAt(model, path), std::string(path), where);
}

} // namespace quanvex
