// Forms lists with a class or space-group symbol: the symbol is looked up,
// each face line of the description stands for its form, and the expanded
// description is written and read back and built, as `quanvex forms` and
// `build --class` do. Any symbol is either refused with a reason or names a
// class; any description is either refused naming its line, or expands to at
// most MaxFaces faces that hold every face of the source (a face given twice
// is written once) and read back as written.
//
// Input: the first line is the symbol (a first byte below 0x80 makes it a
// class symbol, otherwise a space-group symbol), the rest is the description.
#include <cstdlib>
#include <map>
#include <string>

#include "crystallography/form_expansion.h"
#include "crystallography/symmetry_choice.h"
#include "fuzz/fuzz_scratch.h"
#include "model/crystal_builder.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quanvex::fuzz::EnterScratchDirectory();
    return 0;
}

namespace {

// Looking a symbol up runs through the space-group database; each symbol
// is looked up once, so that the fuzzer's time goes to the descriptions.
const quanvex::SymmetryChoice& Resolved(bool spaceGroup, const std::string& symbol)
{
    static std::map<std::pair<bool, std::string>, quanvex::SymmetryChoice> known;
    auto found = known.find({spaceGroup, symbol});
    if (found == known.end()) {
        if (known.size() > 4096)
            known.clear();
        found = known
                    .emplace(std::pair{spaceGroup, symbol},
                             spaceGroup ? quanvex::ResolveSymmetry("", symbol) : quanvex::ResolveSymmetry(symbol, ""))
                    .first;
    }
    return found->second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    quanvex::fuzz::InputReader input(data, size);
    const bool spaceGroup = input.Byte() >= 0x80;
    std::string rest = input.Rest();
    const std::size_t lineEnd = rest.find('\n');
    const std::string symbol = rest.substr(0, std::min<std::size_t>(lineEnd, 64));
    const std::string description = lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 1);

    const SymmetryChoice& choice = Resolved(spaceGroup, symbol);
    if (!choice.ok()) {
        if (choice.problem.find('\n') != std::string::npos)
            std::abort();   // a refusal is one line
        return 0;
    }
    if (choice.pointGroup.rotations.empty())
        std::abort();

    static CrystalModel source;
    source.Clear();
    TextStream in = TextStream::FromMemory(description);
    if (!ReadCrystalDescription(source, in, "FUZZ.IND").ok())
        return 0;
    const ExpandedForms expanded = ExpandForms(source, choice.pointGroup, "FUZZ.IND");
    if (!expanded.status.ok()) {
        if (expanded.status.error.reason.empty())
            std::abort();
        return 0;
    }
    if (expanded.rows.size() > static_cast<std::size_t>(MaxFaces))
        std::abort();
    // Every face of the source is among the rows (a face given twice once).
    for (int f = 1; f <= source.faceCount; ++f) {
        const MillerFace& face = source.faceList[f];
        bool found = false;
        for (const CrystalRow& row : expanded.rows)
            found = found || (row.h == face.h && row.k == face.k && row.l == face.l);
        if (!found)
            std::abort();
    }

    // The written description reads back with every face, and builds.
    static CrystalModel full;
    full.Clear();
    TextStream written = TextStream::FromMemory(FormsDescriptionText(source.cell, expanded.rows));
    LoadResult read = ReadCrystalDescription(full, written, "FULL.IND");
    if (!read.ok() || full.faceCount != static_cast<int>(expanded.rows.size()))
        std::abort();
    const LoadResult built = BuildPolyhedron(full);
    if (!built.ok() && (full.faceCount != 0 || full.vertexCount != 0))
        std::abort();
    return 0;
}
