#include "cli/export_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "analysis/stereogram.h"
#include "cli/command.h"
#include "export/obj_writer.h"
#include "export/picture_module_loader.h"
#include "export/picture_options.h"
#include "export/solid.h"
#include "export/stl_writer.h"
#include "export/twin_model.h"
#include "view/view.h"

namespace quanvex {
namespace {

constexpr int SmallestPictureSize = 16;
constexpr int LargestPictureSize = 16384;

// A finite decimal number, the whole text.
bool ReadNumber(std::string_view text, double& value)
{
    const char* first = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    return error == std::errc() && end == last && first != last && std::isfinite(value);
}

// "1,0,-1" as three numbers.
bool ReadTriple(const std::string& text, std::array<double, 3>& triple)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((i < 2) == (comma == std::string::npos))
            return false;
        const std::string_view item = std::string_view(text).substr(start, i < 2 ? comma - start : std::string::npos);
        if (!ReadNumber(item, triple[i]))
            return false;
        start = comma + 1;
    }
    return true;
}

std::optional<RenderMode> ModeNamed(const std::string& name)
{
    if (name == "outline") return RenderMode::Transparent;
    if (name == "visible") return RenderMode::Solid;
    if (name == "shaded") return RenderMode::Shading;
    if (name == "colours") return RenderMode::UserColours;
    return std::nullopt;
}

PictureBackground BackgroundNamed(const std::string& name)
{
    if (name == "black") return PictureBackground::Black;
    if (name == "none") return PictureBackground::None;
    return PictureBackground::White;
}

void Report(const std::string& problem)
{
    std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
}

// The picture module, opened when the first output that needs it is written.
class PictureModule {
public:
    // The module's writers, or nullptr with the reason in problem.
    const PictureWriters* Writers(std::string& problem)
    {
        if (!tried_) {
            tried_ = true;
            opened_ = OpenPictureModule();
        }
        problem = opened_.error;
        return opened_.table.get();
    }

private:
    bool tried_ = false;
    ModuleTable<PictureWriters> opened_;
};

// The picture of the chosen view, on a copy of the model.
std::string WriteImage(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                       bool magnified, const ViewSettings& startUp, float shadeHue, PictureModule& module)
{
    std::string problem;
    const PictureWriters* writers = module.Writers(problem);
    if (writers == nullptr)
        return request.imagePath + ": " + problem;
    const auto shown = std::make_unique<CrystalModel>(model);
    ViewSettings view = startUp;
    view.vertexTableScaled = magnified;
    view = ApplyViewChoice(*shown, view, choice);
    PictureOptions options;
    if (request.size)
        options.size = *request.size;
    options.background = BackgroundNamed(request.background);
    options.scaleBar = request.scaleBar;
    options.shadeHue = shadeHue;
    return writers->writePicture(*shown, view, options, request.imagePath);
}

} // namespace

