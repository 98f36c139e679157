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

// The notes told so far stay with a refusal, before its line.
PreparedSource Ended(int exitCode, std::string problem, std::string line, std::vector<std::string> notes = {})
{
    PreparedSource source;
    source.exitCode = exitCode;
    source.problem = std::move(problem);
    source.problemLine = std::move(line);
    source.notes = std::move(notes);
    return source;
}

PreparedSource Refused(const std::string& line, std::vector<std::string> notes = {})
{
    return Ended(ExitBadInput, line, line, std::move(notes));
}

PreparedSource Usage(const std::string& commandName, const std::string& problem)
{
    return Ended(ExitBadInput, problem, UsageLine(commandName, problem));
}

// A module that cannot be opened: the output cannot be made.
PreparedSource ModuleMissing(const std::string& commandName, const std::string& error)
{
    return Ended(ExitOutputNotWritten, error, "quanvex " + commandName + ": " + error);
}

// The cell and symmetry of a structure file, told on standard error.
PreparedSource ReadStructureSource(const std::string& commandName, const std::string& path,
                                   const ResolvedSymmetry& symmetry, const HabitOptions& options)
{
    if (options.formCount == 0)
        return Usage(commandName, path + " is a structure file: it gives a cell and a space group but "
                                         "no faces; add --bfdh N for the habit they predict");
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table)
        return ModuleMissing(commandName, reader.error);
    std::shared_ptr<const SpaceGroupDatabase> database = symmetry.database;
    if (!database) {
        ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
        if (!opened.table)
            return ModuleMissing(commandName, opened.error);
        database = std::move(opened.table);
    }
    const StructureFile file = reader.table->read(path, options.block);
    if (!file.ok())
        return Refused(file.Message());

    PreparedSource prepared;
    prepared.structure = true;
    if (file.blocksWithCell > 1 && options.block.empty())
        prepared.notes.push_back(path + ": " + std::to_string(file.blocksWithCell) + " data blocks have a cell; block " +
                                 file.block + " is read (--block NAME reads another)");
    if (symmetry.choice) {
        // The user's symmetry instead of the file's: the cell is still the file's.
        if (const std::string problem = CellFromTexts(file.lengths, file.angles, prepared.cell); !problem.empty())
            return Refused(path + ": " + problem, prepared.notes);
        prepared.choice = symmetry.choice;
        const std::string symbol = symmetry.choice->spaceGroup ? symmetry.choice->spaceGroup->symbol
                                                               : symmetry.choice->pointGroup.symbol;
        if (const std::optional<std::string> problem = AxesProblem(prepared.cell, prepared.choice->pointGroup, symbol))
            return Refused(path + ": " + *problem, prepared.notes);
        if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, prepared.choice->pointGroup))
            prepared.warnings.push_back(*warning);
        prepared.notes.push_back(path + " (block " + file.block + "): " + symbol + " from the command line, not the file");
        prepared.symmetryName = symbol;
    } else {
        StructureSource source = ResolveStructure(*database, *reader.table, file);
        if (!source.ok())
            return Refused(source.problem, prepared.notes);
        prepared.notes.push_back(source.origin);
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
    PreparedSource prepared = PrepareSourceQuietly(commandName, path, symmetry, options, use);
    for (const std::string& note : prepared.notes)
        std::fprintf(stderr, "%s\n", note.c_str());
    if (!prepared.problemLine.empty())
        std::fprintf(stderr, "%s\n", prepared.problemLine.c_str());
    return prepared;
}

PreparedSource PrepareSourceQuietly(const std::string& commandName, const std::string& path,
                                    const ResolvedSymmetry& symmetry, const HabitOptions& options, SourceUse use)
{
    Centring centring = Centring::P;
    if (!options.centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(options.centring);
        if (!parsed)
            return Usage(commandName, "--centring takes one of P, A, B, C, I, F, R, found " + options.centring);
        centring = *parsed;
    }
    PreparedSource prepared;
    if (IsStructureFile(path)) {
        prepared = ReadStructureSource(commandName, path, symmetry, options);
        if (prepared.exitCode != ExitDone)
            return prepared;
    } else {
        if (!options.block.empty())
            return Usage(commandName, "--block names a data block of a structure file; " + path +
                                          " is a crystal description");
        prepared.choice = symmetry.choice;
        if (symmetry.choice)
            prepared.symmetryName = symmetry.choice->spaceGroup ? symmetry.choice->spaceGroup->symbol
                                                                : symmetry.choice->pointGroup.symbol;
        if (options.formCount == 0 && (use == SourceUse::Build || !symmetry.choice))
            return prepared;   // built as it stands
        if (!symmetry.choice)
            return Usage(commandName, "--bfdh needs the symmetry of the lattice: give --class SYMBOL or "
                                      "--space-group SYMBOL, or a structure file");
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

    return AddPredictedHabit(std::move(prepared), options.formCount, centring, path);
}

PreparedSource AddPredictedHabit(PreparedSource prepared, int formCount, Centring centring, const std::string& label)
{
    const SymmetryChoice& choice = *prepared.choice;
    if (formCount == 0) {
        prepared.text = FormsDescriptionText(prepared.cell, prepared.rows);
        return prepared;
    }
    const ReflectionConditions conditions =
        choice.spaceGroup ? SpaceGroupConditions(*choice.spaceGroup) : CentringConditions(centring);
    prepared.habit = PredictHabit(prepared.cell, choice.pointGroup, conditions, formCount);
    const LoadResult added = AppendPredictedForms(prepared.rows, prepared.habit, label);
    if (!added.ok())
        return Refused(added.error.Message(), prepared.notes);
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
