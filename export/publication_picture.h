// Pictures for reports and papers, drawn with cairo: SVG, PDF or PNG from one
// drawing routine.
//
//   auto copy = std::make_unique<CrystalModel>(model);
//   ViewSettings view = ApplyViewChoice(*copy, startUp, choice);   // magnified and turned
//   PictureOptions options;   // the format's default size, white, no scale bar
//   std::string reason = WritePublicationPicture(*copy, view, options, "quartz.svg");
//
// The picture shows the model as it stands, in the view's render mode:
// outline (Transparent: every edge, those behind the crystal dashed), visible
// (Solid: the faces turned to the viewer filled with the paper and outlined),
// shaded (a smooth shade of the shading hue by the screen's light) and colours
// (each face's palette colour). Each face turned to the viewer is one filled
// polygon, drawn back to front; edges are antialiased lines. Labels are the
// Miller indices with bars over negative ones (hkil for hexagonal axes), one
// for each face turned to the viewer: inside the face, smaller (down to 0.7 of
// the full size) where the face is narrow; else outside the crystal with a
// leader line to the face; else left out. A label is never cut by a face's
// edge and never overlaps another (export/label_placement.h). A stereo pair
// stands side by side, the right eye's image on the right. The crystal, and
// the labels outside it, are fitted to the picture: the zoom and the offsets
// of the view play no part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

#include "export/label_placement.h"
#include "export/picture_options.h"
#include "model/crystal_model.h"
#include "view/view_settings.h"

namespace quanvex {

// A label as drawn, in picture units (x to the right, y downwards).
struct PictureLabel {
    int face = 0;                     // the face's number in the model
    std::string text;                 // as LabelText writes it: "-1101"
    LabelPlace place = LabelPlace::InFace;   // in its face, or outside with a leader line
    double fontSize = 0;
    FlatPolygon box;                  // the box the label's ink lies in
    FlatPolygon seen;                 // its face as drawn
    FlatPoint leaderFrom, leaderTo;   // outside: the leader line, from inside the face
};

// Where the parts of the picture lie.
struct PictureLayout {
    double width = 0, height = 0;     // longest side PictureSize: whole pixels of a PNG, points of SVG and PDF
    double labelSize = 0;             // the font size of a label at full size
    std::vector<FlatPolygon> outlines;   // of the crystal in each image
    std::vector<PictureLabel> labels;    // those drawn
    int labelsLeftOut = 0;            // labels with no room in their faces nor outside
};
PictureLayout LayOutPicture(const CrystalModel& model, const ViewSettings& view, const PictureOptions& options,
                            PictureFormat format);

// The drawing routine: paints the picture onto cr, whose surface is of the
// size LayOutPicture gives.
void DrawPublicationPicture(cairo_t* cr, const CrystalModel& model, const ViewSettings& view,
                            const PictureOptions& options, PictureFormat format);

// The picture as the bytes of a file of the format; empty when cairo failed.
std::string EncodePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                     const PictureOptions& options, PictureFormat format);

// Writes the picture in the format of the path's extension, put in place as
// WriteOutputFile does; empty when written, otherwise "PATH: why not".
std::string WritePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                    const PictureOptions& options, const std::string& path);

} // namespace quanvex
