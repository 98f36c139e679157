// The three pop-up menus of the menu bar and the commands that read and write
// shape files.
#include "shell/start_file.h"
#include "shell/menus.h"

#include <optional>
#include <span>
#include <string>

#include "model/shape_file.h"
#include "shell/application.h"
#include "shell/command_loop.h"
#include "shell/crystal_editor.h"
#include "shell/main_screen.h"
#include "shell/menu_layout.h"
#include "shell/start_file.h"

namespace quanvex {

namespace {

constexpr std::string_view ShapeFileMask = "*.shp";
constexpr std::string_view NoDescriptionOpen = "No *.ind file open !";

// Draws a menu over the picture and keeps the screen under it in the menus'
// save slot: the cursor is hidden, the rectangle saved, the buttons drawn from
// top to bottom and then their labels.
void OpenMenu(Toolkit& toolkit, const MenuLayout& menu)
{
    toolkit.mouse().HideMouse();
    toolkit.SaveBackground(menu.saveX1, menu.saveY1, menu.saveX2, menu.saveY2, MenuSlot);
    for (std::size_t i = 0; i < menu.labels.size(); ++i)
        toolkit.DrawButton(menu.buttonX, menu.ButtonTop(i), MenuButtonWidth, MenuButtonHeight, 1,
                           LightCyan, Cyan);
    for (std::size_t i = 0; i < menu.labels.size(); ++i)
        toolkit.DrawCentredText(menu.buttonX, menu.buttonX + MenuButtonWidth,
                                menu.ButtonTop(i) + menu.labelDrop, LightCyan, menu.labels[i]);
}

// Holds the cursor to the menu's column until a button is pressed; the entry
// follows from the screen y alone. Escape gives entry 0, which every menu
// takes as its way out: the render-mode menu changes nothing, the options
// menu closes as "okay", the PostScript menu cancels.
int WaitForEntry(Toolkit& toolkit, const MenuLayout& menu)
{
    toolkit.SetMouseWindow(menu.mouseX1, menu.mouseX2, menu.mouseY1, menu.mouseY2);
    const Click click = toolkit.WaitForClickOrEscape();
    return click.escaped ? 0 : menu.EntryAt(click.y);
}

void CloseMenu(Toolkit& toolkit, const MenuLayout& menu)
{
    toolkit.RestoreBackground(menu.saveX1, menu.saveY1, MenuSlot);
    toolkit.MouseFullScreen();
}

// The menu's column is drawn and the pause lets the click that opened it go.
void ShowMenu(Toolkit& toolkit, const MenuLayout& menu)
{
    OpenMenu(toolkit, menu);
    toolkit.Pause();
    toolkit.SetMouseWindow(menu.mouseX1, menu.mouseX2, menu.mouseY1, menu.mouseY2);
    toolkit.mouse().ShowMouse();
}

void DrawLineColourLabel(Application& app)
{
    const MenuLayout& menu = OptionsMenuLayout;
    app.toolkit.DrawCentredText(menu.buttonX, menu.buttonX + MenuButtonWidth,
                                menu.ButtonTop(0) + menu.labelDrop, app.view.lineColour,
                                menu.labels[0]);
}

bool DescriptionOpen(const std::string& name)
{
    return name.find(".IND") != std::string::npos || name.find(".ind") != std::string::npos;
}

// Runs the editor; a description it could not write is said in a message box.
// False when the editor did not open (it said why).
bool RunEditor(Application& app, EditorMode mode)
{
    const EditorOutcome outcome = EditCrystal(app.toolkit, app.model, mode, app.shapeFolder);
    if (!outcome.problem.empty())
        ShowProblem(app, outcome.problem);
    return outcome.opened;
}

// Asks for the page file name; false (after saying why) for a name that would
// leave "PS\".
bool AskPageFileName(Application& app, std::string_view kind)
{
    PostScriptSettings& ps = app.postScript;
    const std::string typed =
        app.toolkit.AskText(std::string(kind) + "  Default (" + ps.psFileName + ") :", ps.psFileName);
    if (SetPageFileName(ps, typed))
        return true;
    app.toolkit.Beep();
    app.toolkit.ShowLongMessageWait(NotABareNameMessage);
    return false;
}

// Writes the shape file of the open description and beeps; a refusal or a
// failure is said in a message box, and nothing is written.
bool WriteOpenShapeFile(Application& app)
{
    const LoadResult result = WriteShapeFile(app.model, app.shapeFolder);
    app.toolkit.Beep();
    if (!result.ok()) {
        // A refusal without a file is said without one.
        ShowProblem(app, result.error.file.empty() ? result.error.reason : result.error.Message());
        return false;
    }
    return true;
}

} // namespace

void RunRenderMenu(Application& app)
{
    Toolkit& toolkit = app.toolkit;
    const MenuLayout& menu = RenderMenuLayout;
    ShowMenu(toolkit, menu);
    const int entry = WaitForEntry(toolkit, menu);
    if (entry >= 1 && entry <= 4)
        app.view.renderMode = static_cast<RenderMode>(entry);
    CloseMenu(toolkit, menu);
}

void RunOptionsMenu(Application& app)
{
    Toolkit& toolkit = app.toolkit;
    ViewSettings& view = app.view;
    const MenuLayout& menu = OptionsMenuLayout;
    OpenMenu(toolkit, menu);
    DrawLineColourLabel(app);
    toolkit.Pause();
    toolkit.mouse().ShowMouse();

    bool reload = false;
    bool open = true;
    while (open) {
        // The editor holds the cursor to its own window; every round confines
        // it to the menu again.
        switch (WaitForEntry(toolkit, menu)) {
        case 1:   // "line col": 0, 1, ..., 14, 0 (15 is never reached this way)
            view.lineColour = view.lineColour >= 14 ? 0 : view.lineColour + 1;
            DrawLineColourLabel(app);
            toolkit.Pause();
            break;
        case 2: {  // "perspective"
            const float typed = toolkit.AskReal(
                "perspective factor (" + RealText(view.perspectiveFactor, 3, 1) + "): ",
                view.perspectiveFactor);
            if (PerspectiveFactorAccepted(typed))
                view.perspectiveFactor = typed;
            else
                toolkit.Beep();
            view.perspectiveOn = !view.perspectiveOn;
            DrawPerspectiveLabel(app);
            open = false;
            break;
        }
        case 3:   // "label all"
            view.labelAll = !view.labelAll;
            reload = false;
            open = false;
            break;
        case 4:   // "write *.shp"
            if (WriteOpenShapeFile(app)) {
                toolkit.ShowDone();
                reload = false;
            }
            break;
        case 5:   // "- EDITOR -"
            if (!DescriptionOpen(app.model.currentFileName)) {
                toolkit.ShowMessageWait(NoDescriptionOpen);
            } else {
                // A file the editor would not open is as it was: no reload.
                reload = RunEditor(app, EditorMode::Edit) || reload;
            }
            break;
        case 6:   // "-  NEW   -"
            RunEditor(app, EditorMode::New);
            reload = false;
            break;
        default:  // "okay", and the bottom border row of its button
            open = false;
            break;
        }
    }

    CloseMenu(toolkit, menu);
    if (reload) {
        view.vertexTableScaled = false;
        ReloadCrystal(app);
    } else {
        app.UpdateView(AxisRedraw, PanNone, 0);
    }
}

void RunPostScriptMenu(Application& app)
{
    Toolkit& toolkit = app.toolkit;
    PostScriptSettings& ps = app.postScript;
    const MenuLayout& menu = PostScriptMenuLayout;
    app.view.postScriptOutput = true;
    ShowMenu(toolkit, menu);

    bool open = true;
    while (open) {
        switch (WaitForEntry(toolkit, menu)) {
        case 1:   // "titel": Enter at once clears the title
            ps.psTitle = toolkit.AskText("picture titel :", "");
            break;
        case 2:   // "black/white"
            if (AskPageFileName(app, "[B/W]")) {
                ps.psColour = false;
                open = false;
            }
            break;
        case 3:   // "color"
            if (AskPageFileName(app, "[Col]")) {
                ps.psColour = true;
                open = false;
            }
            break;
        default:  // "cancel"
            app.view.postScriptOutput = false;
            open = false;
            break;
        }
    }
    CloseMenu(toolkit, menu);
}

void OpenShapeFile(Application& app)
{
    CrystalModel& model = app.model;
    // Without a choice the open shape file is read again, as a choice of it
    // would; a description open (or none) stays as it is shown.
    std::optional<std::string> chosen = ChosenFileName(app, app.shapeFolder + std::string(ShapeFileMask));
    if (!chosen && !IsShapeFileName(model.currentFileName))
        return;
    if (chosen)
        model.currentFileName = std::move(*chosen);
    ShowFileTitle(app, model.currentFileName);
    if (LoadResult result = ReadShapeFile(model, model.currentFileName, app.shapeFolder); !result.ok())
        ShowProblem(app, result.error.Message());
    // The vertices of a shape file are magnified already.
    app.view.vertexTableScaled = true;
    app.CrystalReplaced();
    app.UpdateView(AxisRedraw, PanNone, 0);
}

void WriteShapeFileCommand(Application& app)
{
    if (WriteOpenShapeFile(app))
        app.toolkit.ShowDone();
}

} // namespace quanvex
