/*
 * Builds and measures crystals one path at a time and prints a report or a JSON line for each.
 * RunMeasure settles the twin and symmetry options once, before it touches a path, so a usage
 * error ends the run with nothing measured. It then hands one shared CrystalModel to MeasureFile
 * for each path; that fills the model from a shape file or a prepared description, groups the
 * faces into forms and prints the measures of the crystal or of its twin. Results go to standard
 * output and problems to standard error.
 */
#include "cli/measure_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/crystal_measures.h"
#include "analysis/face_forms.h"
#include "analysis/measures_json.h"
#include "analysis/measures_report.h"
#include "analysis/wulff_measures.h"
#include "cli/habit_source.h"
#include "cli/symmetry_options.h"
#include "cli/twin_options.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"
#include "solid/twin_measures.h"
#include "solid/twin_report.h"

namespace quanvex {
namespace {

struct MeasureRequest {
    std::vector<std::string> paths;
    bool json = false;
    bool faces = false;   // --faces: the table of faces in the report
    bool edges = false;   // --edges: the table of edges in the report
    bool wulff = false;   // --wulff: the distances are surface energies
    SymmetryOptions symmetry;   // --class or --space-group: face lines stand for forms
    HabitOptions habit;         // --bfdh, --centring, --block: the forms a lattice predicts
    TwinOptions twin;           // --twin-plane, --twin-axis, --composition: measure the twin
};

// The surface-energy numbers of a crystal whose forms' distances are their
// energies, as `quanvex wulff -o` writes them with the scale of 1.
WulffMeasures WulffOfDistances(const CrystalMeasures& measures)
{
    std::vector<WulffFamily> families;
    for (std::size_t f = 0; f < measures.forms.size(); ++f) {
        // firstFace counts from 1, so a form with firstFace 5 is read from faces[4]; a value of 0
        // would wrap to a huge index in the cast. One face can stand for its form because the
        // faces of a form share their distance.
        const FaceMeasures& first = measures.faces[static_cast<std::size_t>(measures.forms[f].firstFace - 1)];
        WulffFamily family;
        // The indices are held as doubles. Rounding turns a 1.9999999 into 2, where a plain cast
        // would cut it to 1.
        for (double index : first.hkl)
            family.indices.push_back(static_cast<int>(std::lround(index)));
        family.energy = first.distance;
        // Families are made in the order of the forms, so this index leads back into
        // measures.forms and counts from 0, unlike firstFace.
        family.form = static_cast<int>(f);
        families.push_back(std::move(family));
    }
    return MeasureWulff(measures, families, -1);
}

// Measures one file and writes its report or JSON line; false after one line
// on standard error that names the file and what is wrong with it.
bool MeasureFile(const MeasureRequest& request, const ResolvedSymmetry& symmetry,
                 const std::optional<TwinRequest>& twinRequest, const std::string& path, CrystalModel& model,
                 bool& first)
{
    const bool shapeFile = IsShapeFilePath(path);
    // Refused before anything is loaded, because a shape file skips PrepareCommandSource, the one
    // step here that takes the symmetry and the habit. When both kinds of option are given, the
    // message names the symmetry options.
    if (shapeFile && (symmetry.choice || request.habit.formCount > 0)) {
        std::fprintf(stderr, "%s: a shape file holds its faces already; %s take descriptions\n", path.c_str(),
                     symmetry.choice ? "--class and --space-group" : "--bfdh and --block");
        return false;
    }
    PreparedSource prepared;
    if (!shapeFile) {
        prepared = PrepareCommandSource("measure", path, symmetry, request.habit);
        if (!prepared.ok())
            return false;
    }
    // A reference into prepared, which lives until the function returns, so the pointer to its
    // point group handed to FormsOfSymmetry stays valid. The symmetry is taken from the prepared
    // source rather than from the command's options directly.
    const std::optional<SymmetryChoice>& choice = prepared.choice;
    const LoadResult loaded =
        shapeFile ? ReadShapeFileAt(model, path) : BuildPrepared(model, path, prepared, ScratchFiles::None);
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", loaded.error.Message().c_str());
        return false;
    }
    // Measured before the load warnings are printed, so that a warning with the same words as the
    // measuring problem can be left out. If loading warns of an open crystal and measuring fails
    // with that same text, the user sees it once, as the error.
    const MeasureResult measured = MeasureCrystal(model, FormsOfSymmetry(model, choice ? &choice->pointGroup : nullptr));
    for (const std::string& warning : loaded.warnings)
        if (warning != measured.problem)
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
    if (!measured.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), measured.problem.c_str());
        return false;
    }
    // The single crystal has been measured by now even when a twin is wanted, so a crystal that
    // cannot be measured is refused before a twin is built from it. This branch returns ahead of
    // the Wulff numbers, which are made from the single crystal's forms.
    if (twinRequest) {
        const std::optional<TwinResult> twin = BuildTwinFor(path, model, *twinRequest);
        if (!twin)
            return false;
        const TwinMeasures measures = MeasureTwin(twin->solid);
        if (request.json)
            std::printf("%s\n", TwinJsonLine(path, model, *twinRequest, measures).c_str());
        else
            std::printf("%s%s", first ? "" : "\n", TwinReport(path, model, *twinRequest, measures).c_str());
        // Cleared only once something has been printed. If the first file fails and the second
        // succeeds, the second report still starts without an empty line above it.
        first = false;
        return true;
    }
    // Empty without --wulff; the JSON writer then gets a null pointer and the report gets an empty
    // string.
    const std::optional<WulffMeasures> wulff =
        request.wulff ? std::optional<WulffMeasures>(WulffOfDistances(measured.measures)) : std::nullopt;
    if (request.json) {
        std::printf("%s\n", MeasuresJsonLine(path, measured.measures, wulff ? &*wulff : nullptr).c_str());
    } else {
        // Reports are parted by an empty line.
        std::printf("%s%s%s", first ? "" : "\n",
                    MeasuresReport(path, measured.measures, {.faces = request.faces, .edges = request.edges}).c_str(),
                    wulff ? WulffReport(*wulff).c_str() : "");
    }
    first = false;
    return true;
}

