#include "model/crystal_builder.h"

#include <string>

#include "model/crystal_closure.h"
#include "model/crystal_file.h"
#include "model/face_assembly.h"
#include "model/vertex_enumeration.h"

namespace quanvex {
namespace {

void AddWarnings(LoadResult& to, const LoadResult& from)
{
    to.warnings.insert(to.warnings.end(), from.warnings.begin(), from.warnings.end());
}

} // namespace

LoadResult BuildPolyhedron(CrystalModel& model)
{
    LoadResult result;
    const CornerCandidates candidates = EnumerateVertices(model);
    const LoadResult merged = MergeVertices(model, candidates);
    AddWarnings(result, merged);
    if (!merged.ok()) {
        model.Clear();
        result.error = merged.error;
        return result;
    }
    AddWarnings(result, AssembleFaces(model));
    if (std::optional<std::string> open = OpenCrystalWarning(model))
        result.warnings.push_back(*open);
    return result;
}

LoadResult BuildAfterRead(CrystalModel& model, LoadResult read, const std::string& label)
{
    if (!read.ok())
        return read;
    LoadResult built = BuildPolyhedron(model);
    if (!built.ok() && built.error.file.empty())
        built.error.file = label;
    AddWarnings(read, built);
    read.error = built.error;
    return read;
}

LoadResult BuildCrystal(CrystalModel& model, std::string_view name)
{
    return BuildAfterRead(model, ReadCrystalFile(model, name), std::string(ShapeDirectory) + std::string(name));
}

LoadResult BuildCrystalAt(CrystalModel& model, std::string_view path)
{
    return BuildAfterRead(model, ReadCrystalFileAt(model, path), std::string(path));
}

} // namespace quanvex
