// Small pieces the cairo pictures share.
//
//   UseUnhintedFont(cr);                                // labels measured at one size scale to every other
//   Colour shade = FromHsv(0.6, 0.55, 0.8);
//   SetColour(cr, Luminance(shade) >= 0.5 ? Colour{0, 0, 0} : Colour{1, 1, 1});
#pragma once

#include <cairo.h>

namespace quanvex {

// The sans-serif face with unhinted metrics and outlines, so that labels come
// out alike in SVG, PDF and PNG at every size.
void UseUnhintedFont(cairo_t* cr);

// A colour as cairo takes it: red, green and blue from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0;
};

// A colour from hue (turns, any real), saturation and value (0..1).
Colour FromHsv(double hue, double saturation, double value);

// How light a colour looks (Rec. 709 weights): dark text goes on 0.5 and above.
double Luminance(const Colour& c);

void SetColour(cairo_t* cr, const Colour& c);

} // namespace quanvex
