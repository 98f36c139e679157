// A crystal as the Python module holds it: built once from a file, from
// numbers or from a structure's cell and symmetry, kept with what it was made
// from, and measured and written on request through the program's own
// commands' code, so that what it gives is what `quanvex build` and
// `quanvex measure` give.
//
//   HeldResult read = ReadHeldCrystal({.path = "quartz.ind"});
//   if (!read.ok()) raise(read.problem);              // the program's one line
//   MeasureLine line = MeasureHeld(read.crystal);     // the line of measure --json
//   Problem written = WriteHeld(read.crystal, output);
//
// Nothing here prints, throws for bad input or writes a file that was not
// asked for: the construction keeps its corners in memory.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/export_options.h"
#include "cli/net_output.h"
#include "cli/stereogram_output.h"
#include "cli/viewer_outputs.h"
#include "crystallography/space_group_database.h"
#include "crystallography/structure_file.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"

namespace quanvex {

// What went wrong, and how Python is to hear of it.
enum class ProblemKind {
    None,
    BadInput,   // ValueError
    File,       // OSError: a file that cannot be read or written, a module missing
};

struct Problem {
    ProblemKind kind = ProblemKind::None;
    std::string message;   // one line
    int error = 0;         // errno of a file that cannot be opened, else 0
    bool ok() const { return kind == ProblemKind::None; }
};

struct HeldCrystal {
    std::shared_ptr<const CrystalModel> model;   // built
    std::string file;          // the path it was read from, as given; "" when made from numbers
    std::string description;   // the full description, when it is not the file's own text
    bool magnified = false;    // read from a shape file, whose corners are magnified
    std::optional<SymmetryChoice> choice;   // the symmetry its forms were expanded with
    std::string symmetryName;               // "P 1 21/n 1 (No. 14)", "m-3m", or ""
    std::vector<std::string> notes;         // where a structure's symmetry came from
    std::vector<std::string> warnings;      // of the reading and the construction, one line each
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
};

// A description, a shape file or a structure file (with forms), as
// `quanvex build PATH [--class|--space-group S] [--bfdh N] [--block B]` reads it.
HeldResult ReadHeldCrystal(const ReadRequest& request);

// A crystal of a cell (a, b, c, alpha, beta, gamma) and face rows.
HeldResult CrystalFromRows(const std::array<double, 6>& cell, const std::vector<CrystalRow>& rows);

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
                       int forms);
HeldResult HabitOfStructure(const StructureTexts& structure, const std::string& symbol, int forms);

struct MeasureLine {
    Problem problem;
    std::string json;                    // the line of `quanvex measure --json`, no line end
    std::vector<std::string> warnings;   // those measure tells, each naming the file
};
MeasureLine MeasureHeld(const HeldCrystal& crystal);

// One output of `quanvex build`, by kind: "image" (--image), "stl", "obj",
// "glb", "stereogram", "screen" (--png, the viewer's picture area), "page"
// (--ps), "shape" (--shp) or "net" (--net FILE, the paper net).
struct OutputRequest {
    std::string kind;
    std::string path;
    ExportRequest exports;               // the view options and the picture's and models' own
    StereogramOutputRequest stereogram;  // the stereogram's options (its path is path)
    PageRequest page;                    // the page's colour and title
    NetOutputRequest net;                // the paper net's page and plainness (its path is path)
    std::string settingsFile;            // the viewer's settings file; "" for the defaults
};

// The kind a file name asks for by its ending, or "" when it names none.
std::string OutputKindOf(const std::string& path);
// The kinds WriteHeld knows, for messages.
std::vector<std::string> OutputKinds();

// Writes one output as `quanvex build` writes it. warnings gets a settings
// file's line that could not be read.
Problem WriteHeld(const HeldCrystal& crystal, const OutputRequest& output, std::vector<std::string>& warnings);

// An output made ready to write: only the output asked for is named in its
// exports, its view read as the command reads it, and the start-up settings
// (a settings file's line that could not be read goes to warnings).
struct ReadiedOutput {
    Problem problem;
    OutputRequest request;
    ViewChoice choice;
    ViewerStartUp startUp;
};
ReadiedOutput ReadyOutput(const OutputRequest& output, std::vector<std::string>& warnings);

// What WriteExportsQuietly and its kin tell, as a problem: bad input when the
// crystal does not close, else a file not written; their lines joined by "; ".
Problem OutcomeProblem(const ExportOutcome& outcome);

// A number as the readers take it: plain decimal, every digit it needs.
std::string NumberText(double value);

// A class or space-group symbol: the class when it names one, else the space
// group; the module stays open while the choice is used.
struct SymbolLookup {
    Problem problem;
    std::optional<SymmetryChoice> choice;
    std::shared_ptr<const SpaceGroupDatabase> database;
};
SymbolLookup LookUpSymbol(const std::string& symbol);

} // namespace quanvex
