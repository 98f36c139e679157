// Pictures for reports and papers, drawn with cairo: SVG, PDF or PNG from one
// drawing routine.
//
//   auto copy = std::make_unique<CrystalModel>(model);
//   ViewSettings view = ApplyViewChoice(*copy, startUp, choice);   // magnified and turned
//   PictureOptions options;                                        // 1600, white, no scale bar
//   std::string reason = WritePublicationPicture(*copy, view, options, "quartz.svg");
//
// The picture shows the model as it stands, in the view's render mode:
// outline (Transparent: every edge, those behind the crystal dashed), visible
// (Solid: the faces turned to the viewer filled with the paper and outlined),
// shaded (a smooth shade of the shading hue by the screen's light) and colours
// (each face's palette colour). Each face turned to the viewer is one filled
// polygon, drawn back to front; edges are antialiased lines. Labels are the
// Miller indices with bars over negative ones (hkil for hexagonal axes),
// written on the faces turned to the viewer. A stereo pair stands side by side,
// the right eye's image on the right. The crystal is fitted to the picture:
// the zoom and the offsets of the view play no part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

#include "export/picture_options.h"
#include "model/crystal_model.h"
#include "view/view_settings.h"

namespace quanvex {

// Width and height of the picture (pixels or points), its longest side options.size.
struct PictureExtent {
    int width = 0;
    int height = 0;
};
PictureExtent MeasurePicture(const CrystalModel& model, const ViewSettings& view, const PictureOptions& options);

// The drawing routine: paints the picture onto cr, whose surface is of the
// size MeasurePicture gives.
void DrawPublicationPicture(cairo_t* cr, const CrystalModel& model, const ViewSettings& view,
                            const PictureOptions& options);

// The picture as the bytes of a file of the format; empty when cairo failed.
std::string EncodePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                     const PictureOptions& options, PictureFormat format);

// Writes the picture in the format of the path's extension, put in place as
// WriteOutputFile does; empty when written, otherwise "PATH: why not".
std::string WritePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                    const PictureOptions& options, const std::string& path);

} // namespace quanvex
