/*
 * Works on a copy of the start-up settings while turning the given model in place, so a caller
 * wanting to keep its model passes a copy.
 */
#include "view/view_choice.h"

#include "view/view.h"

namespace quanvex {

ViewSettings ApplyViewChoice(CrystalModel& model, const ViewSettings& startUp, const ViewChoice& choice)
{
    ViewSettings view = startUp;
    view.postScriptOutput = false;
    ScaleVertexTableOnce(model, view);
    // A direction in along wins: when both are set, front is ignored.
    if (choice.along)
        ApplyAlongView(model, *choice.along);
    else if (choice.front)
        ApplyFrontView(model, *choice.front);
    if (choice.clinographic)
        ApplyClinographicView(model);
    ApplyTurns(model, choice.turns);
    if (choice.mode)
        view.renderMode = *choice.mode;
    if (choice.labels)
        view.labelAll = true;
    if (choice.perspective) {
        view.perspectiveOn = true;
        view.perspectiveFactor = *choice.perspective;
    }
    // With the default monoScale of 10, each stereo image is drawn at 5.
    if (choice.stereo) {
        view.stereoOn = true;
        view.stereoAngle = StereoStartAngle;
        view.stereoScale = static_cast<float>(static_cast<long double>(view.monoScale) / 2.0L);
    }
    return view;
}

} // namespace quanvex
