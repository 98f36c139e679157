/*
 * Writes a crystal or a twin to files of the kinds in one table, and looks kinds and option names
 * up for front ends. A batch is first checked as a whole: if an output would be the same file as
 * an input or another output, nothing is written. The requests are then taken in order, each going
 * to the writer of its kind, whose answer is empty on success or a message. A failure is collected
 * and the rest still run. The picture module and the solid of the 3D models are made when first
 * needed and shared by the batch. Views turn copies, so the source model stays as it was.
 */
#include "api/outputs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <memory>
#include <utility>

#include "analysis/stereogram.h"
#include "export/net_layout.h"
#include "export/obj_writer.h"
#include "export/paper_net.h"
#include "export/picture_module_loader.h"
#include "export/solid.h"
#include "export/stl_writer.h"
#include "export/twin_model.h"
#include "model/crystal_closure.h"
#include "model/shape_file.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "postscript/ps_picture.h"
#include "postscript/settings_file.h"
#include "solid/twin_law.h"
#include "view/loaded_picture.h"
#include "view/view.h"

namespace quanvex {
namespace {

// Every output, by its kind; a new one is one more line.
constexpr OutputKindEntry Kinds[] = {
    {OutputKind::Image, "image", ".svg .pdf .png", true},
    {OutputKind::Stl, "stl", ".stl", true},
    {OutputKind::Obj, "obj", ".obj", true},
    {OutputKind::Glb, "glb", ".glb", true},
    {OutputKind::Stereogram, "stereogram", "", true},
    {OutputKind::Screen, "screen", "", false},
    {OutputKind::Page, "page", ".ps", false},
    {OutputKind::Shape, "shape", ".shp", false},
    {OutputKind::Net, "net", "", false},
};

// The kinds made from a solid; they share one in a batch and end in WriteModel.
bool IsModel(OutputKind kind) { return kind == OutputKind::Stl || kind == OutputKind::Obj || kind == OutputKind::Glb; }

// The picture module, opened when the first output that needs it is written.
class PictureModule {
public:
    // The module's writers, or nullptr with the reason in problem.
    const PictureWriters* Writers(std::string& problem)
    {
        // Set before opening, so a module that failed to open is not tried again: each output that
        // needs it gets the same reason.
        if (!tried_) {
            tried_ = true;
            opened_ = OpenPictureModule();
        }
        problem = opened_.error;
        // Borrowed from opened_, so it is used only while this object lives; null goes with a
        // reason in problem.
        return opened_.table.get();
    }

private:
    bool tried_ = false;
    ModuleTable<PictureWriters> opened_;
};

// The size and background of a picture, without what only the crystal's
// picture shows (the scale bar).
PictureOptions PaperOf(const PictureOptions& asked)
{
    PictureOptions options;
    options.size = asked.size;
    options.background = asked.background;
    return options;
}

// A writer's answer: "" when written, else "PATH: why not".
Problem NotWritten(const std::string& problem) { return problem.empty() ? Problem{} : FileProblem(problem); }

// Uses the reentrant localtime_r, which fills the caller's own struct, so pages written on several
// threads do not share a buffer.
ClockReading LocalClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3.
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// A copy of the model turned as the view asks, with the settings to draw it with.
ViewSettings Shown(CrystalModel& shown, const ViewSettings& startUp, bool magnified, const ViewChoice& view)
{
    ViewSettings settings = startUp;
    // Tells the drawing code that the corners are magnified already, as they are in a crystal read
    // from a shape file, so they are not magnified again.
    settings.vertexTableScaled = magnified;
    return ApplyViewChoice(shown, settings, view);
}

std::string WriteScreen(const CrystalOutputSource& crystal, const OutputRequest& output, const ViewerStartUp& startUp)
{
    // The view is applied to the corners in place, so it needs a copy of its own; the source is
    // const and serves the other outputs of the batch.
    const auto shown = std::make_unique<CrystalModel>(crystal.model);
    const ViewSettings view = Shown(*shown, startUp.view, crystal.magnified, output.view);
    // This writer answers only yes or no, so the path is put into the message here.
    if (!WriteLoadedPicturePng(*shown, view, output.path))
        return "cannot write the picture " + output.path;
    return "";
}

std::string WritePage(const CrystalOutputSource& crystal, const OutputRequest& output, const ViewerStartUp& startUp)
{
    PostScriptSettings settings = startUp.settings;
    // Colour and title come from the request and replace those of the start-up settings; the other
    // page settings stay as the start-up has them. A title longer than MaxTextLength is cut
    // without a problem being told.
    settings.psColour = output.page.colour;
    settings.psTitle = output.page.title.substr(0, MaxTextLength);
    PageHooks hooks;
    hooks.readClock = LocalClock;
    const auto shown = std::make_unique<CrystalModel>(crystal.model);
    // Starts from plain view settings, not from startUp.view as the screen and image do, so the
    // start-up view has no effect on a page.
    const ViewSettings view = Shown(*shown, ViewSettings{}, crystal.magnified, output.view);
    const PsPageResult written = WriteLoadedPicturePs(*shown, view, settings, output.path, hooks);
    return written.ok() ? "" : written.Message();
}

// The shape file of the model as the viewer shows it: magnified once, not
// turned; its first lines are the description, or copied from the source file.
std::string WriteShape(const CrystalOutputSource& crystal, const OutputRequest& output)
{
    const auto shown = std::make_unique<CrystalModel>(crystal.model);
    ViewSettings view;
    // With the flag set, the scaling call below leaves the corners of a shape file's crystal
    // alone; others are magnified there once.
    view.vertexTableScaled = crystal.magnified;
    ScaleVertexTableOnce(*shown, view);
    const LoadResult written = !crystal.description.empty()
                                   ? WriteShapeFileFromText(*shown, crystal.description, crystal.path, output.path)
                                   : WriteShapeFile(*shown, crystal.path, output.path);
    return written.ok() ? "" : written.error.Message();
}

std::string WriteImage(const CrystalOutputSource& crystal, const OutputRequest& output, const ViewerStartUp& startUp,
                       PictureModule& module)
{
    std::string problem;
    const PictureWriters* writers = module.Writers(problem);
    // Asked for before the model is copied and turned, so that work is not done for a picture that
    // cannot be written.
    if (writers == nullptr)
        return output.path + ": " + problem;
    const auto shown = std::make_unique<CrystalModel>(crystal.model);
    const ViewSettings view = Shown(*shown, startUp.view, crystal.magnified, output.view);
    PictureOptions options = output.picture;
    // The hue is taken from the start-up settings, whatever the request's picture options hold.
    options.shadeHue = startUp.settings.psShadeHue;
    return writers->writePicture(*shown, view, options, output.path);
}

// STL and OBJ are written here without the picture module, so a module that cannot be opened costs
// only the GLB. The callers let through only the kinds of IsModel, so what passes the switch is
// GLB.
std::string WriteModel(const Solid& solid, const OutputRequest& output, PictureModule& module)
{
    switch (output.kind) {
    case OutputKind::Stl: return WriteStlFile(solid, output.path);
    case OutputKind::Obj: return WriteObjFiles(solid, output.path);
    default: break;
    }
    std::string problem;
    if (const PictureWriters* writers = module.Writers(problem); writers != nullptr)
        return writers->writeGlb(solid, output.path);
    return output.path + ": " + problem;
}

// The sphere as the view turns the crystal: c at the centre and b to the
// right unless the view turns it.
std::optional<StereoFrame> FrameOf(const CrystalModel& model, const ViewChoice& view)
{
    // A view that turns nothing needs no copy and always has a frame, whatever faces the model
    // has. Only a turned one can come back as none.
    if (!TurnsTheView(view))
        return StandardStereoFrame();
    const auto turned = std::make_unique<CrystalModel>(model);
    ViewSettings settings;
    ApplyViewChoice(*turned, settings, view);
    // The turn is found by comparing the model with its turned copy, which needs faces in three
    // independent directions.
    return TurnedFrame(model, *turned);
}

// The stereogram of the model as the view turns it; none when the view cannot turn the sphere.
std::optional<Stereogram> LaidOutStereogram(const CrystalModel& model, const ViewChoice& view,
                                            const StereogramOptions& options,
                                            const std::vector<IntMatrix3>* rotations, const StereoTwin* twin)
{
    // One path for drawn stereograms and for those only laid out, so both give the same sphere for
    // the same view and options.
    const std::optional<StereoFrame> frame = FrameOf(model, view);
    if (!frame)
        return std::nullopt;
    StereogramRequest layout;
    layout.projection = options.projection;
    layout.zones = options.zones;
    layout.forms = options.forms;
    layout.netStep = options.netStep;
    layout.rotations = rotations;
    // Null for a single crystal; for a twin, the law from StereoTwinOf.
    layout.twin = twin;
    return LayOutStereogram(model, *frame, layout);
}

std::string WriteStereogram(const CrystalModel& model, const OutputRequest& output,
                            const std::vector<IntMatrix3>* rotations, const StereoTwin* twin, PictureModule& module)
{
    // Laid out before the module is asked for, so a view that cannot turn the sphere is told as
    // such even when the module would not open.
    const std::optional<Stereogram> stereogram =
        LaidOutStereogram(model, output.view, output.stereogram, rotations, twin);
    if (!stereogram)
        return output.path + ": the faces span no three directions, so the view cannot turn the sphere";
    std::string problem;
    const PictureWriters* writers = module.Writers(problem);
    if (writers == nullptr)
        return output.path + ": " + problem;
    // PaperOf passes on only size and background, so the scale bar of a crystal's picture does not
    // reach a stereogram.
    return writers->writeStereogram(model, *stereogram, PaperOf(output.picture), output.stereogram.forms, output.path);
}

// Checks the request first, then the crystal, and opens the module last. The kind of problem
// follows that order: usage for a bad name or paper, bad input for a crystal with no solid, file
// for the rest. The note is added only once the net is written.
Problem WriteNet(const CrystalOutputSource& crystal, const OutputRequest& output, PictureModule& module,
                 std::vector<std::string>* notes)
{
    // PNG is a picture format the name may well ask for, but a net is not written in it, so it is
    // refused along with unknown endings.
    if (PictureFormat format = PictureFormat::Png; !PictureFormatFor(output.path, format) || format == PictureFormat::Png)
        return UsageProblem(output.path + ": a paper net's name must end in .pdf or .svg");
    const std::optional<NetPaper> paper = PaperNamed(output.net.paper);
    if (!paper)
        return UsageProblem("the paper net's paper is one of a4, letter, a3, not \"" + output.net.paper + "\"");
    // The net has a solid of its own, apart from the one the models share; the requested size goes
    // to LayOutNet instead.
    const SolidResult made = MakeSolid(crystal.model, crystal.magnified, 0.0);
    if (!made.ok())
        return BadInputProblem(made.problem + "; no net written");
    const PaperNet net = UnfoldSolid(made.solid);
    if (!net.ok())
        return FileProblem(output.path + ": " + net.problem);
    const LaidOutNet laid = LayOutNet(net, *paper, output.modelSize);
    if (!laid.ok())
        return FileProblem(output.path + ": " + laid.problem);
    std::string problem;
    const PictureWriters* writers = module.Writers(problem);
    if (writers == nullptr)
        return FileProblem(output.path + ": " + problem);
    NetPictureOptions options;
    options.name = crystal.name;
    options.plain = output.net.plain;
    const Problem written = NotWritten(writers->writeNet(crystal.model, laid, options, output.path));
    // A caller that wants no notes passes null. One page gives "net.pdf: 1 page"; three pages with
    // the net cut in two give "net.pdf: 3 pages (the net cut into 2 pieces to fit)".
    if (written.ok() && notes != nullptr) {
        std::string note = output.path + ": " + std::to_string(laid.pages) + (laid.pages == 1 ? " page" : " pages");
        if (laid.cutApart > 0)
            note += " (the net cut into " + std::to_string(laid.net.pieces) + " pieces to fit)";
        notes->push_back(std::move(note));
    }
    return written;
}

// The models of a batch share one solid, made when the first is written.
class ModelSolid {
public:
    template <typename Make>
    const Solid* Get(Make make)
    {
        // Runs make once at most. If it fails, later calls return nullptr at once without trying
        // again, so the solid and its size are those of the first model request.
        if (!made_) {
            made_ = true;
            solid_ = make(problem_);
        }
        return solid_ ? &*solid_ : nullptr;
    }
    // The problem the solid was refused for; told once.
    std::string TakeProblem() { return std::exchange(problem_, std::string()); }

private:
    bool made_ = false;
    std::optional<Solid> solid_;
    std::string problem_;
};

// ENOENT is what the system itself answers when asked to open an empty path.
Problem NoName() { return FileProblem("an empty name names no file", ENOENT); }

// Appends a problem unless it is none.
void Keep(std::vector<Problem>& failed, Problem problem)
{
    if (!problem.ok())
        failed.push_back(std::move(problem));
}

} // namespace

std::span<const OutputKindEntry> OutputKinds() { return Kinds; }

std::span<const ValueName<RenderMode>> RenderModeNames()
{
    // Static, so the span returned stays valid after the call; the same holds for the two tables
    // below.
    static constexpr ValueName<RenderMode> names[] = {{"outline", RenderMode::Transparent},
                                                      {"visible", RenderMode::Solid},
                                                      {"shaded", RenderMode::Shading},
                                                      {"colours", RenderMode::UserColours}};
    return names;
}

std::span<const ValueName<PictureBackground>> BackgroundNames()
{
    static constexpr ValueName<PictureBackground> names[] = {
        {"white", PictureBackground::White}, {"black", PictureBackground::Black}, {"none", PictureBackground::None}};
    return names;
}

std::span<const ValueName<PoleProjection>> ProjectionNames()
{
    static constexpr ValueName<PoleProjection> names[] = {{"stereographic", PoleProjection::Stereographic},
                                                          {"equal-area", PoleProjection::EqualArea}};
    return names;
}

// Matches the whole name with case counting: "stl" is found, "STL" is not.
std::optional<OutputKind> OutputKindNamed(std::string_view name)
{
    for (const OutputKindEntry& entry : Kinds)
        if (name == entry.name)
            return entry.kind;
    return std::nullopt;
}

std::optional<OutputKind> OutputKindOfPath(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    // A dot in a directory's name is no ending: "run.v2/quartz" has a slash after its last dot, so
    // it names no kind.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string ending(path.substr(dot));
    // std::tolower is undefined for negative values, which a plain char can have for bytes above
    // 0x7F; hence the cast.
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const OutputKindEntry& entry : Kinds) {
        const std::string_view endings = entry.endings;
        // Looks for the ending as a whole word of the list. In ".svg .pdf .png", ".pdf" is found
        // at 5 and ends at 9, a space, so it is an image. ".p" is also found at 5 but is followed
        // by 'd', then at 10 followed by 'n', so it matches nothing. Kinds with an empty list are
        // never found by path and must be named.
        for (std::size_t at = endings.find(ending); at != std::string_view::npos; at = endings.find(ending, at + 1)) {
            const std::size_t end = at + ending.size();
            if (end == endings.size() || endings[end] == ' ')
                return entry.kind;
        }
    }
    return std::nullopt;
}

