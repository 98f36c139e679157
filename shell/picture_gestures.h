// What the mouse does on the picture beyond the clicks of the main screen: a
// drag with the left button turns the crystal, a drag with the right button
// moves the picture, the wheel zooms. A press and release without motion does
// nothing, as a click on the picture always did.
//
//   if (HitTest(x, y) == Command::None && InPictureArea(x, y))
//       DragInPicture(app, pressX, pressY, buttons);   // until the button is let go
//   ZoomByWheel(app, mouse.TakeWheelNotches());        // a zoom step a notch
#pragma once

namespace quanvex {

struct Application;

// Screen positions of the picture area, (74, 57) to (616, 444).
bool InPictureArea(int x, int y);

// Degrees of turn for one pixel of pointer motion.
inline constexpr long double DragDegreesPerPixel = 0.5L;

// Follows the pointer from where the button was pressed until it is let go.
// Left button: horizontal motion turns about the screen's vertical axis (z),
// vertical motion about its horizontal axis (y), so that the side of the
// crystal facing the viewer follows the pointer; every picture is the crystal
// as it stood at the press (or after the last drag) turned by the whole
// motion at once, so no rounding gathers however long the drag. Right button:
// the picture follows the pointer pixel for pixel.
void DragInPicture(Application& app, int pressX, int pressY, int buttons);

// Notches up zoom in, down zoom out, one zoom step each with the zoom
// buttons' bounds: a refused step beeps. No pause between steps.
void ZoomByWheel(Application& app, int notches);

} // namespace quanvex