void AddExportOptions(CLI::App& build, ExportRequest& request)
{
    const std::string views = "View (every picture: --png, --ps, --image)";
    build.add_option("--turn", request.turn,
                     "turn the crystal as the turn buttons do: AXIS:DEGREES,... with AXIS x, y or z "
                     "(the first button turns about y, the second about z, the third about x), "
                     "positive as a left click")
        ->option_text("SPEC")
        ->group(views);
    CLI::Option* along = build.add_option("--along", request.along,
                                          "look down the lattice direction [uvw] (it points at the viewer)")
                             ->option_text("U,V,W")
                             ->group(views);
    CLI::Option* front = build.add_option("--front", request.front, "turn the face (hkl) to the viewer")
                             ->option_text("H,K,L")
                             ->group(views);
    along->excludes(front);
    build.add_flag("--clinographic", request.clinographic,
                   "the textbook clinographic view: turned 18°26' about the vertical, the eye raised 9°28'")
        ->group(views);
    build.add_option("--mode", request.mode, "the render mode")
        ->option_text("outline|visible|shaded|colours")
        ->check(CLI::IsMember({"outline", "visible", "shaded", "colours"}))
        ->group(views);
    build.add_flag("--labels", request.labels, "label the faces with their Miller indices")->group(views);
    build.add_option("--perspective", request.perspective,
                     "central projection, the eye F times 45 model units away (the viewer's perspective factor)")
        ->option_text("F")
        ->group(views);
    build.add_flag("--stereo", request.stereo, "a stereo pair, as the stereo switch shows it")->group(views);

    const std::string pictures = "Pictures for reports";
    CLI::Option* image = build.add_option("--image", request.imagePath,
                                          "write a picture with smooth shades and antialiased lines, "
                                          "SVG, PDF or PNG by the name's ending")
                             ->option_text("FILE")
                             ->check(NotEmpty())
                             ->group(pictures);
    request.sizeOption = build.add_option("--size", request.size,
                                          "longest side: pixels of a PNG (default 1600), points of SVG and PDF "
                                          "(default 340.157, 120 mm)")
                             ->option_text("PX")
                             ->check(WholeNumberFrom(SmallestPictureSize, LargestPictureSize))
                             ->group(pictures);
    request.backgroundOption = build.add_option("--background", request.background, "the paper (default white)")
                                   ->option_text("white|black|none")
                                   ->check(CLI::IsMember({"white", "black", "none"}))
                                   ->group(pictures);
    build.add_flag("--scale-bar", request.scaleBar, "draw a scale bar in the description's length unit")
        ->needs(image)
        ->group(pictures);

    const std::string models =
        "3D models (in the description's length unit, not turned; in the crystal's axes: STL and OBJ z-up, c along +z "
        "and b in the y-z plane; glTF y-up, c along +Y and b in the X-Y plane; with right angles a, b, c are x, y, z "
        "in STL and OBJ, Z, X, Y in glTF)";
    build.add_option("--stl", request.stlPath, "write a binary STL model")
                           ->option_text("FILE")
                           ->check(NotEmpty())
                           ->group(models);
    build.add_option("--obj", request.objPath,
                                        "write a Wavefront OBJ model and its materials (FILE with .mtl)")
                           ->option_text("FILE")
                           ->check(NotEmpty())
                           ->group(models);
    build.add_option("--glb", request.glbPath, "write a binary glTF 2.0 model, standing on its c axis (+Y up)")
                           ->option_text("FILE")
                           ->check(NotEmpty())
                           ->group(models);
    build.add_option("--model-size", request.modelSize,
                     "scale the model so that its largest width is L (e.g. millimetres); with --net FILE and no 3D "
                     "model, the folded paper net's largest width in mm")
        ->option_text("L")
        ->group(models);
}

ViewChoiceResult ReadViewChoice(const ExportRequest& request)
{
    ViewChoiceResult result;
    ViewChoice& choice = result.choice;
    if (!request.turn.empty()) {
        const TurnSpecResult turns = ParseTurnSpec(request.turn);
        if (!turns.ok()) {
            result.problem = "--turn: " + turns.problem;
            return result;
        }
        choice.turns = turns.steps;
    }
    for (const auto& [text, target, name] :
         {std::tuple{&request.along, &choice.along, "--along U,V,W"}, std::tuple{&request.front, &choice.front, "--front H,K,L"}}) {
        if (text->empty())
            continue;
        std::array<double, 3> triple{};
        if (!ReadTriple(*text, triple) || (triple[0] == 0 && triple[1] == 0 && triple[2] == 0)) {
            result.problem = std::string(name) + ": write three numbers, not all 0, such as 1,0,-1; found " + *text;
            return result;
        }
        *target = triple;
    }
    choice.clinographic = request.clinographic;
    if (!request.mode.empty())
        choice.mode = ModeNamed(request.mode);
    choice.labels = request.labels;
    if (!request.perspective.empty()) {
        double factor = 0;
        if (!ReadNumber(request.perspective, factor) || !PerspectiveFactorAccepted(static_cast<float>(factor))) {
            result.problem = "--perspective: the factor must be a number above 0, found " + request.perspective;
            return result;
        }
        choice.perspective = static_cast<float>(factor);
    }
    choice.stereo = request.stereo;
    PictureFormat format = PictureFormat::Png;
    if (!request.imagePath.empty() && !PictureFormatFor(request.imagePath, format)) {
        result.problem = "--image: the name must end in .svg, .pdf or .png, found " + request.imagePath;
        return result;
    }
    if (!request.modelSize.empty()) {
        double length = 0;
        if (!ReadNumber(request.modelSize, length) || !(length > 0.0)) {
            result.problem = "--model-size: the size must be a length above 0, found " + request.modelSize;
            return result;
        }
        const bool models = !request.stlPath.empty() || !request.objPath.empty() || !request.glbPath.empty();
        if (!models && !request.paperNet) {
            result.problem = "--model-size goes with --stl, --obj, --glb or --net FILE";
            return result;
        }
        if (models && request.paperNet) {
            result.problem = "--model-size is a 3D model's width in the description's unit or a paper net's in mm, "
                             "not both: write them in two runs";
            return result;
        }
    }
    return result;
}

