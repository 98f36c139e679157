#include "cli/habit_source.h"

#include <cstdio>
#include <memory>

#include "crystallography/expanded_crystal.h"
#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/space_group_module_loader.h"
#include "crystallography/structure_file.h"
#include "crystallography/structure_symmetry.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

PreparedSource Ended(int exitCode)
{
    PreparedSource source;
    source.exitCode = exitCode;
    return source;
}

PreparedSource Refused(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return Ended(ExitBadInput);
}

// The cell and symmetry of a structure file, told on standard error.
PreparedSource ReadStructureSource(const std::string& commandName, const std::string& path,
                                   const ResolvedSymmetry& symmetry, const HabitOptions& options)
{
    if (options.formCount == 0)
        return Ended(UsageError(commandName, path + " is a structure file: it gives a cell and a space group but "
                                                    "no faces; add --bfdh N for the habit they predict"));
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table) {
        std::fprintf(stderr, "quanvex %s: %s\n", commandName.c_str(), reader.error.c_str());
        return Ended(ExitOutputNotWritten);
    }
    std::shared_ptr<const SpaceGroupDatabase> database = symmetry.database;
    if (!database) {
        ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
        if (!opened.table) {
            std::fprintf(stderr, "quanvex %s: %s\n", commandName.c_str(), opened.error.c_str());
            return Ended(ExitOutputNotWritten);
        }
        database = std::move(opened.table);
    }
    const StructureFile file = reader.table->read(path, options.block);
    if (!file.ok())
        return Refused(file.Message());
    if (file.blocksWithCell > 1 && options.block.empty())
        std::fprintf(stderr, "%s: %d data blocks have a cell; block %s is read (--block NAME reads another)\n",
                     path.c_str(), file.blocksWithCell, file.block.c_str());

    PreparedSource prepared;
    prepared.structure = true;
    if (symmetry.choice) {
        // The user's symmetry instead of the file's: the cell is still the file's.
        if (const std::string problem = CellFromTexts(file.lengths, file.angles, prepared.cell); !problem.empty())
            return Refused(path + ": " + problem);
        prepared.choice = symmetry.choice;
        const std::string symbol = symmetry.choice->spaceGroup ? symmetry.choice->spaceGroup->symbol
                                                               : symmetry.choice->pointGroup.symbol;
        if (const std::optional<std::string> problem = AxesProblem(prepared.cell, prepared.choice->pointGroup, symbol))
            return Refused(path + ": " + *problem);
        if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, prepared.choice->pointGroup))
            prepared.warnings.push_back(*warning);
        std::fprintf(stderr, "%s (block %s): %s from the command line, not the file\n", path.c_str(),
                     file.block.c_str(), symbol.c_str());
        prepared.symmetryName = symbol;
    } else {
        StructureSource source = ResolveStructure(*database, *reader.table, file);
        if (!source.ok())
            return Refused(source.problem);
        std::fprintf(stderr, "%s\n", source.origin.c_str());
        prepared.cell = source.cell;
        prepared.symmetryName = source.setting;
        prepared.choice = std::move(source.choice);
        prepared.warnings = std::move(source.warnings);
    }
    return prepared;
}

} // namespace

void AddHabitOptions(CLI::App& command, HabitOptions& options, const SymmetryOptions& symmetry)
{
    options.bfdhOption =
        command.add_option("--bfdh", options.formCount, "add the N forms a lattice predicts (Bravais-Friedel, "
                                                         "Donnay-Harker with --space-group or a structure file)")
            ->option_text("N (1 to 100)")
            ->check(WholeNumberFrom(1, 100));
    command.add_option("--centring", options.centring, "the lattice centring for --bfdh with --class (P if not given)")
        ->option_text("P|A|B|C|I|F|R")
        ->needs(options.bfdhOption)
        ->needs(symmetry.classOption);
    command.add_option("--block", options.block, "the data block of a structure file to read (the first with a "
                                                 "cell if not given)")
        ->option_text("NAME")
        ->check(NotEmpty());
}

PreparedSource PrepareSource(const std::string& commandName, const std::string& path,
                             const ResolvedSymmetry& symmetry, const HabitOptions& options, SourceUse use)
{
    Centring centring = Centring::P;
    if (!options.centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(options.centring);
        if (!parsed)
            return Ended(UsageError(commandName, "--centring takes one of P, A, B, C, I, F, R, found " + options.centring));
        centring = *parsed;
    }
    PreparedSource prepared;
    if (IsStructureFile(path)) {
        prepared = ReadStructureSource(commandName, path, symmetry, options);
        if (prepared.exitCode != ExitDone)
            return prepared;
    } else {
        if (!options.block.empty())
            return Ended(UsageError(commandName, "--block names a data block of a structure file; " + path +
                                                     " is a crystal description"));
        prepared.choice = symmetry.choice;
        if (symmetry.choice)
            prepared.symmetryName = symmetry.choice->spaceGroup ? symmetry.choice->spaceGroup->symbol
                                                                : symmetry.choice->pointGroup.symbol;
        if (options.formCount == 0 && (use == SourceUse::Build || !symmetry.choice))
            return prepared;   // built as it stands
        if (!symmetry.choice)
            return Ended(UsageError(commandName, "--bfdh needs the symmetry of the lattice: give --class SYMBOL or "
                                                 "--space-group SYMBOL, or a structure file"));
        const auto source = std::make_unique<CrystalModel>();
        const LoadResult read = ReadCrystalFileAt(*source, path);
        if (!read.ok())
            return Refused(read.error.Message());
        ExpandedForms full = ExpandForms(*source, symmetry.choice->pointGroup, path);
        if (!full.status.ok())
            return Refused(full.status.error.Message());
        prepared.cell = source->cell;
        prepared.rows = std::move(full.rows);
        prepared.warnings = read.warnings;
        prepared.warnings.insert(prepared.warnings.end(), full.status.warnings.begin(), full.status.warnings.end());
    }

    const SymmetryChoice& choice = *prepared.choice;
    if (options.formCount == 0) {
        prepared.text = FormsDescriptionText(prepared.cell, prepared.rows);
        return prepared;
    }
    const ReflectionConditions conditions =
        choice.spaceGroup ? SpaceGroupConditions(*choice.spaceGroup) : CentringConditions(centring);
    prepared.habit = PredictHabit(prepared.cell, choice.pointGroup, conditions, options.formCount);
    const LoadResult added = AppendPredictedForms(prepared.rows, prepared.habit, path);
    if (!added.ok())
        return Refused(added.error.Message());
    prepared.text = FormsDescriptionText(prepared.cell, prepared.rows);
    return prepared;
}

LoadResult BuildPrepared(CrystalModel& model, const std::string& path, const PreparedSource& source,
                         ScratchFiles where)
{
    if (source.text.empty())
        return BuildSource(model, path, source.choice, where);
    TextStream text = TextStream::FromMemory(source.text);
    LoadResult read = ReadCrystalDescription(model, text, path);
    read.warnings.insert(read.warnings.begin(), source.warnings.begin(), source.warnings.end());
    return BuildAfterRead(model, std::move(read), path, where);
}

} // namespace quanvex