const char* OutputKindName(OutputKind kind)
{
    for (const OutputKindEntry& entry : Kinds)
        if (entry.kind == kind)
            return entry.name;
    return "";
}

ViewerStartUp DefaultViewerStartUp()
{
    ViewerStartUp startUp;
    // The settings call also sets up a model; this one is there to receive that and is thrown
    // away.
    const auto scratch = std::make_unique<CrystalModel>();
    SetDefaultSettings(startUp.view, startUp.settings, *scratch);
    return startUp;
}

std::string ReadViewerStartUp(ViewerStartUp& startUp, const std::string& settingsFile)
{
    const auto scratch = std::make_unique<CrystalModel>();
    // The file's name is kept only when the file exists. WriteOutputs then counts it as an input,
    // so no output may replace it.
    if (FileExists(settingsFile))
        startUp.settingsFile = settingsFile;
    return LoadSettings(startUp.view, startUp.settings, *scratch, settingsFile);
}

namespace {

// A file of a run and how a message names it.
struct RunFile {
    // path is what is compared; told is only for messages.
    std::string path;
    std::string told;
};

// The files an output writes: its name and, beside the file the name leads
// to, an OBJ model's material library.
void AddFilesWritten(std::vector<RunFile>& files, const OutputRequest& output)
{
    files.push_back({output.path, output.path});
    if (output.kind != OutputKind::Obj || output.path.empty())
        return;
    // A name that does not resolve, or one that is written in place, adds no library to the check.
    // Otherwise the library's path is derived from the resolved file, not from the name as given.
    if (const OutputTarget target = ResolveOutputTarget(output.path); target.problem.empty() && !target.inPlace) {
        const std::string library = MaterialPathFor(target.hostPath);
        files.push_back({library, library + " (the material library of " + output.path + ")"});
    }
}

// Compares files by identity rather than by the spelling of their paths, so two names for one file
// clash. Inputs are not compared with each other, since reading a file twice is no conflict. Empty
// paths and files with no identity are passed over; WriteOutputs tells of an empty output name
// itself.
Problem SameFileAmong(std::span<const std::string> inputs, std::span<const RunFile> outputs)
{
    std::vector<std::pair<FileIdentity, std::string>> seen;
    for (const std::string& input : inputs)
        if (std::optional<FileIdentity> file = input.empty() ? std::nullopt : InputIdentity(input))
            seen.emplace_back(std::move(*file), "the input " + input);
    for (const RunFile& output : outputs) {
        std::optional<FileIdentity> file = output.path.empty() ? std::nullopt : OutputIdentity(output.path);
        if (!file)
            continue;
        // Each output meets the inputs and the outputs before it: for a.stl, b.obj, a.stl the
        // third is refused against "the output a.stl". The first clash ends the check.
        for (const auto& [identity, told] : seen)
            if (identity == *file)
                return UsageProblem(output.told + ": the same file as " + told + "; nothing written");
        seen.emplace_back(std::move(*file), "the output " + output.told);
    }
    return {};
}

} // namespace