namespace {

// The picture's axes in the crystal's frame for the chosen view: as the
// viewer shows the crystal at start-up (a towards the viewer, b to the right,
// c up), or as the view options turn it (TurnedFrame works in the crystal's frame).
std::optional<TwinView> TwinViewFor(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                                    const ViewSettings& startUp)
{
    TwinView view;
    if (!request.turn.empty() || !request.along.empty() || !request.front.empty() || request.clinographic) {
        const auto turned = std::make_unique<CrystalModel>(model);
        ViewSettings settings;
        ApplyViewChoice(*turned, settings, choice);
        const std::optional<StereoFrame> seen = TurnedFrame(model, *turned);
        if (!seen)
            return std::nullopt;
        view.right = seen->right;
        view.up = seen->up;
        view.toward = seen->toward;
    }
    view.mode = choice.mode.value_or(startUp.renderMode);
    view.labels = choice.labels || startUp.labelAll;
    return view;
}

// Writes the models asked for of the solid; each that fails is named.
void WriteModels(const ExportRequest& request, const Solid& solid, PictureModule& module,
                 const std::function<void(const std::string&)>& failed)
{
    if (!request.stlPath.empty())
        if (const std::string problem = WriteStlFile(solid, request.stlPath); !problem.empty())
            failed(problem);
    if (!request.objPath.empty())
        if (const std::string problem = WriteObjFiles(solid, request.objPath); !problem.empty())
            failed(problem);
    if (!request.glbPath.empty()) {
        std::string problem;
        if (const PictureWriters* writers = module.Writers(problem); writers != nullptr)
            problem = writers->writeGlb(solid, request.glbPath);
        else
            problem = request.glbPath + ": " + problem;
        if (!problem.empty())
            failed(problem);
    }
}

} // namespace

ExportOutcome WriteTwinExportsQuietly(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                                      const TwinSolid& twin, const ViewSettings& startUp, float shadeHue)
{
    ExportOutcome outcome;
    outcome.code = ExitDone;
    const auto failed = [&outcome](const std::string& problem) {
        outcome.problems.push_back(problem);
        outcome.code = ExitOutputNotWritten;
    };
    PictureModule module;
    if (!request.imagePath.empty()) {
        std::string problem;
        const PictureWriters* writers = module.Writers(problem);
        const std::optional<TwinView> view = TwinViewFor(request, choice, model, startUp);
        if (writers == nullptr) {
            failed(request.imagePath + ": " + problem);
        } else if (!view) {
            failed(request.imagePath + ": the faces span no three directions, so the view cannot turn the twin");
        } else {
            PictureOptions options;
            if (request.size)
                options.size = *request.size;
            options.background = BackgroundNamed(request.background);
            options.shadeHue = shadeHue;
            if (const std::string written = writers->writeTwinPicture(twin, model, *view, options, request.imagePath);
                !written.empty())
                failed(written);
        }
    }
    double modelSize = 0.0;
    if (!request.modelSize.empty())
        ReadNumber(request.modelSize, modelSize);
    WriteModels(request, TwinModelSolid(twin, model, modelSize), module, failed);
    return outcome;
}

int WriteTwinExports(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                     const TwinSolid& twin, const ViewSettings& startUp, float shadeHue)
{
    const ExportOutcome outcome = WriteTwinExportsQuietly(request, choice, model, twin, startUp, shadeHue);
    for (const std::string& problem : outcome.problems)
        Report(problem);
    return outcome.code;
}

int WriteExports(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                 bool magnified, const ViewSettings& startUp, float shadeHue)
{
    const ExportOutcome outcome = WriteExportsQuietly(request, choice, model, magnified, startUp, shadeHue);
    for (const std::string& problem : outcome.problems)
        Report(problem);
    return outcome.code;
}

ExportOutcome WriteExportsQuietly(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                                  bool magnified, const ViewSettings& startUp, float shadeHue)
{
    ExportOutcome outcome;
    outcome.code = ExitDone;
    const auto failed = [&outcome](const std::string& problem) {
        outcome.problems.push_back(problem);
        if (outcome.code == ExitDone)
            outcome.code = ExitOutputNotWritten;
    };
    PictureModule module;
    if (!request.imagePath.empty())
        if (const std::string problem = WriteImage(request, choice, model, magnified, startUp, shadeHue, module);
            !problem.empty())
            failed(problem);

    if (request.stlPath.empty() && request.objPath.empty() && request.glbPath.empty())
        return outcome;
    double modelSize = 0.0;
    if (!request.modelSize.empty())
        ReadNumber(request.modelSize, modelSize);
    const SolidResult made = MakeSolid(model, magnified, modelSize);
    if (!made.ok()) {
        outcome.problems.push_back(made.problem + "; no model written");
        outcome.code = ExitBadInput;
        return outcome;
    }
    WriteModels(request, made.solid, module, failed);
    return outcome;
}

} // namespace quanvex
