// Structure files: any bytes are either refused in one line naming the file,
// or give a cell that closes and a space group whose operations form a group
// and whose class has rotations; the habit they predict is built. Their atom
// sites are read too, refused in one line or filling one cell.
//
// Input: the file's text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crystallography/habit_prediction.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/spglib_database.h"
#include "crystallography/structure_file.h"
#include "crystallography/structure_symmetry.h"
#include "crystallography/unit_cell_atoms.h"
#include "analysis/exact_planes.h"
#include "fuzz/fuzz_scratch.h"
#include "model/crystal_builder.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"
#include "crystallography/form_expansion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quanvex::fuzz::EnterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    {
        std::FILE* file = std::fopen("fuzz.cif", "wb");
        if (file == nullptr)
            std::abort();
        if (size > 0 && std::fwrite(data, 1, size, file) != size)
            std::abort();
        std::fclose(file);
    }
    const StructureReader& reader = LinkedStructureReader();
    const StructureFile file = reader.read("fuzz.cif", "");
    if (!file.ok()) {
        if (file.Message().find('\n') != std::string::npos || file.Message().rfind("fuzz.cif", 0) != 0)
            std::abort();
        return 0;
    }
    const StructureSource source = ResolveStructure(SpglibDatabase(), reader, file);
    if (!source.ok()) {
        if (source.problem.find('\n') != std::string::npos || source.problem.rfind("fuzz.cif", 0) != 0)
            std::abort();
        return 0;
    }
    if (!source.choice.spaceGroup || source.choice.pointGroup.rotations.empty() ||
        !FormsGroup(source.choice.spaceGroup->operations))
        std::abort();
    const StructureFile withSites = reader.readWithSites("fuzz.cif", "");
    if (!withSites.ok()) {
        if (withSites.Message().find('\n') != std::string::npos || withSites.Message().rfind("fuzz.cif", 0) != 0)
            std::abort();
    } else if (withSites.sites.size() <= 64) {
        const Mat33 edges = CellEdgeVectors(source.cell);
        const std::vector<AtomSite> atoms = AtomsOfUnitCell(withSites.sites, source.choice.spaceGroup->operations, edges);
        for (const AtomSite& atom : atoms)
            for (double f : atom.position)
                if (!(f >= 0 && f < 1))
                    std::abort();
    }
    const std::vector<PredictedForm> habit =
        PredictHabit(source.cell, source.choice.pointGroup, SpaceGroupConditions(*source.choice.spaceGroup), 3);
    std::vector<CrystalRow> rows;
    if (!AppendPredictedForms(rows, habit, "fuzz.cif").ok())
        return 0;
    static CrystalModel model;
    model.Clear();
    TextStream text = TextStream::FromMemory(FormsDescriptionText(source.cell, rows));
    const LoadResult read = ReadCrystalDescription(model, text, "fuzz.cif");
    if (!read.ok())
        return 0;   // a cell the description refuses, say one too flat for its numbers
    BuildPolyhedron(model);
    return 0;
}