// Compares just the paths given: it does not know their kinds, so an OBJ's material library is not
// considered, as it is in the overload for requests.
Problem SameFileProblem(std::span<const std::string> inputs, std::span<const std::string> outputs)
{
    std::vector<RunFile> files;
    for (const std::string& output : outputs)
        files.push_back({output, output});
    return SameFileAmong(inputs, files);
}

Problem SameFileProblem(std::span<const std::string> inputs, std::span<const OutputRequest> outputs)
{
    std::vector<RunFile> files;
    for (const OutputRequest& output : outputs)
        AddFilesWritten(files, output);
    return SameFileAmong(inputs, files);
}

bool TurnsTheView(const ViewChoice& view)
{
    // Mode, labels, perspective and stereo are left out: they change how the crystal is drawn, not
    // which way it faces.
    return view.along || view.front || view.clinographic || !view.turns.empty();
}

namespace {

// A particle on a substrate, pictured unless the view is chosen: from a
// little above, its interface turned below it.
OutputRequest StandingView(const CrystalOutputSource& crystal, OutputRequest output)
{
    // Faces are numbered from 1, so 0 means the crystal stands on nothing. A view the caller
    // turned is left alone; one that only sets labels or mode still gets the standing view.
    if (crystal.standsOn != 0 && !TurnsTheView(output.view)) {
        const MillerFace& face = crystal.model.faceList[crystal.standsOn];
        output.view.front = std::array<double, 3>{face.h, face.k, face.l};
        // The interface first faces the viewer; a quarter turn would then show it edge on, and the
        // 10 degrees beyond that tilt it away so the particle is seen from slightly above. The
        // request was taken by value, so the caller's is unchanged.
        output.view.turns = {{AxisY, -100.0f}};
    }
    return output;
}

} // namespace

