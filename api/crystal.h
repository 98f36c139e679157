// A crystal as a front end holds it: built once from a file, from numbers or
// from a structure's cell and symmetry, kept with what it was made from, and
// measured and written on request, so that what the Python module and the
// workbench give is what `quanvex build` and `quanvex measure` give.
//
//   HeldResult read = ReadHeldCrystal({.path = "quartz.ind"});
//   if (!read.ok()) refuse(read.problem);                 // one line, with its kind
//   MeasureLine line = MeasureHeld(read.crystal);         // the line of measure --json
//   std::vector<Problem> failed = WriteHeld(read.crystal, {&output, 1}, DefaultViewerStartUp());
//
// Nothing here prints, throws for bad input or writes a file that was not
// asked for: the construction keeps its corners in memory. A held crystal is
// never changed once made, so it may be measured and written from many
// threads at once (api/crystal_api.h says which calls may run together).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/crystal_measures.h"
#include "api/outputs.h"
#include "api/problem.h"
#include "api/source.h"
#include "crystallography/structure_file.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"

namespace quanvex {

struct WulffSource;

struct HeldCrystal {
    std::shared_ptr<const CrystalModel> model;   // built
    std::string file;          // the path it was read from, as given; "" when made from numbers
    std::string description;   // the full description, when it is not the file's own text
    bool magnified = false;    // read from a shape file, whose corners are magnified
    std::shared_ptr<const PointGroup> pointGroup;   // the class its forms were expanded in, or none
    std::string symmetryName;               // "P 1 21/n 1 (No. 14)", "m-3m", or ""
    std::vector<std::string> notes;         // where a structure's symmetry came from
    std::vector<std::string> warnings;      // of the reading and the construction, one line each
    std::shared_ptr<const WulffSource> wulff;   // built from surface energies (api/wulff.h), or none

    // How messages name it: its file, or "crystal".
    std::string Label() const;
    // The faces present on the crystal.
    int PresentFaces() const;
};

struct HeldResult {
    Problem problem;
    HeldCrystal crystal;
    bool ok() const { return problem.ok(); }
};

struct ReadRequest {
    std::string path;
    std::string symmetry;   // a class or a space group: face lines stand for forms
    int forms = 0;          // forms of the predicted habit to add
    std::string block;      // the data block of a structure file
    std::string centring;   // the lattice centring of the habit of a class
    SourceWords words;      // how messages name these
    FaceIndexing indexing = FaceIndexing::Reflection;   // how predicted faces are written
};

// A description, a shape file or a structure file (with forms), as
// `quanvex build PATH [--class|--space-group S] [--bfdh N] [--block B]` reads it.
HeldResult ReadHeldCrystal(const ReadRequest& request);

// A crystal of a cell (a, b, c, alpha, beta, gamma) and face rows.
HeldResult CrystalFromRows(const std::array<double, 6>& cell, const std::vector<CrystalRow>& rows);
// The same of a cell as read; label names it in messages.
HeldResult CrystalOfCellAndRows(const Cell& cell, const std::vector<CrystalRow>& rows, const std::string& label);

// The crystal whose faces are the forms of the crystal's faces in a class or
// space group, as `quanvex build --class/--space-group` builds it.
HeldResult ExpandHeldCrystal(const HeldCrystal& crystal, const std::string& symbol);

// What a structure in memory says of itself, as a structure file would.
struct StructureTexts {
    std::array<double, 6> cell{};
    StructureSymmetryTexts symmetry;
    std::string label;   // names it in messages
};

// The habit of a cell: with a space group or class symbol (and centring for
// a class), or the symmetry of a structure when symbol is empty.
HeldResult HabitOfCell(const std::array<double, 6>& cell, const std::string& symbol, const std::string& centring,
                       int forms, FaceIndexing indexing = FaceIndexing::Reflection);
HeldResult HabitOfStructure(const StructureTexts& structure, const std::string& symbol, int forms,
                            FaceIndexing indexing = FaceIndexing::Reflection);
// The cell and the symmetry a structure in memory says it has, as a
// structure file's would be read.
PreparedSource CellAndSymmetryOf(const StructureTexts& structure);

struct MeasureLine {
    Problem problem;
    std::string json;   // the line of `quanvex measure --json`, no line end
};
MeasureLine MeasureHeld(const HeldCrystal& crystal);
// Its measures: forms by its class, or a crystal of energies by its families.
MeasureResult MeasureHeldCrystal(const HeldCrystal& crystal);

// Writes outputs as `quanvex build` writes them; the failures, in order.
std::vector<Problem> WriteHeld(const HeldCrystal& crystal, std::span<const OutputRequest> outputs,
                               const ViewerStartUp& startUp);

// The stereogram the Stereogram output draws of the crystal seen as the view
// turns it, before it is drawn (api/outputs.h LayOutCrystalStereogram).
std::optional<Stereogram> HeldStereogram(const HeldCrystal& crystal, const ViewChoice& view,
                                         const StereogramOptions& options);

} // namespace quanvex
