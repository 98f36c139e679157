// A stereogram drawn with cairo, as SVG, PDF or PNG: a square picture with
// the primitive circle, the net, the zones, the mirror planes, the poles,
// the rotation axes' marks and the labels.
//
//   Stereogram s = LayOutStereogram(model, frame, request);
//   std::string reason = WriteStereogramPicture(model, s, options, "quartz-poles.svg");
//
// Poles facing the viewer are filled dots, the others open circles (both on
// the primitive), in the palette colour of their face; a face given but not
// present is grey. Labels are the faces' indices, with bars over negative
// ones and hkil on hexagonal axes ({hkl} for a form), put beside their pole
// where they overlap no pole, no mark and no other label, and left out where
// no such place is found. Zones are thin great circles with their [uvw] at
// the axis's pole where there is room; mirror planes heavy; axes by the
// usual marks (2 lens, 3 triangle, 4 square, 6 hexagon, filled; -3 a
// triangle with a white dot, -4 an open square round a lens, -6 an open
// hexagon round a triangle); a centre of symmetry is noted under the circle.
// A twin's planes are red dashed great circles and its axes red rings round
// a dot, each named in a legend above the circle beside its mark.
#pragma once

#include <string>

#include "analysis/stereogram.h"
#include "export/picture_options.h"
#include "model/crystal_model.h"

namespace quanvex {

// The picture as the bytes of a file of the format; empty when cairo failed.
std::string EncodeStereogramPicture(const CrystalModel& model, const Stereogram& stereogram,
                                    const PictureOptions& options, bool forms, PictureFormat format);

// Writes it in the format of the path's extension, as WriteOutputFile does;
// empty when written, otherwise "PATH: why not".
std::string WriteStereogramPicture(const CrystalModel& model, const Stereogram& stereogram,
                                   const PictureOptions& options, bool forms, const std::string& path);

} // namespace quanvex