std::vector<Problem> WriteOutputs(const CrystalOutputSource& crystal, std::span<const OutputRequest> outputs,
                                  const ViewerStartUp& startUp, std::vector<std::string>* notes)
{
    // The source file and the settings file count as inputs, so neither can be overwritten by an
    // output. A clash is returned alone, before anything is written.
    const std::string inputs[] = {crystal.path, startUp.settingsFile};
    if (Problem clash = SameFileProblem(inputs, outputs); !clash.ok())
        return {std::move(clash)};
    std::vector<Problem> failed;
    PictureModule module;
    ModelSolid solid;
    for (const OutputRequest& output : outputs) {
        // An empty name fails this output only; the loop goes on with the others.
        if (output.path.empty()) {
            failed.push_back(NoName());
            continue;
        }
        if (IsModel(output.kind)) {
            const Solid* made = solid.Get([&](std::string& problem) -> std::optional<Solid> {
                SolidResult result = MakeSolid(crystal.model, crystal.magnified, output.modelSize);
                if (!result.ok()) {
                    problem = result.problem;
                    return std::nullopt;
                }
                // A solid's face carries the number it has in the model, so the interface is
                // looked up by number, not by position. If none matches, the solid keeps its
                // orientation.
                for (const SolidFace& face : result.solid.faces)
                    if (crystal.standsOn != 0 && face.face == crystal.standsOn)
                        StandOn(result.solid, face.normal);
                // A member of a local is not moved by a plain return, so without std::move the
                // whole solid would be copied.
                return std::move(result.solid);
            });
            // The first model of a refused solid takes the problem and the later ones find it
            // empty, so an STL and an OBJ of one such crystal give one failure, not two.
            if (made != nullptr)
                Keep(failed, NotWritten(WriteModel(*made, output, module)));
            else if (std::string problem = solid.TakeProblem(); !problem.empty())
                failed.push_back(BadInputProblem(problem + "; no model written"));
            continue;
        }
        // Models have left the loop by now. Only the image is checked here for faces that enclose
        // nothing; a net meets its own check in MakeSolid.
        switch (output.kind) {
        case OutputKind::Image:
            // A picture of faces that enclose nothing would be blank or cut off.
            if (const std::optional<std::string> open = OpenCrystalWarning(crystal.model))
                failed.push_back(BadInputProblem(*open + "; no picture written"));
            else
                Keep(failed, NotWritten(WriteImage(crystal, StandingView(crystal, output), startUp, module)));
            break;
        case OutputKind::Stereogram:
            Keep(failed, NotWritten(WriteStereogram(crystal.model, output, crystal.rotations, nullptr, module)));
            break;
        case OutputKind::Screen: Keep(failed, NotWritten(WriteScreen(crystal, output, startUp))); break;
        case OutputKind::Page: Keep(failed, NotWritten(WritePage(crystal, output, startUp))); break;
        case OutputKind::Shape: Keep(failed, NotWritten(WriteShape(crystal, output))); break;
        case OutputKind::Net: Keep(failed, WriteNet(crystal, output, module, notes)); break;
        default: break;
        }
    }
    return failed;
}

