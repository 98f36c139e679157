#include "shell/batch_command.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"
#include "postscript/ps_picture.h"
#include "shell/settings.h"
#include "view/loaded_picture.h"
#include "view/view.h"
#include "view/view_settings.h"

namespace quanvex {
namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitBadInput = 2;

// What the command line asks for.
struct BuildRequest {
    std::string path;
    std::string psPath;          // --ps: the page the viewer would write after loading
    bool psColour = false;       // --colour
    std::string psTitle;         // --title
    bool psOptionsGiven = false; // --colour or --title, which need --ps
    std::string shpPath;         // --shp: the shape file "write *.shp" would write after loading
    std::string pngPath;         // --png: the picture area the viewer shows after loading
};

// One option of the command: its name, whether a value follows it, and what it
// sets in the request. New options are new rows of BuildOptions.
struct BuildOption {
    const char* name;
    bool takesValue;
    std::function<void(BuildRequest&, const std::string& value)> apply;
};

const std::vector<BuildOption>& BuildOptions()
{
    static const std::vector<BuildOption> options = {
        {"--ps", true, [](BuildRequest& r, const std::string& value) { r.psPath = value; }},
        {"--shp", true, [](BuildRequest& r, const std::string& value) { r.shpPath = value; }},
        {"--png", true, [](BuildRequest& r, const std::string& value) { r.pngPath = value; }},
        {"--colour", false, [](BuildRequest& r, const std::string&) { r.psColour = r.psOptionsGiven = true; }},
        {"--title", true, [](BuildRequest& r, const std::string& value) {
             r.psTitle = value.substr(0, MaxTextLength);
             r.psOptionsGiven = true;
         }},
    };
    return options;
}

const BuildOption* FindOption(const std::string& name)
{
    for (const BuildOption& option : BuildOptions())
        if (name == option.name)
            return &option;
    return nullptr;
}

int Refuse(const std::string& problem)
{
    std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
    return ExitBadInput;
}

// Fills the request, or gives the exit code of a command line it cannot take.
int ParseArguments(int argc, char** argv, BuildRequest& request)
{
    bool pathGiven = false;
    for (int a = 0; a < argc; ++a) {
        const std::string argument = argv[a];
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            const BuildOption* option = FindOption(argument);
            if (option == nullptr)
                return Refuse("unknown option " + argument);
            std::string value;
            if (option->takesValue) {
                if (a + 1 >= argc)
                    return Refuse(argument + " needs a value");
                value = argv[++a];
            }
            option->apply(request, value);
        } else if (!pathGiven) {
            request.path = argument;
            pathGiven = true;
        } else {
            return Refuse("only one crystal description can be built at a time, found also " + argument);
        }
    }
    if (!pathGiven || request.path.empty())
        return Refuse("usage: quanvex build PATH [--png FILE] [--shp FILE] [--ps FILE [--colour] [--title TEXT]]");
    if (request.psOptionsGiven && request.psPath.empty())
        return Refuse("--colour and --title go with --ps FILE");
    return ExitSuccess;
}

ClockReading LocalClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// The settings the viewer starts with: the defaults with "quanvex.cfg" applied.
ViewSettings StartUpSettings(PostScriptSettings& settings)
{
    ViewSettings view;
    CrystalModel scratch;
    const std::string problem = LoadSettings(view, settings, scratch);
    if (!problem.empty())
        std::fprintf(stderr, "quanvex build: warning: %s\n", problem.c_str());
    return view;
}

// The page the viewer writes when it is asked for one right after loading:
// the start-up settings (with the shading hue of "quanvex.cfg"), no turn.
int WritePage(const BuildRequest& request, const CrystalModel& model, bool magnified)
{
    PostScriptSettings settings;
    StartUpSettings(settings);
    settings.psColour = request.psColour;
    settings.psTitle = request.psTitle;
    PageHooks hooks;
    hooks.readClock = LocalClock;
    // A freshly built description is not yet magnified; a shape file is.
    const PsPageResult page = WriteLoadedPicturePs(model, magnified, settings, request.psPath, hooks);
    if (!page.ok())
        return Refuse(page.Message());
    return ExitSuccess;
}

// The picture area (543 x 388) as the viewer shows it right after loading,
// with the start-up settings of "quanvex.cfg", as a PNG file.
int WritePicture(const BuildRequest& request, const CrystalModel& model, bool magnified)
{
    PostScriptSettings settings;
    ViewSettings view = StartUpSettings(settings);
    view.vertexTableScaled = magnified;
    if (!WriteLoadedPicturePng(model, view, request.pngPath))
        return Refuse("cannot write the picture " + request.pngPath);
    return ExitSuccess;
}

bool IsShapeFilePath(const std::string& path)
{
    return path.size() >= 4 && (path.compare(path.size() - 4, 4, ".shp") == 0 ||
                                path.compare(path.size() - 4, 4, ".SHP") == 0);
}

// The shape file of the model as the viewer shows it right after loading:
// magnified once, not turned. The first lines are copied from the source file.
int WriteShape(const BuildRequest& request, const CrystalModel& model, bool magnified)
{
    const auto shown = std::make_unique<CrystalModel>(model);
    ViewSettings view;
    view.vertexTableScaled = magnified;
    ScaleVertexTableOnce(*shown, view);
    const LoadResult written = WriteShapeFile(*shown, request.path, request.shpPath);
    if (!written.ok())
        return Refuse(written.error.Message());
    return ExitSuccess;
}

} // namespace

int RunBuildCommand(int argc, char** argv)
{
    BuildRequest request;
    if (const int refused = ParseArguments(argc, argv, request); refused != ExitSuccess)
        return refused;

    const auto model = std::make_unique<CrystalModel>();
    // A shape file is read as it stands, already magnified; a description is built.
    const bool shapeFile = IsShapeFilePath(request.path);
    const LoadResult result =
        shapeFile ? ReadShapeFileAt(*model, request.path) : BuildCrystalAt(*model, request.path);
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
        return Refuse("the result could not be written to standard output");
    if (!request.shpPath.empty())
        if (const int failed = WriteShape(request, *model, shapeFile); failed != ExitSuccess)
            return failed;
    if (!request.pngPath.empty())
        if (const int failed = WritePicture(request, *model, shapeFile); failed != ExitSuccess)
            return failed;
    if (!request.psPath.empty())
        return WritePage(request, *model, shapeFile);
    return ExitSuccess;
}

} // namespace quanvex
