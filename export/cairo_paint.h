// Small pieces the cairo pictures share.
//
//   UseUnhintedFont(cr);                                // labels measured at one size scale to every other
//   std::array<double, 3> rgb = HsvColour(0.6, 0.55, 0.8);
#pragma once

#include <array>

#include <cairo.h>

namespace quanvex {

// The sans-serif face with unhinted metrics and outlines, so that labels come
// out alike in SVG, PDF and PNG at every size.
void UseUnhintedFont(cairo_t* cr);

// A colour from hue (turns, any real), saturation and value (0..1), as r, g, b.
std::array<double, 3> HsvColour(double hue, double saturation, double value);

} // namespace quanvex