// Gives the twin's view from the same choice a crystal takes. If the choice turns nothing, the
// directions a TwinView starts with stay; none is returned only when a turn was asked for and the
// model's faces cannot define it.
std::optional<TwinView> TwinViewFor(const ViewChoice& choice, const CrystalModel& model, const ViewSettings& startUp)
{
    TwinView view;
    if (TurnsTheView(choice)) {
        const std::optional<StereoFrame> seen = FrameOf(model, choice);
        if (!seen)
            return std::nullopt;
        view.right = seen->right;
        view.up = seen->up;
        view.toward = seen->toward;
    }
    // The chosen mode replaces the start-up's, but labels add up: a choice without labels does not
    // switch off the start-up's.
    view.mode = choice.mode.value_or(startUp.renderMode);
    view.labels = choice.labels || startUp.labelAll;
    return view;
}

namespace {

std::string WriteTwinImage(const TwinOutputSource& twin, const OutputRequest& output, const ViewerStartUp& startUp,
                           PictureModule& module)
{
    std::string problem;
    const PictureWriters* writers = module.Writers(problem);
    const std::optional<TwinView> view = TwinViewFor(output.view, twin.model, startUp.view);
    // A module that would not open is told before a view that cannot turn, when both are true.
    if (writers == nullptr)
        return output.path + ": " + problem;
    if (!view)
        return output.path + ": the faces span no three directions, so the view cannot turn the twin";
    PictureOptions options = PaperOf(output.picture);
    options.shadeHue = startUp.settings.psShadeHue;
    return writers->writeTwinPicture(twin.twin, twin.model, *view, options, output.path);
}

// The individuals' turns and the law's planes and axes, for the stereogram.
StereoTwin StereoTwinOf(const TwinOutputSource& twin)
{
    StereoTwin law;
    law.turns = twin.twin.turns;
    // Without operations the law has only the individuals' turns and no planes or axes to mark.
    if (twin.operations != nullptr)
        for (const TwinOperation& operation : *twin.operations) {
            StereoTwinElement element;
            element.plane = operation.element == TwinElement::Mirror;
            element.indices = operation.indices;
            element.angle = operation.angle;
            // A mirror's indices name a plane, so its direction is the plane's normal; an axis's
            // indices name a lattice direction. The two differ outside cubic cells: with right
            // angles, a = 1 and b = 2, the normal of (1 1 0) runs along (1, 0.5) but the direction
            // [1 1 0] along (1, 2).
            element.direction = element.plane ? PlaneNormal(operation.indices, twin.model.cell)
                                              : LatticeDirection(twin.model, operation.indices);
            law.elements.push_back(element);
        }
    return law;
}

std::string TwinKindNames()
{
    std::string names;
    // Collected first, because the last name has to be known to put " or " before it. The table as
    // it stands gives "image, stl, obj, glb or stereogram".
    std::vector<const char*> kinds;
    for (const OutputKindEntry& entry : Kinds)
        if (entry.ofTwin)
            kinds.push_back(entry.name);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        names += std::string(i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i];
    return names;
}

} // namespace

