/*
 * Declares the build command's view, picture and 3D model options and turns their parsed values
 * into a list of outputs. AddExportOptions ties the options to the fields of one ExportRequest,
 * which parsing fills. ReadViewChoice then reads the fields kept as text and refuses what cannot
 * be used. ExportOutputs does not check them again, so it belongs after a ReadViewChoice that
 * succeeded. What the outputs have in common is gathered in one OutputRequest and copied for each
 * path given.
 */
#include "cli/export_options.h"

#include <cmath>

#include "cli/command.h"
#include "model/text_stream.h"
#include "view/view.h"

namespace quanvex {
namespace {

constexpr int SmallestPictureSize = 16;
constexpr int LargestPictureSize = 16384;

} // namespace

// The options hold references into request, so it must outlive the parsing and stay at the same
// address. Turn lists, indices, the perspective factor and the model size are taken as plain text
// here; ReadViewChoice parses them and words their errors.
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
    CLI::Option* front = build.add_option("--front", request.front,
                                          "turn the face (hkl) to the viewer; h,k,i,l of hexagonal axes also")
                             ->option_text("H,K,L")
                             ->group(views);
    // CLI11 records an exclusion on both options, so this one call refuses the pair in either
    // order.
    along->excludes(front);
    build.add_flag("--clinographic", request.clinographic,
                   "the textbook clinographic view: turned 18°26' about the vertical, the eye raised 9°28'")
        ->group(views);
    build.add_option("--mode", request.mode, "the render mode")
        ->option_text("outline|visible|shaded|colours")
        ->check(CLI::IsMember(NamesOf(RenderModeNames())))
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
    // Not tied to --image as --scale-bar is, because --stereogram takes a size too. The option
    // itself is kept in the request beside the value. Sizes from 16 to 16384 pass the check.
    request.sizeOption = build.add_option("--size", request.size,
                                          "longest side: pixels of a PNG (default 1600), points of SVG and PDF "
                                          "(default 340.157, 120 mm)")
                             ->option_text("PX")
                             ->check(WholeNumberFrom(SmallestPictureSize, LargestPictureSize))
                             ->group(pictures);
    request.backgroundOption = build.add_option("--background", request.background, "the paper (default white)")
                                   ->option_text("white|black|none")
                                   ->check(CLI::IsMember(NamesOf(BackgroundNames())))
                                   ->group(pictures);
    // A scale bar is drawn only in the publication picture, so giving the flag without --image is
    // a parsing error.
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
    // Whether a size goes with the other options depends on the model paths and on paperNet
    // together, so that is tested in ReadViewChoice and not by needs() here.
    build.add_option("--model-size", request.modelSize,
                     "scale the model so that its largest width is L (e.g. millimetres): its largest extent in any "
                     "direction, the largest distance between two corners, however its axes lie; with --net FILE and "
                     "no 3D model, the folded paper net's largest width in mm")
        ->option_text("L")
        ->group(models);
}

