/*
 * Turns pointer motion and wheel notches into changes of the crystal's orientation, the picture
 * offset or the zoom. A drag polls the mouse in its own loop and redraws after each motion it
 * sees, so the caller gets control back when the held button is up. Turning goes through the
 * application's orientation, moving through the view's offsets; zooming leaves the redraw to the
 * zoom steps.
 */
#include "shell/picture_gestures.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "shell/application.h"
#include "view/screen_renderer.h"
#include "view/turn_from_copy.h"
#include "view/view.h"

namespace quanvex {

namespace {

// The sum is formed in int and then clamped, so 32000 + 1000 gives 32767 instead of wrapping to a
// negative offset.
std::int16_t OffsetPlus(std::int16_t start, int motion)
{
    return static_cast<std::int16_t>(std::clamp<int>(start + motion, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

} // namespace

bool InPictureArea(int x, int y)
{
    return x >= PictureLeft && x <= PictureRight && y >= PictureTop && y <= PictureBottom;
}

void DragInPicture(Application& app, int pressX, int pressY, int buttons)
{
    const bool turning = (buttons & 1) != 0;
    // With both buttons down the left one wins: buttons 3 turns, and the drag ends when the left
    // is let go even if the right is still held.
    const int heldBit = turning ? 1 : 2;
    if ((buttons & 3) == 0)
        return;
    MouseDriver& mouse = app.platform.mouse;
    // The crystal of a fresh load is magnified before the first turn.
    ScaleVertexTableOnce(app.model, app.view);
    // Moves are measured from these press-time offsets, not from the last step, so going back to
    // the press point restores them exactly even after clamping.
    const std::int16_t startX = app.view.offsetX;
    const std::int16_t startY = app.view.offsetY;
    int lastX = pressX;
    int lastY = pressY;
    for (;;) {
        const MouseState state = mouse.GetMouseState();
        if (state.x != lastX || state.y != lastY) {
            if (turning) {
                // The front follows the pointer: right turns x away from y
                // about z, down turns x away from z about y.
                const Rotation step =
                    Rotation::About(AxisZ, -DragDegreesPerPixel * (state.x - lastX)) *
                    Rotation::About(AxisY, -DragDegreesPerPixel * (state.y - lastY));
                app.orientation.Turn(app.model, step);
            } else {
                app.view.offsetX = OffsetPlus(startX, state.x - pressX);
                app.view.offsetY = OffsetPlus(startY, state.y - pressY);
            }
            app.UpdateView(AxisRedraw, PanNone, 0);
            if (turning)
                app.orientation.NoteLeft(app.model);
            lastX = state.x;
            lastY = state.y;
        }
        // Tested after the motion is applied, so movement that arrives together with the release
        // still counts.
        if ((state.buttons & heldBit) == 0)
            return;
    }
}

void ZoomByWheel(Application& app, int notches)
{
    // Counts towards zero from either side, -2, -1, 0. A refused step does not end the loop, so
    // the remaining notches are still tried.
    for (; notches != 0; notches += notches > 0 ? -1 : 1) {
        const ViewOutcome outcome = notches > 0 ? ZoomIn(app.model, app.view, app.targets)
                                                : ZoomOut(app.model, app.view, app.targets);
        if (outcome == ViewOutcome::Refused)
            app.toolkit.Beep();
    }
}

} // namespace quanvex
