// What the main screen waits for: a click (or the start of a drag), a key or a
// turn of the wheel; and the keys of the main screen, each of which does what
// the click it stands for does.
//
//   MainScreenInput input = WaitForMainScreenInput(app);
//   if (input.kind == MainScreenInput::Kind::Key) RunKey(app, input.key, input.extended);
//
// Keys: the arrows turn by the rotation step as the left button on the turn
// buttons (left and up) or the right button (right and down), Shift the other
// way; Page Up and Page Down turn about the viewing axis; + (or =) and - zoom;
// S, P switch stereo and perspective; M takes the next render mode; L switches
// the labels; Home puts back the start-up view; C shows the standard view;
// F1 and ? show the help. Other keys do nothing.
#pragma once

namespace quanvex {

struct Application;

struct MainScreenInput {
    enum class Kind { Click, Key, Wheel };
    Kind kind = Kind::Click;
    // Click: where the pointer is (the hit test's position), the buttons
    // held, and where the held button was pressed (a drag's start).
    int x = 0, y = 0, buttons = 0;
    int pressX = 0, pressY = 0;
    // Key: its code, or its scan code when extended.
    int key = 0;
    bool extended = false;
    // Wheel: notches, positive up.
    int notches = 0;
};

// Polls once a round, so that inputs are taken in the order they came.
MainScreenInput WaitForMainScreenInput(Application& app);

// The command code a key stands for and the button it plays (1 left, 2
// right); code 0 for keys that stand for no click.
struct KeyCommand {
    int code = 0;
    int buttons = 0;
};
KeyCommand CommandOfKey(int key, bool extended);

// Runs a key of the main screen.
void RunKey(Application& app, int key, bool extended);

// Home: the crystal as its file gave it, at the start-up zoom, unmoved; the
// modes (stereo, perspective, render mode, labels, paper) stay as they are.
void ShowStartUpView(Application& app);

// C: the standard view, the start-up view turned to the fixed standard
// orientation below (StandardViewTurn), zoom and offsets kept.
void ShowStandardView(Application& app);

} // namespace quanvex
