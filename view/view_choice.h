// The view a picture output is asked for: a standard view, turns, render
// mode, labels, perspective and stereo, laid over the start-up view.
//
//   ViewChoice choice;
//   choice.front = {{1, 0, 0}};
//   choice.turns = ParseTurnSpec("y:30").steps;
//   choice.mode = RenderMode::UserColours;
//   ViewSettings view = ApplyViewChoice(*copy, startUp, choice);   // copy is magnified and turned
//   RenderScreen(*copy, view, graphics, nullptr, PanNone);
//
// The order is fixed: magnify once (as every picture does), then --along or
// --front, then the clinographic turns, then the listed turns. An empty choice
// only magnifies, so the picture is the start-up picture.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/crystal_model.h"
#include "view/standard_views.h"
#include "view/view_settings.h"

namespace quanvex {

struct ViewChoice {
    std::optional<std::array<double, 3>> along;   // [uvw] pointing at the viewer
    std::optional<std::array<double, 3>> front;   // (hkl) turned to the viewer
    bool clinographic = false;
    std::vector<TurnStep> turns;
    std::optional<RenderMode> mode;
    bool labels = false;
    std::optional<float> perspective;            // switches the central projection on
    bool stereo = false;                         // as the stereo switch: 3 degrees, half the scale
};

// Applies the choice to model (magnifying it first unless startUp says it is
// magnified already) and returns the settings to draw it with. A direction or
// plane of (0, 0, 0) turns nothing.
ViewSettings ApplyViewChoice(CrystalModel& model, const ViewSettings& startUp, const ViewChoice& choice);

} // namespace quanvex
