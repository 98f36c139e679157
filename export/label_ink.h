// A face's Miller label as ink on a cairo picture: the indices side by side,
// a bar over each negative one, a small space between indices of more than
// one digit, and marks after them (the primes of a twinned individual).
// Lengths are per unit of font size, measured once at a large size with the
// unhinted font, so a label scales to every size alike in SVG, PDF and PNG.
//
//   UseUnhintedFont(cr);
//   LabelInk ink = MeasureLabelInk(cr, MillerLabel(face, fourIndices), "\u2032");
//   double width = ink.advance * size, height = (ink.bottom - ink.top) * size;
//   DrawLabelInk(cr, ink, centreX, centreY, size);   // the ink's box centred there
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

#include "model/miller_label.h"

namespace quanvex {

struct LabelInk {
    std::vector<LabelIndex> indices;
    std::string marks;        // after the indices; may be empty
    double advance = 0;       // the indices, the spaces between them and the marks
    double top = 0;           // above the baseline: negative, the bars included
    double bottom = 0;        // below the baseline
    double digitHeight = 0;   // of "0", where the bars go
};

LabelInk MeasureLabelInk(cairo_t* cr, std::vector<LabelIndex> indices, std::string marks = {});

// Draws the label with the middle of its box at (x, y), at the font size.
void DrawLabelInk(cairo_t* cr, const LabelInk& ink, double x, double y, double size);

} // namespace quanvex
