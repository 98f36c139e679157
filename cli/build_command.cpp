#include "cli/build_command.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "api/outputs.h"
#include "cli/export_options.h"
#include "cli/habit_source.h"
#include "cli/symmetry_options.h"
#include "cli/net_output.h"
#include "cli/stereogram_output.h"
#include "cli/twin_options.h"
#include "crystallography/expanded_crystal.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"
#include "postscript/settings_file.h"
#include "view/view_choice.h"
#include "view/view_settings.h"

namespace quanvex {
namespace {

// What the command line asks for.
struct BuildRequest {
    std::string path;
    std::string psPath;          // --ps: the page the viewer would write after loading
    bool psColour = false;       // --colour
    std::string psTitle;         // --title
    std::string shpPath;         // --shp: the shape file "write *.shp" would write after loading
    std::string pngPath;         // --png: the picture area the viewer shows after loading
    SymmetryOptions symmetry;    // --class, --space-group: the face lines stand for forms
    HabitOptions habit;          // --bfdh, --centring, --block: the forms a lattice predicts
    bool dumps = false;          // --dumps: the construction's files into the current folder
    ExportRequest exports;       // the view of every picture, --image, the 3D models
    StereogramOutputRequest stereogram;   // --stereogram and how it is drawn
    TwinOptions twin;            // --twin-plane, --twin-axis, --composition
    NetOutputRequest net;                 // --net FILE: the paper net
};

// An output that could not be written: one line naming it and why.
int OutputFailed(const std::string& problem)
{
    std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
    return ExitOutputNotWritten;
}

// Read once for all the outputs, so that a problem in the file is told once.
ViewerStartUp ReadStartUp()
{
    ViewerStartUp startUp = DefaultViewerStartUp();
    const std::string problem = ReadViewerStartUp(startUp, std::string(SettingsFileName));
    if (!problem.empty())
        std::fprintf(stderr, "quanvex build: warning: %s\n", problem.c_str());
    return startUp;
}

// The outputs of one crystal, in the order they are written.
std::vector<OutputRequest> CrystalOutputs(const BuildRequest& request, const ViewChoice& choice)
{
    std::vector<OutputRequest> outputs;
    const auto add = [&outputs](std::vector<OutputRequest> more) {
        outputs.insert(outputs.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    OutputRequest viewer;
    viewer.view = choice;
    viewer.page = {request.psColour, request.psTitle};
    AddOutputs(outputs, {{OutputKind::Shape, &request.shpPath}, {OutputKind::Screen, &request.pngPath},
                         {OutputKind::Page, &request.psPath}},
               viewer);
    add(ExportOutputs(request.exports, choice));
    add(StereogramOutputs(request.stereogram, request.exports, choice));
    add(NetOutputs(request.net, request.exports));
    return outputs;
}

// The outputs of a twin: its picture, models and stereogram; the outputs of
// the viewer (--png, --ps, --shp) show one crystal.
std::string TwinUsageProblem(const BuildRequest& request)
{
    if (!request.pngPath.empty() || !request.psPath.empty() || !request.shpPath.empty())
        return "--png, --ps and --shp show one crystal: a twin is drawn by --image";
    if (!request.exports.perspective.empty() || request.exports.stereo)
        return "--perspective and --stereo are for one crystal, not for a twin";
    if (request.dumps)
        return "--dumps is for one crystal, not for a twin";
    if (!request.net.path.empty())
        return "--net unfolds one convex crystal, not a twin";
    return "";
}

int WriteTwinOutputs(const BuildRequest& request, const std::vector<OutputRequest>& outputs,
                     const CrystalModel& model, const TwinRequest& twinRequest, const PreparedSource& prepared)
{
    const std::optional<TwinResult> twin = BuildTwinFor(request.path, model, twinRequest);
    if (!twin)
        return ExitBadInput;
    std::printf("twin of %zu individuals: %zu facets, %zu corners\n", twin->solid.individuals.size(),
                twin->solid.surface.faces.size(), twin->solid.surface.vertices.size());
    if (std::fflush(stdout) != 0)
        return OutputFailed("the result could not be written to standard output");
    const ViewerStartUp startUp = ReadStartUp();
    const TwinOutputSource source{model, twin->solid,
                                  prepared.choice ? &prepared.choice->pointGroup.rotations : nullptr,
                                  &twinRequest.operations, request.path};
    return TellNotWritten("build", WriteTwinOutputs(source, outputs, startUp));
}

int RunBuild(const BuildRequest& request, const CLI::App& command)
{
    const ViewChoiceResult choice = ReadViewChoice(request.exports);
    if (!choice.ok())
        return UsageError("build", choice.problem);
    const TwinOptionsResult twin = ReadTwinOptions(command, request.twin);
    if (!twin.ok())
        return UsageError("build", twin.problem);
    if (twin.request)
        if (const std::string problem = TwinUsageProblem(request); !problem.empty())
            return UsageError("build", problem);
    if (const std::string problem = NetUsageProblem(request.net, request.stereogram); !problem.empty())
        return UsageError("build", problem);
    if (request.exports.imagePath.empty() && request.stereogram.path.empty() &&
        (request.exports.sizeOption->count() > 0 || request.exports.backgroundOption->count() > 0))
        return UsageError("build", "--size and --background go with --image or --stereogram");
    // An output that is the description, the settings or another output is
    // refused before the crystal is built, so nothing at all is written.
    const std::vector<OutputRequest> outputs = CrystalOutputs(request, choice.choice);
    for (const OutputRequest& output : outputs)
        if (output.path == StandardStreamName)
            return UsageError("build", "\"-\" names no output here: standard output carries the counts; "
                                       "write ./- for a file of that name");
    const std::string inputs[] = {request.path, std::string(SettingsFileName)};
    if (Problem clash = SameFileProblem(inputs, outputs); !clash.ok())
        return TellNotWritten("build", {std::move(clash)});
    const ResolvedSymmetry symmetry = ResolveSymmetryOptions("build", request.symmetry);
    if (symmetry.exitCode != ExitDone)
        return symmetry.exitCode;
    // A shape file is read as it stands, already magnified; a description is built.
    const bool shapeFile = IsShapeFilePath(request.path);
    if (shapeFile && symmetry.choice)
        return UsageError("build", "--class and --space-group expand the forms of a crystal description, "
                                   "not of a shape file");
    if (shapeFile && (request.habit.formCount > 0 || !request.habit.block.empty()))
        return UsageError("build", "--bfdh and --block predict the habit of a description or a structure file, "
                                   "not of a shape file");
    PreparedSource prepared;
    if (!shapeFile) {
        prepared = PrepareCommandSource("build", request.path, symmetry, request.habit);
        if (!prepared.ok())
            return ExitCodeOf(prepared.problem);
    }
    const auto model = std::make_unique<CrystalModel>();
    const LoadResult result =
        shapeFile ? ReadShapeFileAt(*model, request.path)
                  : BuildPrepared(*model, request.path, prepared,
                                  request.dumps ? ScratchFiles::WorkingFolder : ScratchFiles::None);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error.Message().c_str());
        return ExitBadInput;
    }
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", request.path.c_str(), warning.c_str());

    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    std::printf("%d faces, %d present, %d vertices\n", model->faceCount, present, model->vertexCount);
    if (std::fflush(stdout) != 0)
        return OutputFailed("the result could not be written to standard output");
    if (twin.request)
        return WriteTwinOutputs(request, outputs, *model, *twin.request, prepared);
    // The first lines of a shape file are copied from the source file, or for
    // forms expanded by --class or --space-group or predicted by --bfdh, from
    // the full description.
    CrystalOutputSource source{*model};
    source.magnified = shapeFile;
    source.path = request.path;
    source.description = !prepared.text.empty()       ? prepared.text
                         : symmetry.choice.has_value() ? ExpandedDescriptionText(*model)
                                                       : std::string();
    source.rotations = prepared.choice ? &prepared.choice->pointGroup.rotations : nullptr;
    source.name = std::filesystem::path(request.path).stem().string();
    // Every output is tried; the exit code is the gravest of their failures.
    // The settings are read only for outputs that use them.
    if (outputs.empty())
        return ExitDone;
    std::vector<std::string> notes;
    const std::vector<Problem> failed = WriteOutputs(source, outputs, ReadStartUp(), &notes);
    for (const std::string& note : notes)
        std::printf("%s\n", note.c_str());
    return TellNotWritten("build", failed);
}

} // namespace

Subcommand AddBuildCommand(CLI::App& program)
{
    auto request = std::make_shared<BuildRequest>();
    CLI::App* build = program.add_subcommand(
        "build", "build the crystal of a description (or read a shape file), print its counts, write its outputs");
    build->footer(
        "Prints \"N faces, P present, V vertices\" (and \"FILE: N pages\" for a paper net). PATH may be\n"
        "anywhere; a name ending in .shp is read as a shape file. Pictures and pages show the crystal as the\n"
        "viewer does right after opening it, with the settings of quanvex.cfg in the current folder, unless\n"
        "the view options turn it or change its look.\n"
        "With --class or --space-group each face line of the description stands for its form, expanded as\n"
        "`quanvex forms` writes it; --bfdh N adds the forms the lattice predicts. PATH may be a structure\n"
        "file (.cif, .mmcif) with --bfdh N: its cell and symmetry give the habit (see `quanvex forms --help`).\n"
        "Nothing else is written: the construction keeps its corners in memory unless --dumps asks for\n"
        "its files.\n"
        "Every output is tried; each that cannot be written is named in one line. Output names are taken with\n"
        "their letters as given (CUBE.stl is not cube.stl). An output that is PATH, quanvex.cfg or another\n"
        "output (by a link too) is refused before anything is written; devices and pipes may take several.\n"
        "Exit codes: 0 done; 1 an output could not be written; 2 a usage error, PATH cannot be read, or a model\n"
        "was asked of a crystal that does not close.");
    build->add_option("PATH", request->path, "the crystal description or shape file")->required()->check(NotEmpty());
    build->add_option("--png", request->pngPath, "write the viewer's picture area (543 x 388, 16 colours) as PNG")
        ->option_text("FILE");
    build->add_option("--shp", request->shpPath, "write the shape file the viewer would write")->option_text("FILE");
    CLI::Option* ps = build->add_option("--ps", request->psPath, "write the PostScript page")->option_text("FILE");
    build->add_flag("--colour", request->psColour, "a colour page")->needs(ps);
    build->add_option("--title", request->psTitle, "the page's title")
        ->option_text("TEXT")
        ->needs(ps);
    AddSymmetryOptions(*build, request->symmetry);
    AddHabitOptions(*build, request->habit, request->symmetry);
    build->add_flag("--dumps", request->dumps,
                    "leave the construction's files CS_VTX.dat, CS_FCS0.dat and CS_FCS1.dat in the current "
                    "folder, as the viewer does");
    AddExportOptions(*build, request->exports);
    AddStereogramOptions(*build, request->stereogram);
    AddTwinOptions(*build, request->twin);
    AddNetOptions(*build, request->net, request->stereogram, request->exports);
    return {build, [request, build] { return RunBuild(*request, *build); }};
}

} // namespace quanvex
