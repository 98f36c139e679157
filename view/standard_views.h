// The standard views of crystal drawings, made of the viewer's own turns.
//
//   TurnSpecResult turns = ParseTurnSpec("y:30,z:-30,x:30");
//   if (!turns.ok()) refuse(turns.problem);
//   ApplyTurns(model, turns.steps);                 // as the three turn buttons would
//   ApplyAlongView(model, {0, 0, 1});               // look down [001]
//   ApplyFrontView(model, {1, 1, 1});               // face (111) turned to the viewer
//   ApplyClinographicView(model);                   // the textbook clinographic drawing
//
// Every view is a short list of RotateModel calls, so a view is the picture the
// turn buttons would give for the same turns, rounding and all. The start-up
// view has c up and b to the right, and looks down the normal of (100) (for
// cells with a at right angles to b and c that is [100], and --along 1,0,0
// then changes nothing).
//
// The along and front views read the cell axes, which are never turned: they
// belong to a model that still stands in the frame it was built in.
// ApplyTurns and ApplyClinographicView turn from wherever the model stands.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/crystal_model.h"
#include "model/geometry.h"

namespace quanvex {

// One turn: an axis code (AxisX, AxisY or AxisZ) and the angle in degrees,
// positive as a left click on that axis's turn button turns.
struct TurnStep {
    int axis = 0;
    float angle_deg = 0.0f;
};

struct TurnSpecResult {
    std::vector<TurnStep> steps;
    std::string problem;   // empty when the text was read
    bool ok() const { return problem.empty(); }
};

// Reads "AXIS:ANGLE[,AXIS:ANGLE...]" with AXIS one of x, y, z (either case)
// and ANGLE a finite decimal number of degrees, such as "y:30,z:-12.5".
TurnSpecResult ParseTurnSpec(std::string_view text);

// Turns the model by each step in order, by RotateModel with direction 1.
void ApplyTurns(CrystalModel& model, std::span<const TurnStep> steps);

// The turns that bring the direction (model frame) to point at the viewer,
// with up (model frame) pointing up on the screen as far as it can; when up
// lies along the direction, right is made to point to the right instead.
// Turns of less than a millionth of a degree are left out, so a direction that
// already points at the viewer gives no turn at all. Nothing for a zero direction.
std::vector<TurnStep> TurnsToFaceViewer(const Vec3& direction, const Vec3& up, const Vec3& right);

// Looks down the lattice direction [uvw]: it points at the viewer, c up (or,
// along c itself, b to the right). False, and nothing turned, for [000] or a
// cell without axes.
bool ApplyAlongView(CrystalModel& model, const std::array<double, 3>& uvw);

// Turns the outward normal of the lattice plane (hkl) at the viewer, c up as
// far as it can (or b to the right). False, and nothing turned, for (000).
bool ApplyFrontView(CrystalModel& model, const std::array<double, 3>& hkl);

// The clinographic view: turned 18 deg 26' about the vertical axis (the right
// side comes into view, a third as wide as the front), then the eye raised
// 9 deg 28' (the top comes into view).
inline constexpr float ClinographicTurn_deg = 18.0f + 26.0f / 60.0f;
inline constexpr float ClinographicRise_deg = 9.0f + 28.0f / 60.0f;
void ApplyClinographicView(CrystalModel& model);

} // namespace quanvex
