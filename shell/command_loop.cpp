/*
 * Turns what the user does on the main screen into changes of the view or of the loaded crystal.
 * CommandLoop waits for one input at a time and sends keys, wheel turns and drags to their own
 * handlers, while clicks become command codes for RunCommand. Commands change the shared
 * Application state and mostly redraw through its UpdateView. Loading goes through
 * BuildCurrentDescription, which leaves drawing to its caller, so a failed load still ends in a
 * fresh, empty picture.
 */
#include "shell/command_loop.h"

#include <cmath>
#include <optional>
#include <string>

#include "crystallography/structure_file.h"
#include "model/crystal_builder.h"
#include "model/text_stream.h"
#include "platform/file_system.h"
#include "shell/application.h"
#include "shell/file_chooser.h"
#include "shell/main_screen.h"
#include "shell/main_screen_input.h"
#include "shell/menus.h"
#include "shell/picture_gestures.h"
#include "shell/start_file.h"

namespace quanvex {

namespace {

constexpr std::string_view DescriptionMask = "*.ind";
constexpr char DegreeSign = static_cast<char>(248);

// A refused zoom beeps and a redrawn one pauses; any other outcome passes silently.
void PauseUnlessRefused(Application& app, ViewOutcome outcome)
{
    if (outcome == ViewOutcome::Refused)
        app.toolkit.Beep();
    else if (outcome == ViewOutcome::Redrawn)
        app.toolkit.Pause();
}

void AskRotationStep(Application& app)
{
    std::string prompt = "Set Angle in [" + RealText(app.view.rotationStep, 3, 1) + DegreeSign + "]: ";
    app.view.rotationStep = app.toolkit.AskReal(prompt, app.view.rotationStep);
}

// A zoom factor of 0, below 0 or not finite would make the zoom commands
// divide by zero or run away; such a value is refused and the factor stays.
void AskZoomFactor(Application& app)
{
    std::string prompt = "zoom factor [" + RealText(app.view.zoomFactor, 3, 1) + "]: ";
    float typed = app.toolkit.AskReal(prompt, app.view.zoomFactor);
    if (ZoomFactorAccepted(typed))
        app.view.zoomFactor = typed;
    else
        app.toolkit.Beep();
}

// Without a choice the open description is read and built again, as a
// choice of it would; a shape file open (or none) is left as it is shown.
void OpenDescription(Application& app)
{
    // With the shape folder "SHAPE\" the mask becomes "SHAPE\*.ind".
    std::optional<std::string> chosen = ChosenFileName(app, app.shapeFolder + std::string(DescriptionMask));
    if (!chosen && (app.model.currentFileName.empty() || IsShapeFileName(app.model.currentFileName)))
        return;
    if (chosen)
        app.model.currentFileName = std::move(*chosen);
    ShowFileTitle(app, app.model.currentFileName);
    // A freshly built description is not yet magnified, and BuildCurrentDescription leaves this
    // flag alone. Left true from the crystal before, it would make the next update take the new
    // vertices as already scaled.
    app.view.vertexTableScaled = false;
    BuildCurrentDescription(app);
    app.UpdateView(AxisRedraw, PanNone, 0);
}

// A structure file opened as a description fails on its first number; the
// user is told what it is and how to make a description of its habit.
std::optional<std::string> StructureFileProblem(const std::string& folder, const std::string& name)
{
    if (!IsStructureFile(HostPath(folder + name)))
        return std::nullopt;
    // "quartz.cif" gives the stem "quartz". Without a dot, rfind gives npos and substr keeps the
    // whole name.
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    return folder + name + " is a structure file (CIF), not a crystal description: make a description of its " +
           "habit with  quanvex forms " + name + " --bfdh 8 -o " + stem + ".ind  and open that";
}

} // namespace

std::optional<std::string> ChosenFileName(Application& app, std::string_view mask)
{
    // The chooser leaves a name it was given as it was when nothing is
    // chosen; no file has an empty name.
    std::string name;
    ChooseFile(app.toolkit, mask, name);
    if (name.empty())
        return std::nullopt;
    return name;
}

void ShowProblem(Application& app, std::string_view text)
{
    app.toolkit.ShowLongMessageWait(text);
}

bool BuildCurrentDescription(Application& app)
{
    // Comes before every return, so that even an emptied model replaces the kept start view at the
    // next update.
    app.CrystalReplaced();
    // Nothing chosen at start-up: the picture is simply empty.
    if (app.model.currentFileName.empty()) {
        app.model.Clear();
        return false;
    }
    LoadResult result = BuildCrystal(app.model, app.model.currentFileName, app.shapeFolder);
    if (!result.ok()) {
        // The callers draw whatever the result, so the model is emptied to keep a half-read
        // crystal off the screen.
        app.model.Clear();
        // The test for a structure file runs only after a build has failed; its advice then takes
        // the place of the builder's own message.
        ShowProblem(app, StructureFileProblem(app.shapeFolder, app.model.currentFileName)
                             .value_or(result.error.Message()));
        return false;
    }
    // Warnings do not undo the load: each is shown in turn and the crystal stays.
    for (const std::string& warning : result.warnings)
        ShowProblem(app, warning);
    return true;
}

void ReloadCrystal(Application& app)
{
    // Both scales are set before the update below, which draws with them.
    app.view.monoScale = DefaultMonoScale;
    app.view.stereoScale = DefaultStereoScale;
    ShowFileTitle(app, app.model.currentFileName);
    BuildCurrentDescription(app);
    app.UpdateView(AxisRedraw, PanNone, 0);
}

// Only Exit and TitleStrip give false, which ends CommandLoop. The buttons matter just to the
// three turns, which hand them to UpdateView as the direction.
bool RunCommand(Application& app, int code, int buttons)
{
    Toolkit& tk = app.toolkit;
    switch (code) {
    case Command::TurnAboutY:
        app.UpdateView(AxisY, PanNone, buttons);
        tk.Pause();
        break;
    case Command::TurnAboutZ:
        app.UpdateView(AxisZ, PanNone, buttons);
        tk.Pause();
        break;
    case Command::TurnAboutX:
        app.UpdateView(AxisX, PanNone, buttons);
        tk.Pause();
        break;
    case Command::SetAngle:
        AskRotationStep(app);
        break;
    case Command::PanUp:
    case Command::PanDown:
    case Command::PanRight:
    case Command::PanLeft:
        // Each pan code is its command code less 4, so the two numberings must be changed
        // together.
        app.UpdateView(AxisNone, code - 4, 0);
        tk.Pause();
        break;
    case Command::Perspective:
        // Switched before the label and the picture are drawn, so both show the new state.
        app.view.perspectiveOn = !app.view.perspectiveOn;
        DrawPerspectiveLabel(app);
        app.UpdateView(AxisRedraw, PanNone, 0);
        tk.Pause();
        break;
    case Command::ZoomOut:
        PauseUnlessRefused(app, ZoomOut(app.model, app.view, app.targets));
        break;
    case Command::ZoomIn:
        PauseUnlessRefused(app, ZoomIn(app.model, app.view, app.targets));
        break;
    case Command::NarrowStereo:
        NarrowStereo(app.model, app.view, app.targets);
        break;
    case Command::WidenStereo:
        WidenStereo(app.model, app.view, app.targets);
        break;
    case Command::Stereo:
        app.view.stereoOn = !app.view.stereoOn;
        DrawStereoPanel(app);
        if (app.view.stereoOn) {
            StartStereo(app.model, app.view, app.targets);
            tk.Pause();
        } else {
            app.UpdateView(AxisRedraw, PanNone, 0);
        }
        tk.Pause();
        break;
    case Command::Paper:
        // Steps through 0 to 15 and round again: 14 gives 15, and 15, being above 14, gives 0.
        app.view.paperColour = app.view.paperColour > 14 ? 0 : static_cast<std::uint8_t>(app.view.paperColour + 1);
        DrawPaperPanel(app, app.view.paperColour);
        DrawPictureFrame(app, app.view.paperColour);
        app.UpdateView(AxisRedraw, PanNone, 0);
        tk.Pause();
        break;
    case Command::OpenShape:
        OpenShapeFile(app);
        break;
    case Command::OpenDescription:
        OpenDescription(app);
        break;
    case Command::RenderMenu:
        RunRenderMenu(app);
        app.UpdateView(AxisRedraw, PanNone, 0);
        tk.Pause();
        break;
    case Command::OptionsMenu:
        RunOptionsMenu(app);
        break;
    case Command::PostScriptMenu:
        RunPostScriptMenu(app);
        // If the menu has asked for a page, this update writes it instead of drawing, through the
        // hook set in Application's constructor.
        app.UpdateView(AxisRedraw, PanNone, 0);
        tk.Pause();
        break;
    case Command::ZoomFactor:
        AskZoomFactor(app);
        break;
    case Command::Exit:
    case Command::TitleStrip:
        return false;
    // A click that hits no command lands here and leaves the loop running.
    default:
        break;
    }
    return true;
}

void CommandLoop(Application& app)
{
    for (;;) {
        const MainScreenInput input = WaitForMainScreenInput(app);
        if (input.kind == MainScreenInput::Kind::Key) {
            // Keys, wheel turns and drags go straight back to waiting; none of them can end the
            // loop from here.
            RunKey(app, input.key, input.extended);
            continue;
        }
        if (input.kind == MainScreenInput::Kind::Wheel) {
            ZoomByWheel(app, input.notches);
            continue;
        }
        // The code is taken from x and y, not from where the press began. A press that starts
        // outside the picture and ends inside it is therefore no drag; if it hits no command,
        // RunCommand does nothing with it.
        const int code = HitTest(input.x, input.y);
        // A press on the picture, where a click has no command, may begin a drag.
        if (code == Command::None && InPictureArea(input.pressX, input.pressY) &&
            InPictureArea(input.x, input.y)) {
            DragInPicture(app, input.pressX, input.pressY, input.buttons);
            continue;
        }
        if (!RunCommand(app, code, input.buttons))
            break;
    }
    // Reached only once RunCommand has given false, the single way out of the loop.
    app.toolkit.FillBackground(0, 1, 639, 452);
}

} // namespace quanvex