// Returns at the first problem it meets, which can leave choice partly filled: callers test ok()
// before they use it. Besides the view it checks the ending of --image and the use of
// --model-size, so that these too are refused before any output is listed.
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
    // Both options go through the same steps; each tuple pairs the text with the field it fills,
    // the name for messages and the kind of indices. The pointers lead into request and choice, so
    // the write through target at the end of the loop lands in the result.
    for (const auto& [text, target, name, kind] :
         {std::tuple{&request.along, &choice.along, "--along U,V,W", IndexKind::Direction},
          std::tuple{&request.front, &choice.front, "--front H,K,L", IndexKind::Plane}}) {
        if (text->empty())
            continue;
        const ParsedIndices read = ParseIndices(*text, kind);
        if (!read.problem.empty()) {
            result.problem = std::string(name) + ": " + read.problem;
            return result;
        }
        // Three zeros can be read as numbers but give neither a direction nor a plane, so 0,0,0 is
        // refused with the same message as text that is not three numbers.
        if (!read.read || read.values == std::array<double, 3>{}) {
            result.problem = std::string(name) + ": write three numbers, not all 0, such as 1,0,-1" +
                             (kind == IndexKind::Plane ? " (or h,k,i,l of hexagonal axes)" : "") + "; found " + *text;
            return result;
        }
        *target = read.values;
    }
    choice.clinographic = request.clinographic;
    // Without --mode the choice keeps its own default. A name that was given has already passed
    // the IsMember check on the same list of names.
    if (!request.mode.empty())
        choice.mode = ValueNamed(RenderModeNames(), request.mode);
    choice.labels = request.labels;
    if (!request.perspective.empty()) {
        const std::optional<double> factor = ParseFiniteDouble(request.perspective);
        // The factor is tested as the float that will be stored, not as the double that was read:
        // 1e-60 is above 0 as a double but becomes 0 as a float.
        if (!factor || !PerspectiveFactorAccepted(static_cast<float>(*factor))) {
            result.problem = "--perspective: the factor must be a number above 0, found " + request.perspective;
            return result;
        }
        choice.perspective = static_cast<float>(*factor);
    }
    choice.stereo = request.stereo;
    // Only the yes or no of PictureFormatFor counts here; the format it fills in is not passed on.
    PictureFormat format = PictureFormat::Png;
    if (!request.imagePath.empty() && !PictureFormatFor(request.imagePath, format)) {
        result.problem = "--image: the name must end in .svg, .pdf or .png, found " + request.imagePath;
        return result;
    }
    if (!request.modelSize.empty()) {
        const std::optional<double> length = ParseFiniteDouble(request.modelSize);
        // 0 has to be refused, since ModelSizeOf uses 0 to mean that no size was given.
        if (!length || !(*length > 0.0)) {
            result.problem = "--model-size: the size must be a length above 0, found " + request.modelSize;
            return result;
        }
        // One number cannot serve both uses, as a model is measured in the description's unit and
        // a net in millimetres. A size with neither of them would have no effect, so that is
        // refused as well.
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

// A size that was not given leaves the default of PictureOptions in place. White is the fallback
// for a background name that is not in the list, which the option's own check keeps the command
// line from passing.
PictureOptions PictureOptionsOf(const ExportRequest& request)
{
    PictureOptions options;
    if (request.size)
        options.size = *request.size;
    options.background = ValueNamed(BackgroundNames(), request.background).value_or(PictureBackground::White);
    options.scaleBar = request.scaleBar;
    return options;
}

// Text that cannot be read also gives 0 and would pass for a size not given, so ReadViewChoice has
// to refuse it first.
double ModelSizeOf(const ExportRequest& request)
{
    return ParseFiniteDouble(request.modelSize).value_or(0.0);
}

// Outputs already in the list stay in front, and the new ones follow in the order of paths. The
// strings are reached through pointers, which must not be null.
void AddOutputs(std::vector<OutputRequest>& outputs,
                std::initializer_list<std::pair<OutputKind, const std::string*>> paths, const OutputRequest& like)
{
    for (const auto& [kind, path] : paths) {
        if (path->empty())
            continue;
        // Kind and path are overwritten after the copy, so whatever like holds in those two fields
        // does not matter.
        OutputRequest output = like;
        output.kind = kind;
        output.path = *path;
        outputs.push_back(std::move(output));
    }
}

// The picture comes first, then STL, OBJ and GLB. With only --stl and --glb given, the list holds
// two outputs in that order; with none of the four paths it is empty.
std::vector<OutputRequest> ExportOutputs(const ExportRequest& request, const ViewChoice& choice)
{
    OutputRequest like;
    like.view = choice;
    like.picture = PictureOptionsOf(request);
    like.modelSize = ModelSizeOf(request);
    std::vector<OutputRequest> outputs;
    AddOutputs(outputs, {{OutputKind::Image, &request.imagePath}, {OutputKind::Stl, &request.stlPath},
                         {OutputKind::Obj, &request.objPath}, {OutputKind::Glb, &request.glbPath}},
               like);
    return outputs;
}

} // namespace quanvex
