#include "shell/main_screen_input.h"

#include "platform/platform.h"
#include "shell/application.h"
#include "shell/command_loop.h"
#include "shell/help_screen.h"
#include "shell/stereogram_screen.h"
#include "shell/main_screen.h"
#include "view/turn_from_copy.h"
#include "view/view.h"

namespace quanvex {

namespace {

constexpr int Left = 1;    // the turning direction of the left button
constexpr int Right = 2;

char Capital(int key)
{
    return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

// The standard view of a crystal drawing, the clinographic view: the crystal
// turned about the vertical axis by 18 degrees 26 minutes (tan = 1/3), so
// that the face on the right shows beside the front, then tilted towards the
// viewer by 9 degrees 28 minutes (tan = 1/6), so that the top shows. This is
// the one place that says which fixed view the C key shows.
Rotation StandardViewTurn()
{
    constexpr long double Turn_deg = 18.434948822922010L;   // atan(1/3)
    constexpr long double Tilt_deg = 9.462322208025617L;    // atan(1/6)
    return Rotation::About(AxisY, -Tilt_deg) * Rotation::About(AxisZ, Turn_deg);
}

void NextRenderMode(Application& app)
{
    const int mode = static_cast<int>(app.view.renderMode);
    app.view.renderMode = static_cast<RenderMode>(mode >= 1 && mode <= 3 ? mode + 1 : 1);
    app.UpdateView(AxisRedraw, PanNone, 0);
    app.toolkit.Pause();
}

void SwitchLabels(Application& app)
{
    app.view.labelAll = !app.view.labelAll;
    app.UpdateView(AxisRedraw, PanNone, 0);
}

// Puts the model at a turn of the start-up view and draws it.
void ShowTurnedStartView(Application& app, const Rotation& turn)
{
    ScaleVertexTableOnce(app.model, app.view);
    if (app.orientation.Set(app.model, app.startView, turn)) {
        app.UpdateView(AxisRedraw, PanNone, 0);
        app.orientation.NoteLeft(app.model);
    } else {
        app.UpdateView(AxisRedraw, PanNone, 0);
    }
}

} // namespace

MainScreenInput WaitForMainScreenInput(Application& app)
{
    MouseDriver& mouse = app.platform.mouse;
    for (;;) {
        const ButtonPress left = mouse.GetButtonPress(LeftButton);
        if (left.buttons > 0) {
            // As the command loop always took a click: the position after the
            // button was seen held.
            MainScreenInput input;
            const MouseState state = mouse.GetMouseState();
            input.x = state.x;
            input.y = state.y;
            input.buttons = left.buttons;
            input.pressX = left.x;
            input.pressY = left.y;
            if ((left.buttons & 1) == 0) {
                const ButtonPress right = mouse.GetButtonPress(RightButton);
                input.pressX = right.x;
                input.pressY = right.y;
            }
            return input;
        }
        if (const int notches = mouse.TakeWheelNotches(); notches != 0) {
            MainScreenInput input;
            input.kind = MainScreenInput::Kind::Wheel;
            input.notches = notches;
            return input;
        }
        if (app.platform.KeyWaiting()) {
            MainScreenInput input;
            input.kind = MainScreenInput::Kind::Key;
            input.key = app.platform.ReadKey();
            if (input.key == 0) {
                input.extended = true;
                input.key = app.platform.ReadKey();
            }
            return input;
        }
    }
}

KeyCommand CommandOfKey(int key, bool extended)
{
    if (extended) {
        switch (key) {
        case Key::ScanLeft: return {Command::TurnAboutZ, Left};
        case Key::ScanRight: return {Command::TurnAboutZ, Right};
        case Key::ScanUp: return {Command::TurnAboutY, Left};
        case Key::ScanDown: return {Command::TurnAboutY, Right};
        case Key::ScanShiftLeft: return {Command::TurnAboutZ, Right};
        case Key::ScanShiftRight: return {Command::TurnAboutZ, Left};
        case Key::ScanShiftUp: return {Command::TurnAboutY, Right};
        case Key::ScanShiftDown: return {Command::TurnAboutY, Left};
        case Key::ScanPageUp: return {Command::TurnAboutX, Left};
        case Key::ScanPageDown: return {Command::TurnAboutX, Right};
        default: return {};
        }
    }
    switch (Capital(key)) {
    case '+':
    case '=': return {Command::ZoomIn, Left};
    case '-': return {Command::ZoomOut, Left};
    case 'S': return {Command::Stereo, Left};
    case 'P': return {Command::Perspective, Left};
    default: return {};
    }
}

void RunKey(Application& app, int key, bool extended)
{
    if (const KeyCommand command = CommandOfKey(key, extended); command.code != Command::None) {
        RunCommand(app, command.code, command.buttons);
        return;
    }
    if (extended) {
        if (key == Key::ScanHome)
            ShowStartUpView(app);
        else if (key == Key::ScanF1)
            ShowHelpScreen(app);
        return;
    }
    switch (Capital(key)) {
    case 'M': NextRenderMode(app); break;
    case 'L': SwitchLabels(app); break;
    case 'C': ShowStandardView(app); break;
    case '?': ShowHelpScreen(app); break;
    case 'G': ShowStereogramScreen(app); break;
    default: break;
    }
}

void ShowStartUpView(Application& app)
{
    app.view.monoScale = DefaultMonoScale;
    // What switching the pair on at the start-up zoom gives.
    app.view.stereoScale = DefaultMonoScale / 2.0f;
    app.view.offsetX = 0;
    app.view.offsetY = 0;
    ShowTurnedStartView(app, Rotation());
    app.toolkit.Pause();
}

void ShowStandardView(Application& app)
{
    ShowTurnedStartView(app, StandardViewTurn());
    app.toolkit.Pause();
}

} // namespace quanvex
