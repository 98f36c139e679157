// One drawing routine made into the bytes of an SVG, PDF or PNG file with cairo.
//
//   std::string bytes = EncodeDrawing(PictureFormat::Svg, 340.157, 200, [&](cairo_t* cr) { draw(cr); });
//   if (bytes.empty()) ...   // cairo failed
//
// Sizes are points for SVG and PDF and pixels (rounded) for PNG. Pictures may
// be drawn on many threads at once: the fonts cairo and fontconfig find are
// kept for the whole process, shared by every picture.
#pragma once

#include <functional>
#include <string>

#include <cairo.h>

#include "export/picture_options.h"

namespace quanvex {

std::string EncodeDrawing(PictureFormat format, double width, double height, const std::function<void(cairo_t*)>& draw);

// Gives back what cairo and fontconfig keep of the fonts they found, for a
// leak checker at the end of a program's run. Only when no cairo object is
// alive anywhere in the process and no thread draws, or cairo aborts: never
// from a library whose host may be drawing on other threads (the Python
// module), and never between pictures.
void ReleaseFontCaches();

} // namespace quanvex
