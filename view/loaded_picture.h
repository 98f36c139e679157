// The picture the viewer would show right after loading a crystal, without a
// window: for the batch command's --png option and for checks.
//
//   if (!WriteLoadedPicturePng(model, /*vertexTableScaled=*/false, "cube.png"))
//       report("cannot write cube.png");
//
// The picture uses the default view settings and covers the picture area
// alone (543 x 388 pixels), in the palette's colours.
#pragma once

#include <string>

#include "model/crystal_model.h"
#include "platform/graphics.h"

namespace quanvex {

// Draws the loaded picture into the picture area of screen (which it clears
// first to black, like a fresh screen). vertexTableScaled says whether the
// vertices are already magnified (true for a shape file); the caller's model
// is not changed.
void DrawLoadedPicture(const CrystalModel& model, bool vertexTableScaled, Framebuffer& screen);

// The same picture as a PNG file; false when no complete file was written.
bool WriteLoadedPicturePng(const CrystalModel& model, bool vertexTableScaled,
                           const std::string& path);

} // namespace quanvex
