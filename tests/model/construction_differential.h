// Builds one crystal twice in the working directory, once with the pruned
// enumeration and once trying every triple, and names the first output that
// differs: the accepted points and their planes, CS_VTX.dat before and after
// the merge, the vertex table, the corner lists and presence flags,
// CS_FCS0.dat, CS_FCS1.dat, the warnings and the shape file's text.
//
//   model: cell, reciprocal axes, faces and planes set (read or made by hand)
//   std::optional<std::string> difference = ConstructionDifference(model, descriptionText);
//   EXPECT_FALSE(difference) << *difference;
//
// The model itself is left as it was. Used by the tests and the fuzz target.
#pragma once

#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/crystal_closure.h"
#include "model/crystal_model.h"
#include "model/face_assembly.h"
#include "model/shape_file.h"
#include "model/text_stream.h"
#include "model/vertex_enumeration.h"

namespace quanvex::testing {

// Everything one construction gives, as text.
struct ConstructionOutputs {
    std::vector<std::pair<std::string, std::string>> parts;   // name, bytes
};

inline std::string FileBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string CandidateText(const CornerCandidates& candidates)
{
    std::ostringstream text;
    for (const CornerCandidate& c : candidates.corners)
        text << std::bit_cast<std::uint32_t>(c.point.x) << ' ' << std::bit_cast<std::uint32_t>(c.point.y) << ' '
             << std::bit_cast<std::uint32_t>(c.point.z) << ' ' << c.i << ' ' << c.j << ' ' << c.k << '\n';
    return text.str();
}

inline std::string ModelText(const CrystalModel& model)
{
    std::ostringstream text;
    text << "vertices " << model.vertexCount << '\n';
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex& p = model.vertexTable[v];
        text << std::bit_cast<std::uint32_t>(p.x) << ' ' << std::bit_cast<std::uint32_t>(p.y) << ' '
             << std::bit_cast<std::uint32_t>(p.z) << '\n';
    }
    for (int f = 1; f <= model.faceCount; ++f) {
        const CornerList& corners = model.cornerLists[f];
        text << f << (model.faceVisible[f] ? " present " : " absent ") << int(corners.count) << ':';
        for (std::uint16_t c : corners.corner)
            text << ' ' << c;
        text << '\n';
    }
    return text.str();
}

template <typename Enumerate>
ConstructionOutputs Construct(const CrystalModel& planes, const std::string& description, Enumerate enumerate)
{
    ConstructionOutputs out;
    auto model = std::make_unique<CrystalModel>(planes);
    const CornerCandidates candidates = enumerate(*model);
    out.parts.push_back({"accepted points", CandidateText(candidates)});
    out.parts.push_back({"CS_VTX.dat before the merge", FileBytes("CS_VTX.dat")});
    const LoadResult merged = MergeVertices(*model, candidates);
    out.parts.push_back({"merge result", merged.error.Message()});
    out.parts.push_back({"CS_VTX.dat after the merge", FileBytes("CS_VTX.dat")});
    if (!merged.ok())
        return out;
    const LoadResult assembled = AssembleFaces(*model, candidates);
    std::string warnings;
    for (const std::string& w : assembled.warnings)
        warnings += w + '\n';
    warnings += OpenCrystalWarning(*model).value_or("");
    out.parts.push_back({"warnings", warnings});
    out.parts.push_back({"vertex table and corner lists", ModelText(*model)});
    out.parts.push_back({"CS_FCS0.dat", FileBytes("CS_FCS0.dat")});
    out.parts.push_back({"CS_FCS1.dat", FileBytes("CS_FCS1.dat")});
    TextStream source = TextStream::FromMemory(description);
    TextStream target = TextStream::ToMemory();
    const LoadResult written = WriteShapeText(*model, source, "CRYSTAL.IND", target);
    out.parts.push_back({"shape file", written.error.Message() + "\n" + target.memoryText()});
    return out;
}

inline std::optional<std::string> ConstructionDifference(const CrystalModel& model, const std::string& description)
{
    const ConstructionOutputs pruned = Construct(model, description, [](const CrystalModel& m) { return EnumerateVertices(m); });
    const ConstructionOutputs every =
        Construct(model, description, [](const CrystalModel& m) { return EnumerateVerticesOfAllTriples(m); });
    if (pruned.parts.size() != every.parts.size())
        return "the merge of one succeeded, of the other not";
    for (std::size_t p = 0; p < pruned.parts.size(); ++p)
        if (pruned.parts[p].second != every.parts[p].second)
            return pruned.parts[p].first + " differs:\n--- pruned\n" + pruned.parts[p].second.substr(0, 4000) +
                   "\n--- every triple\n" + every.parts[p].second.substr(0, 4000);
    return std::nullopt;
}

} // namespace quanvex::testing
