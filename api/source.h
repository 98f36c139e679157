// The crystal a front end starts from: a description as it stands, its face
// lines as the forms of a class or space group, the habit a lattice predicts
// (Bravais-Friedel, Donnay-Harker), or a structure file (CIF, mmCIF) whose
// cell and symmetry give that habit.
//
//   SymmetryLookup symmetry = LookUpSymmetry({"", "P21/n"});   // a class, a space group
//   if (!symmetry.problem.ok()) refuse(symmetry.problem);
//   PreparedSource source = PrepareSource(path, symmetry, {6, "", ""}, words);
//   for (const std::string& note : source.notes) tell(note);   // the block read, where the symmetry came from
//   if (!source.problem.ok()) refuse(source.problem);
//   LoadResult built = BuildPrepared(model, path, source, ScratchFiles::None);
//
// A structure file's symmetry is the file's own (crystallography/structure_symmetry.h)
// unless the caller chose one; a structure file gives no faces, so it needs
// forms. Nothing here prints; messages that name the caller's options use the
// words it gives (SourceWords), so that the command line names its flags and
// Python its keywords.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/face_forms.h"
#include "api/problem.h"
#include "crystallography/habit_prediction.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/space_group_database.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

// How the caller names its options in messages.
struct SourceWords {
    std::string forms;       // "--bfdh"
    std::string formsCount;  // "--bfdh N"
    std::string centring;    // "--centring"
    std::string block;       // "--block"
    std::string symmetry;    // "--class SYMBOL or --space-group SYMBOL"
    std::string chosen;      // "from the command line": where a symmetry the caller chose came from
};

// A class or a space group by its symbol. Both empty: none chosen.
struct SymmetrySymbols {
    std::string classSymbol;
    std::string spaceGroup;
};

struct SymmetryLookup {
    Problem problem;                        // MissingModule, or Usage for an unknown symbol
    std::optional<SymmetryChoice> choice;   // nothing when none was asked for
    // The space-group module stays loaded while the choice is used.
    std::shared_ptr<const SpaceGroupDatabase> database;
};

SymmetryLookup LookUpSymmetry(const SymmetrySymbols& symbols);
// One symbol that is either: the class when it names one, else the space group.
SymmetryLookup LookUpSymbol(const std::string& symbol);

// The name the choice goes by: the short symbol of the space group's setting
// ("P2_1/n", "Fd-3m:2", "R-3m:R"), else the class's symbol.
std::string SymmetryNameOf(const SymmetryChoice& choice);

struct HabitRequest {
    int formCount = 0;        // forms of the predicted habit to add; 0 for none
    std::string centring;     // the lattice centring of a class ("" for P)
    std::string block;        // the data block of a structure file ("" for the first with a cell)
    FaceIndexing indexing = FaceIndexing::Reflection;   // how the predicted faces are written
};

struct PreparedSource {
    Problem problem;
    // The full description to build; empty when the path is built as it
    // stands (with its face lines as forms when a class is chosen).
    std::string text;
    Cell cell;
    std::vector<CrystalRow> rows;              // the faces of text
    std::vector<PredictedForm> habit;          // the forms the prediction added
    std::optional<SymmetryChoice> choice;      // the symmetry of the faces' forms
    std::string symmetryName;                  // "P 1 21/n 1 (No. 14)" of a file, "P2_1/n", "m-3m"
    bool structure = false;                    // the source is a structure file
    std::vector<std::string> warnings;         // to be told after the source is read, one line each
    std::vector<std::string> notes;            // to be told at once, before a problem: the block read, the symmetry's origin
    bool ok() const { return problem.ok(); }
};

// What the source is needed for: a crystal to build, where a description
// with face lines as forms is built as it stands, the full description
// itself, or only the cell and symmetry (of a description or a structure
// file, without forms; the description's face lines are not read).
enum class SourceUse { Build, Describe, Cell };

PreparedSource PrepareSource(const std::string& path, const SymmetryLookup& symmetry, const HabitRequest& habit,
                             const SourceWords& words, SourceUse use = SourceUse::Build);

// The tail of PrepareSource, for a cell and symmetry found elsewhere (a
// structure in memory): prepared holds the cell, the choice (a space group,
// or a class with centring) and any faces in rows; formCount forms of the
// habit are added to them and the full description made. label names the
// source in messages.
PreparedSource AddPredictedHabit(PreparedSource prepared, int formCount, Centring centring, const std::string& label,
                                 FaceIndexing indexing = FaceIndexing::Reflection);

// Builds what PrepareSource made of path.
LoadResult BuildPrepared(CrystalModel& model, const std::string& path, const PreparedSource& source,
                         ScratchFiles where);

// Reads and builds the description at path, its face lines standing for the
// forms of the chosen class when there is one.
LoadResult BuildSource(CrystalModel& model, const std::string& path, const std::optional<SymmetryChoice>& choice,
                       ScratchFiles where = ScratchFiles::WorkingFolder);

// A reader's refusal as a problem: a file problem when the file could not be
// opened or read, else bad input.
Problem ProblemOf(const LoadError& error);

// The forms a crystal's measures are grouped by. Without a class: faces of
// equal distance and colour (pointGroup nullptr). With one: the faces of one symmetry orbit at one
// distance, each labelled by the first face of its form.
FaceForms FormsOfSymmetry(const CrystalModel& model, const PointGroup* pointGroup);

} // namespace quanvex
