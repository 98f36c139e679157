/*
 * Prepares a cairo context's font and source colour and works out colours as plain numbers,
 * keeping nothing between calls.
 */
#include "export/cairo_paint.h"

#include <cmath>

namespace quanvex {

void UseUnhintedFont(cairo_t* cr)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* font = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(font, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(font, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, font);
    // cairo copied the options into the context, so this object is ours to free.
    cairo_font_options_destroy(font);
}

Colour FromHsv(double hue, double saturation, double value)
{
    // Whole turns drop out: -0.25 becomes 0.75, so sector 4 with f 0.5, which at full saturation
    // and value gives {0.5, 0, 1}.
    hue = hue - std::floor(hue);
    const double h = hue * 6.0;
    // A tiny negative hue can round to exactly 1 above; the remainder then returns sector 6 to 0.
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                 t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
    }
}

double Luminance(const Colour& c)
{
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

void SetColour(cairo_t* cr, const Colour& c)
{
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

} // namespace quanvex
