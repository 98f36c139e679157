/*
 * Measures a label once at a fixed font size, keeps the lengths as fractions of that size, and
 * later draws it centred at the size asked for. Both steps use the font face and options already
 * set on the context, which must therefore be the same for measuring and drawing. They also share
 * the spacing constants, so the drawn pen path matches the measured advance.
 */
#include "export/label_ink.h"

#include <algorithm>
#include <utility>

namespace quanvex {
namespace {

// Labels are measured at this font size and scaled: the metrics are unhinted.
constexpr double MeasuringFontSize = 100.0;
// The bar over a negative index: its gap above the digits and its width.
constexpr double BarGapOfSize = 0.12;
constexpr double BarWidthOfSize = 0.07;
// Between indices of more than one digit, and before the marks.
constexpr double IndexGapOfSize = 0.25;
constexpr double MarksGapOfSize = 0.05;

} // namespace

LabelInk MeasureLabelInk(cairo_t* cr, std::vector<LabelIndex> indices, std::string marks)
{
    LabelInk ink;
    ink.indices = std::move(indices);
    ink.marks = std::move(marks);
    const double size = MeasuringFontSize;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t digit;
    cairo_text_extents(cr, "0", &digit);
    // cairo's y runs downwards, so a glyph's top has a negative bearing; the sign is turned to
    // give a height.
    ink.digitHeight = -digit.y_bearing;
    const double gap = Separated(ink.indices) ? IndexGapOfSize * size : 0.0;
    for (const LabelIndex& index : ink.indices) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, index.digits.c_str(), &extents);
        ink.advance += extents.x_advance;
        // Top and bottom start at 0, so the box always includes the baseline.
        ink.top = std::min(ink.top, extents.y_bearing);
        ink.bottom = std::max(ink.bottom, extents.y_bearing + extents.height);
        // The bar's upper edge is half its width above its middle: with digits 0.7 high, top is
        // -(0.7 + 0.12 + 0.035) = -0.855 per unit of size.
        if (index.overbar)
            ink.top = std::min(ink.top, -(ink.digitHeight + (BarGapOfSize + BarWidthOfSize / 2) * size));
    }
    // Gaps lie only between indices; without the check, size() - 1 would wrap to a huge number for
    // an empty list.
    if (!ink.indices.empty())
        ink.advance += gap * static_cast<double>(ink.indices.size() - 1);
    if (!ink.marks.empty()) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, ink.marks.c_str(), &extents);
        ink.advance += MarksGapOfSize * size + extents.x_advance;
        ink.top = std::min(ink.top, extents.y_bearing);
        ink.bottom = std::max(ink.bottom, extents.y_bearing + extents.height);
    }
    for (double* length : {&ink.advance, &ink.top, &ink.bottom, &ink.digitHeight})
        *length /= size;
    return ink;
}

void DrawLabelInk(cairo_t* cr, const LabelInk& ink, double x, double y, double size)
{
    cairo_set_font_size(cr, size);
    const double gap = Separated(ink.indices) ? IndexGapOfSize * size : 0.0;
    // The advance is centred on x, so a label of advance 2 at size 10 starts 10 to the left.
    double pen = x - ink.advance * size / 2.0;
    // With top -0.8 and bottom 0 the baseline falls 0.4 of the size below y.
    const double baseline = y - (ink.top + ink.bottom) * size / 2.0;
    for (std::size_t n = 0; n < ink.indices.size(); ++n) {
        const LabelIndex& index = ink.indices[n];
        cairo_text_extents_t extents;
        cairo_text_extents(cr, index.digits.c_str(), &extents);
        cairo_move_to(cr, pen, baseline);
        cairo_show_text(cr, index.digits.c_str());
        if (index.overbar) {
            const double barY = baseline - (ink.digitHeight + BarGapOfSize) * size;
            // Showing text leaves a current point, which is cleared so that only the bar is
            // stroked.
            cairo_new_path(cr);
            cairo_set_line_width(cr, BarWidthOfSize * size);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, pen + 0.08 * extents.x_advance, barY);
            cairo_line_to(cr, pen + 0.92 * extents.x_advance, barY);
            cairo_stroke(cr);
        }
        // Must advance exactly as MeasureLabelInk summed it, or the label drifts off centre.
        pen += extents.x_advance + (n + 1 < ink.indices.size() ? gap : 0.0);
    }
    if (!ink.marks.empty()) {
        cairo_move_to(cr, pen + MarksGapOfSize * size, baseline);
        cairo_show_text(cr, ink.marks.c_str());
    }
}

} // namespace quanvex
