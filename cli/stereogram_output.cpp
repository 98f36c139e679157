/*
 * Lays out the stereogram of a built crystal's face poles and has the picture module write it.
 * WriteStereogramQuietly does the work and stops at the first problem, which it returns as text;
 * WriteStereogramOutput wraps it, turning that text into a line on standard error and an exit
 * code. The viewing frame is settled first, because the crystal's own poles and those of a twin
 * are both placed by it.
 */
#include "cli/stereogram_output.h"

#include <cstdio>
#include <memory>

#include "cli/command.h"
#include "export/picture_module_loader.h"
#include "export/stereogram.h"

namespace quanvex {
namespace {

// True when at least one of the four view options was given. Otherwise the standard frame is kept
// and the model need not be copied.
bool TurnsTheView(const ExportRequest& exports)
{
    return !exports.turn.empty() || !exports.along.empty() || !exports.front.empty() || exports.clinographic;
}

} // namespace

void AddStereogramOptions(CLI::App& build, StereogramOutputRequest& request)
{
    const std::string group = "Stereogram of the face poles";
    // Kept so that the options below can name it in needs(): --forms, --zones or --projection
    // without --stereogram is then refused by the parser.
    CLI::Option* stereogram =
        build.add_option("--stereogram", request.path,
                         "write the stereogram of the faces' poles, SVG, PDF or PNG by the name's ending: c at the "
                         "centre and b to the right, or as the view options turn the crystal")
            ->option_text("FILE")
            ->check(NotEmpty())
            ->group(group);
    build.add_flag("--forms", request.forms, "label each form once, {hkl}, instead of every face")
        ->needs(stereogram)
        ->group(group);
    build.add_flag("--zones", request.zones, "draw the zone of every edge, its axis [uvw] where there is room")
        ->needs(stereogram)
        ->group(group);
    // The spelling is matched exactly, and WriteStereogramQuietly compares against the same word:
    // equal-area selects that projection and any other value falls to stereographic.
    build.add_option("--projection", request.projection, "the projection (default stereographic)")
        ->option_text("stereographic|equal-area")
        ->check(CLI::IsMember({"stereographic", "equal-area"}))
        ->needs(stereogram)
        ->group(group);
}

int WriteStereogramOutput(const StereogramOutputRequest& request, const ExportRequest& exports, const ViewChoice& choice,
                          const CrystalModel& model, const std::vector<IntMatrix3>* rotations,
                          const std::vector<Mat33>* twinTurns)
{
    const std::string problem = WriteStereogramQuietly(request, exports, choice, model, rotations, twinTurns);
    if (problem.empty())
        return ExitDone;
    std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
    return ExitOutputNotWritten;
}

std::string WriteStereogramQuietly(const StereogramOutputRequest& request, const ExportRequest& exports,
                                   const ViewChoice& choice, const CrystalModel& model,
                                   const std::vector<IntMatrix3>* rotations, const std::vector<Mat33>* twinTurns)
{
    if (request.path.empty())
        return "";
    StereoFrame frame = StandardStereoFrame();
    if (TurnsTheView(exports)) {
        // The view is applied to a copy because the caller's model is const and is still needed
        // unturned: TurnedFrame compares the two, and the layout below uses the original model
        // with the frame found here. Turning the model itself as well would count the turn twice.
        const auto turned = std::make_unique<CrystalModel>(model);
        ViewSettings view;
        ApplyViewChoice(*turned, view, choice);
        const std::optional<StereoFrame> seen = TurnedFrame(model, *turned);
        if (!seen)
            return request.path + ": the faces span no three directions, so the view cannot turn the sphere";
        frame = *seen;
    }
    StereogramRequest layout;
    layout.projection = request.projection == "equal-area" ? PoleProjection::EqualArea : PoleProjection::Stereographic;
    layout.zones = request.zones;
    layout.forms = request.forms;
    layout.netStep = request.netStep;
    // Only the pointer is passed on, so the caller's rotations must outlive the layout; it may be
    // null when no class is known.
    layout.rotations = rotations;
    Stereogram stereogram = LayOutStereogram(model, frame, layout);
    // Added after the layout, with the same frame and projection, so that the poles of the other
    // individuals fall in the same drawing as those of the first. Null means no twin.
    if (twinTurns != nullptr)
        AddTwinPoles(stereogram, model, frame, layout.projection, *twinTurns);
    const ModuleTable<PictureWriters> module = OpenPictureModule();
    if (!module.table)
        return request.path + ": " + module.error;
    PictureOptions options;
    // Without a size given, the default of PictureOptions stands.
    if (exports.size)
        options.size = *exports.size;
    // Any word other than black and none gives white, the unset case included.
    options.background = exports.background == "black"  ? PictureBackground::Black
                         : exports.background == "none" ? PictureBackground::None
                                                        : PictureBackground::White;
    if (const std::string problem = module.table->writeStereogram(model, stereogram, options, request.forms, request.path);
        !problem.empty())
        return problem;
    return "";
}

} // namespace quanvex
