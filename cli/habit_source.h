// The crystal a command starts from: a description as it stands, its face
// lines as forms (--class, --space-group), the habit a lattice predicts
// (--bfdh N), or a structure file (CIF, mmCIF) whose cell and symmetry give
// that habit.
//
//   auto habit = std::make_shared<HabitOptions>();
//   AddHabitOptions(*command, *habit, symmetry);          // --bfdh, --centring, --block
//
//   PreparedSource source = PrepareSource("build", path, resolvedSymmetry, *habit);
//   if (source.exitCode != ExitDone) return source.exitCode;   // one line printed
//   LoadResult built = BuildPrepared(model, path, source, ScratchFiles::Private);
//
// A structure file's symmetry is the file's own (crystallography/structure_symmetry.h)
// unless --class or --space-group is given; where it came from is told in one
// line on standard error, and so is the block read when the file has several.
// A structure file gives no faces: it needs --bfdh.
//
// PrepareSourceQuietly does the same and prints nothing: the lines are kept in
// what it gives back, for callers that are no command (the Python module).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/symmetry_options.h"
#include "crystallography/habit_prediction.h"
#include "crystallography/reflection_conditions.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

struct HabitOptions {
    int formCount = 0;        // --bfdh: 0 for none
    std::string centring;     // --centring, with --class
    std::string block;        // --block, for structure files
    CLI::Option* bfdhOption = nullptr;
};

void AddHabitOptions(CLI::App& command, HabitOptions& options, const SymmetryOptions& symmetry);

struct PreparedSource {
    int exitCode = ExitDone;
    // The full description to build; empty when the path is built as it
    // stands (with its face lines as forms when a class is chosen).
    std::string text;
    Cell cell;
    std::vector<CrystalRow> rows;              // the faces of text
    std::vector<PredictedForm> habit;          // the forms --bfdh added
    std::optional<SymmetryChoice> choice;      // the symmetry of the faces' forms
    std::string symmetryName;                  // "P 1 21/n 1 (No. 14)", "m-3m"
    bool structure = false;                    // the source is a structure file
    std::vector<std::string> warnings;         // to be told after the source is read, one line each
    // What PrepareSource tells on standard error, in its order: first the
    // notes (the block read, where the symmetry came from), then, when the
    // source is refused, the problem line.
    std::vector<std::string> notes;
    std::string problem;       // why the source was refused, one line without the command's name
    std::string problemLine;   // the line the command prints for it
};

// What the source is needed for: a crystal to build, where a description
// with face lines as forms is built as it stands, or the full description
// itself, which `quanvex forms` writes.
enum class SourceUse { Build, Describe };

PreparedSource PrepareSource(const std::string& commandName, const std::string& path,
                             const ResolvedSymmetry& symmetry, const HabitOptions& options,
                             SourceUse use = SourceUse::Build);
PreparedSource PrepareSourceQuietly(const std::string& commandName, const std::string& path,
                                    const ResolvedSymmetry& symmetry, const HabitOptions& options,
                                    SourceUse use = SourceUse::Build);

// The tail of PrepareSource, for a cell and symmetry found elsewhere (a
// structure in memory): prepared holds the cell, the choice (a space group,
// or a class with centring) and any faces in rows; formCount forms of the
// habit are added to them and the full description made. label names the
// source in messages.
PreparedSource AddPredictedHabit(PreparedSource prepared, int formCount, Centring centring, const std::string& label);

// Builds what PrepareSource made of path, as BuildSource builds a description.
LoadResult BuildPrepared(CrystalModel& model, const std::string& path, const PreparedSource& source,
                         ScratchFiles where);

} // namespace quanvex
