/*
 * Loads a crystal, replaces its faces with their whole forms and leaves the result in the same
 * model. The source is read first, its faces are expanded into rows, and those rows become
 * description text that is parsed again into the model. Building the polyhedron starts from that
 * second reading.
 */
#include "crystallography/expanded_crystal.h"

#include <string>
#include <vector>

#include "crystallography/form_expansion.h"
#include "model/crystal_builder.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"

namespace quanvex {

LoadResult ReadCrystalFormsAt(CrystalModel& model, std::string_view path, const PointGroup& group)
{
    const std::string label(path);
    LoadResult read = ReadCrystalFileAt(model, path);
    if (!read.ok())
        return read;
    ExpandedForms full = ExpandForms(model, group, label);
    if (!full.status.ok()) {
        // The model still holds the unexpanded source here, so it is emptied before the refusal
        // goes back.
        model.Clear();
        return full.status;
    }
    TextStream text = TextStream::FromMemory(FormsDescriptionText(model.cell, full.rows));
    LoadResult expanded = ReadCrystalDescription(model, text, label);
    expanded.warnings.insert(expanded.warnings.begin(), full.status.warnings.begin(), full.status.warnings.end());
    // Each insert goes to the front, so the last one done leads: source warnings, expansion
    // warnings, then those of the second reading.
    expanded.warnings.insert(expanded.warnings.begin(), read.warnings.begin(), read.warnings.end());
    return expanded;
}

std::string ExpandedDescriptionText(const CrystalModel& model)
{
    std::vector<CrystalRow> rows;
    // Faces are numbered from 1 to faceCount inclusive.
    for (int f = 1; f <= model.faceCount; ++f) {
        const MillerFace& face = model.faceList[f];
        rows.push_back({face.h, face.k, face.l, face.distance, static_cast<float>(model.faceColour[f])});
    }
    return FormsDescriptionText(model.cell, rows);
}

LoadResult BuildCrystalFormsAt(CrystalModel& model, std::string_view path, const PointGroup& group, ScratchFiles where)
{
    return BuildAfterRead(model, ReadCrystalFormsAt(model, path, group), std::string(path), where);
}

} // namespace quanvex
