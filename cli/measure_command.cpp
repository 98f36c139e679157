#include "cli/measure_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/crystal_measures.h"
#include "analysis/face_forms.h"
#include "analysis/measures_json.h"
#include "analysis/measures_report.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"

namespace quanvex {
namespace {

struct MeasureRequest {
    std::vector<std::string> paths;
    bool json = false;
    bool faces = false;   // --faces: the table of faces in the report
    bool edges = false;   // --edges: the table of edges in the report
};

// The faces grouped into forms. Without a crystal class: faces of equal
// distance and colour. A class given on the command line will group them by
// their symmetry orbits instead (FormsFromLabels with each face's orbit).
FaceForms Forms(const CrystalModel& model)
{
    return FormsByDistanceAndColour(model);
}

// Measures one file and writes its report or JSON line; false after one line
// on standard error that names the file and what is wrong with it.
bool MeasureFile(const MeasureRequest& request, const std::string& path, CrystalModel& model, bool& first)
{
    const LoadResult loaded = IsShapeFilePath(path) ? ReadShapeFileAt(model, path) : BuildCrystalAt(model, path);
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", loaded.error.Message().c_str());
        return false;
    }
    const MeasureResult measured = MeasureCrystal(model, Forms(model));
    for (const std::string& warning : loaded.warnings)
        if (warning != measured.problem)
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
    if (!measured.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), measured.problem.c_str());
        return false;
    }
    if (request.json) {
        std::printf("%s\n", MeasuresJsonLine(path, measured.measures).c_str());
    } else {
        // Reports are parted by an empty line.
        std::printf("%s%s", first ? "" : "\n",
                    MeasuresReport(path, measured.measures, {.faces = request.faces, .edges = request.edges}).c_str());
    }
    first = false;
    return true;
}

int RunMeasure(const MeasureRequest& request)
{
    const auto model = std::make_unique<CrystalModel>();
    bool allMeasured = true;
    bool first = true;
    for (const std::string& path : request.paths)
        allMeasured = MeasureFile(request, path, *model, first) && allMeasured;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quanvex measure: the results could not be written to standard output\n");
        return ExitOutputNotWritten;
    }
    return allMeasured ? ExitDone : ExitBadInput;
}

} // namespace

Subcommand AddMeasureCommand(CLI::App& program)
{
    auto request = std::make_shared<MeasureRequest>();
    CLI::App* measure = program.add_subcommand(
        "measure", "print a crystal's volume, surface area, widths, forms, edges and where its faces vanish");
    measure->footer(
        "Figures are in the description's length unit. A form's \"vanishes at\" is the largest central distance\n"
        "at which its faces, all moved together, still touch the crystal the other faces enclose; \"never\"\n"
        "(null in JSON) when those leave the crystal open. Forms are faces of equal distance and colour.\n"
        "A name ending in .shp is read as a shape file and measured as the crystal of its description lines.\n"
        "  quanvex measure SHAPE/*.IND --json > all.jsonl\n"
        "Exit codes: 0 done; 1 the results could not be written; 2 a usage error or a file that cannot be\n"
        "read or measured (the others are still measured).");
    measure->add_option("PATH", request->paths, "crystal descriptions or shape files")->required()->check(NotEmpty());
    measure->add_flag("--json", request->json, "one line of JSON per file (JSON Lines) instead of the report");
    measure->add_flag("--faces", request->faces, "add the table of faces to the report");
    measure->add_flag("--edges", request->edges, "add the table of edges to the report");
    return {measure, [request] { return RunMeasure(*request); }};
}

} // namespace quanvex
