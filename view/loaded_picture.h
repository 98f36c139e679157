// The picture the viewer would show right after loading a crystal, without a
// window: for the batch command's --png option and for checks.
//
//   ViewSettings startUp;                      // defaults, then the settings file
//   startUp.vertexTableScaled = false;         // a description just built
//   if (!WriteLoadedPicturePng(model, startUp, "cube.png"))
//       report("cannot write cube.png");
//
// The picture covers the picture area alone (543 x 388 pixels), in the
// palette's colours; nothing is turned or panned.
#pragma once

#include <string>

#include "model/crystal_model.h"
#include "platform/graphics.h"
#include "view/view_settings.h"

namespace quanvex {

// Draws the loaded picture into the picture area of screen (which it clears
// first to black, like a fresh screen), with the given start-up settings
// (the defaults, or the defaults with the settings file applied).
// startUp.vertexTableScaled says whether the vertices are already magnified
// (true for a shape file). The caller's model is not changed.
void DrawLoadedPicture(const CrystalModel& model, const ViewSettings& startUp, Framebuffer& screen);

// The same picture as a PNG file; false when no complete file was written.
bool WriteLoadedPicturePng(const CrystalModel& model, const ViewSettings& startUp,
                           const std::string& path);

// The same with the default settings.
void DrawLoadedPicture(const CrystalModel& model, bool vertexTableScaled, Framebuffer& screen);
bool WriteLoadedPicturePng(const CrystalModel& model, bool vertexTableScaled,
                           const std::string& path);

} // namespace quanvex
