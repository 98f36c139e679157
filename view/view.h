// The one update path of every picture, the turn of the model, and the view
// commands of the command loop.
//
//   quanvex::UpdateTargets targets{platform.graphics, &platform.mouse,
//       [&](quanvex::CrystalModel& m, quanvex::ViewSettings& v, int pan) {
//           WritePostScriptPicture(m, v, psSettings, platform, pan);   // clears postScriptOutput
//       }};
//   UpdateView(model, view, targets, AxisRedraw, PanNone, 0);      // after a load: magnify, draw
//   UpdateView(model, view, targets, AxisY, PanNone, button);      // a turn; the shell then pauses
//   if (ZoomIn(model, view, targets) == ViewOutcome::Refused) Beep(platform);
//   else Pause(platform, 400);
//
// View commands never beep or pause themselves (both belong to the shell's
// toolkit): they say what happened and the shell gives the sign. The shell
// pauses 400 ms after StartStereo (the stereo switch then pauses once more),
// after a zoom that was Redrawn, and after every pan and turn; NarrowStereo
// and WidenStereo are followed by no pause and give no sign when Unchanged.
//
// The model is turned in place: there is no orientation matrix. Vertices and
// the normals of present faces are rewritten by every turn.
#pragma once

#include <functional>

#include "model/crystal_model.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "view/screen_renderer.h"
#include "view/view_settings.h"

namespace quanvex {

// Where a new picture goes. The shell fills in the PostScript hook, which
// writes the page while postScriptOutput is set and clears postScriptOutput
// when its page is finished. Without a hook a PostScript request is dropped
// (postScriptOutput cleared) and the screen is drawn. mouse may be null (no
// cursor to hide, as in batch pictures).
struct UpdateTargets {
    Graphics& graphics;
    MouseDriver* mouse = nullptr;
    std::function<void(CrystalModel& model, ViewSettings& view, int pan)> writePostScriptPicture;
};

enum class ViewOutcome {
    Redrawn,    // the command did its work and drew the new picture
    Refused,    // a bound was reached: nothing changed; the shell beeps
    Unchanged,  // the command does not apply now: nothing changed, no sign
};

// ScaleVertexTableOnce, then RenderView. Callers use (9, 0, 0) to redraw
// without change, (0, 0, 0) after a zoom, (0, p, 0) to pan by p and
// (a, 0, button) to turn about axis a.
void UpdateView(CrystalModel& model, ViewSettings& view, UpdateTargets& targets,
                int axis, int pan, int direction);

// Turns by rotationStep when axis is not 0, then draws the screen picture or,
// while postScriptOutput is set, hands over to the PostScript hook.
void RenderView(CrystalModel& model, ViewSettings& view, UpdateTargets& targets,
                int axis, int pan, int direction);

// Turns vertices 1..vertexCount and the normals of faces whose faceVisible
// is set about a coordinate axis by angle_deg (negated unless direction is 1).
// Axis codes other than 1, 2 and 3 change nothing. Distances never change.
void RotateModel(CrystalModel& model, int axis, int direction, float angle_deg);

// Multiplies the vertex table by ModelMagnification unless vertexTableScaled.
void ScaleVertexTableOnce(CrystalModel& model, ViewSettings& view);

// Moves offsetX or offsetY by panStep rounded to whole pixels; the offsets
// stop at the ends of their 16-bit range.
void ApplyPan(ViewSettings& view, int pan);

// Stereo switched on: angle 3 degrees, stereoScale half of monoScale, redraw.
void StartStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets);

// Zoom by zoomFactor. Refused (nothing changed, not redrawn) when the scale
// of the current view has reached its bound: in 1500 (single) or 500 (pair),
// out 1.4 or less; also refused while zoomFactor is not a positive finite number.
ViewOutcome ZoomIn(CrystalModel& model, ViewSettings& view, UpdateTargets& targets);
ViewOutcome ZoomOut(CrystalModel& model, ViewSettings& view, UpdateTargets& targets);

// Separation of the stereo pair by 20 pixels, turning the model by half the
// stereo angle (always in the positive sense). Unchanged while stereo is off,
// when narrowing from 20 or less, and when widening at the top of the 16-bit range.
ViewOutcome NarrowStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets);
ViewOutcome WidenStereo(CrystalModel& model, ViewSettings& view, UpdateTargets& targets);

// Checks for the prompts and the settings file: a value that fails is refused
// (beep, value kept). The perspective factor must be a finite number above 0
// (the eye must stand in front of the model's centre); the zoom factor a
// finite number above 0 (0 would divide by zero; a factor below 1 simply turns
// the two zoom buttons round, which a user may want).
bool PerspectiveFactorAccepted(float factor);
bool ZoomFactorAccepted(float factor);

} // namespace quanvex