// Returns the first failure among the options, else the joined outcome of the files. A failed
// write to standard output outranks a bad input file, so with both the exit code is
// ExitOutputNotWritten.
int RunMeasure(const MeasureRequest& request, const CLI::App& command)
{
    const TwinOptionsResult twin = ReadTwinOptions(command, request.twin);
    if (!twin.ok())
        return UsageError("measure", twin.problem);
    const ResolvedSymmetry symmetry = ResolveSymmetryOptions("measure", request.symmetry);
    if (symmetry.exitCode != ExitDone)
        return symmetry.exitCode;
    const auto model = std::make_unique<CrystalModel>();
    bool allMeasured = true;
    bool first = true;
    // The call stands to the left of && so that it runs whatever came before. The other way round,
    // the first bad file would short-circuit the rest: with three paths and the second one bad,
    // all three are still measured and the result is false.
    for (const std::string& path : request.paths)
        allMeasured = MeasureFile(request, symmetry, twin.request, path, *model, first) && allMeasured;
    // Output is buffered, so a full disk may show itself only at the flush; ferror also catches a
    // write that failed earlier in the run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quanvex measure: the results could not be written to standard output\n");
        return ExitOutputNotWritten;
    }
    return allMeasured ? ExitDone : ExitBadInput;
}

} // namespace

Subcommand AddMeasureCommand(CLI::App& program)
{
    // The options below write into this object through references, during a parse that happens
    // after this function has returned. The returned lambda holds a copy of the shared pointer,
    // which keeps the object alive through the parse and the run.
    auto request = std::make_shared<MeasureRequest>();
    CLI::App* measure = program.add_subcommand(
        "measure", "print a crystal's volume, surface area, widths, forms, edges and where its faces vanish");
    measure->footer(
        "Figures are in the description's length unit. A form's \"vanishes at\" is the largest central distance\n"
        "at which its faces, all moved together, still touch the crystal the other faces enclose; \"never\"\n"
        "(null in JSON) when those leave the crystal open. Forms are faces of equal distance and colour; with\n"
        "--class or --space-group the face lines stand for forms, expanded before measuring, and a form is\n"
        "one symmetry orbit at one distance. --bfdh N adds the forms the lattice predicts; a structure file\n"
        "(.cif, .mmcif) with --bfdh N is measured as the habit its cell and symmetry predict.\n"
        "A name ending in .shp is read as a shape file and measured as the crystal of its description lines.\n"
        "  quanvex measure SHAPE/*.IND --json > all.jsonl\n"
        "Exit codes: 0 done; 1 the results could not be written; 2 a usage error or a file that cannot be\n"
        "read or measured (the others are still measured).");
    measure->add_option("PATH", request->paths, "crystal descriptions or shape files")->required()->check(NotEmpty());
    measure->add_flag("--json", request->json, "one line of JSON per file (JSON Lines) instead of the report");
    measure->add_flag("--faces", request->faces, "add the table of faces to the report");
    measure->add_flag("--edges", request->edges, "add the table of edges to the report");
    measure->add_flag("--wulff", request->wulff,
                      "take each form's distance as its surface energy and add the Wulff numbers "
                      "(see `quanvex wulff --help`)");
    // Fills in the option pointers of request->symmetry, which are null until then, so it comes
    // before AddHabitOptions, which is handed the same object.
    AddSymmetryOptions(*measure, request->symmetry);
    AddHabitOptions(*measure, request->habit, request->symmetry);
    AddTwinOptions(*measure, request->twin);
    return {measure, [request, measure] { return RunMeasure(*request, *measure); }};
}

} // namespace quanvex