// Takes the path WriteStereogram takes, so what a caller shows agrees with the file written for
// the same view and options.
std::optional<Stereogram> LayOutCrystalStereogram(const CrystalOutputSource& crystal, const ViewChoice& view,
                                                  const StereogramOptions& options)
{
    return LaidOutStereogram(crystal.model, view, options, crystal.rotations, nullptr);
}

std::optional<Stereogram> LayOutTwinStereogram(const TwinOutputSource& twin, const ViewChoice& view,
                                               const StereogramOptions& options)
{
    const StereoTwin law = StereoTwinOf(twin);
    return LaidOutStereogram(twin.model, view, options, twin.rotations, &law);
}

// Works as WriteOutputs does, with the same check for clashing files and the same collecting of
// failures, but first refuses the kinds and view options that are for one crystal.
std::vector<Problem> WriteTwinOutputs(const TwinOutputSource& twin, std::span<const OutputRequest> outputs,
                                      const ViewerStartUp& startUp)
{
    const std::string inputs[] = {twin.path, startUp.settingsFile};
    if (Problem clash = SameFileProblem(inputs, outputs); !clash.ok())
        return {std::move(clash)};
    std::vector<Problem> failed;
    PictureModule module;
    std::optional<Solid> solid;
    std::optional<StereoTwin> law;
    for (const OutputRequest& output : outputs) {
        if (output.path.empty()) {
            failed.push_back(NoName());
            continue;
        }
        // The table decides what a twin can be written as, so the refusal and the names it lists
        // cannot disagree.
        const auto entry = std::find_if(std::begin(Kinds), std::end(Kinds),
                                        [&](const OutputKindEntry& each) { return each.kind == output.kind; });
        if (entry == std::end(Kinds) || !entry->ofTwin) {
            failed.push_back(UsageProblem("a twin is written as " + TwinKindNames() + ", not \"" +
                                          OutputKindName(output.kind) +
                                          "\": the viewer's outputs and the paper net show one crystal"));
            continue;
        }
        if (output.view.perspective || output.view.stereo) {
            failed.push_back(UsageProblem("perspective and stereo are for one crystal, not for a twin"));
            continue;
        }
        if (IsModel(output.kind)) {
            // Made for the first model and reused by the later ones, so that request's size holds
            // for them all.
            if (!solid)
                solid = TwinModelSolid(twin.twin, twin.model, output.modelSize);
            Keep(failed, NotWritten(WriteModel(*solid, output, module)));
        } else if (output.kind == OutputKind::Image) {
            Keep(failed, NotWritten(WriteTwinImage(twin, output, startUp, module)));
        } else {
            // What is left here is the stereogram, the one remaining kind the table allows a twin.
            // A further kind allowed there would need a branch of its own above. The law is worked
            // out once, and only if a stereogram is asked for.
            if (!law)
                law = StereoTwinOf(twin);
            Keep(failed, NotWritten(WriteStereogram(twin.model, output, twin.rotations, &*law, module)));
        }
    }
    return failed;
}

} // namespace quanvex
