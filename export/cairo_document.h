// One drawing routine made into the bytes of an SVG, PDF or PNG file with cairo.
//
//   std::string bytes = EncodeDrawing(PictureFormat::Svg, 340.157, 200, [&](cairo_t* cr) { draw(cr); });
//   if (bytes.empty()) ...   // cairo failed
//
// Sizes are points for SVG and PDF and pixels (rounded) for PNG. cairo's and
// fontconfig's caches are given back afterwards, so nothing of them outlives
// a picture.
#pragma once

#include <functional>
#include <string>

#include <cairo.h>

#include "export/picture_options.h"

namespace quanvex {

std::string EncodeDrawing(PictureFormat format, double width, double height, const std::function<void(cairo_t*)>& draw);

// Gives back what cairo and fontconfig keep of the fonts they found. Only
// when no cairo object is alive: after a measuring surface is destroyed, say.
void ReleaseFontCaches();

} // namespace quanvex
