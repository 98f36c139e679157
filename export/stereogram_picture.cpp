/*
 * Draws a laid-out stereogram with cairo and encodes or writes the picture. DrawStereogram paints
 * in layers, from the net up to the marks and poles, because later strokes cover earlier ones.
 * Before it places a label, it reserves boxes in a LabelPlacer for the legend, poles and axis
 * marks, so the labels go round them. Sizes come from one Scale derived from the picture's side,
 * so the drawing keeps its proportions at any size. WriteStereogramPicture picks the format from
 * the path, has the picture encoded in memory and then writes the bytes.
 */
#include "export/stereogram_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "export/cairo_document.h"
#include "export/cairo_paint.h"
#include "model/miller_label.h"
#include "model/text_stream.h"
#include "platform/graphics.h"
#include "platform/output_file.h"

namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A rectangle in picture coordinates, where y grows downwards, so top is the smaller number. The
// comparisons are strict: boxes that just touch do not overlap.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where the unit primitive lands in the picture, and the sizes of its marks.
struct Scale {
    double centreX = 0, centreY = 0, radius = 0;
    double pole = 0;        // a pole's radius
    double font = 0;
    double line = 0;
    double X(double x) const { return centreX + radius * x; }
    // The stereogram's y points up and cairo's down, hence the minus. In a picture 1000 wide the
    // point (0, 1) lands at (500, 100).
    double Y(double y) const { return centreY - radius * y; }
};

// For a side of 1000 this gives a radius of 400, poles of 8, a font of 24 and a line of 1.5. The
// 100 left above and below the circle hold the legend and the note on the centre of symmetry, so a
// larger radius would crowd them.
Scale ScaleFor(double size)
{
    Scale s;
    s.centreX = s.centreY = size / 2.0;
    s.radius = size * 0.40;
    s.pole = size * 0.008;
    s.font = size * 0.024;
    s.line = size * 0.0015;
    return s;
}

Colour FaceColour(const CrystalModel& model, int face)
{
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(model.faceColour[face]))];
    return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
}

// Leaves the path for the caller to stroke with the colour and width then set. The path is not
// closed, so a full circle has to repeat its first point at the end.
void TraceCurve(cairo_t* cr, const Scale& s, const StereoCurve& curve)
{
    cairo_new_path(cr);
    for (std::size_t n = 0; n < curve.size(); ++n) {
        if (n == 0)
            cairo_move_to(cr, s.X(curve[n][0]), s.Y(curve[n][1]));
        else
            cairo_line_to(cr, s.X(curve[n][0]), s.Y(curve[n][1]));
    }
}

// A regular polygon of the given corners about (x, y), turned by angle.
void TracePolygon(cairo_t* cr, double x, double y, double radius, int corners, double angle)
{
    cairo_new_path(cr);
    for (int k = 0; k < corners; ++k) {
        // Angles run counter-clockwise on the page, as the sine is subtracted from the downward y.
        const double a = angle + 2 * Pi * k / corners;
        if (k == 0)
            cairo_move_to(cr, x + radius * std::cos(a), y - radius * std::sin(a));
        else
            cairo_line_to(cr, x + radius * std::cos(a), y - radius * std::sin(a));
    }
    cairo_close_path(cr);
}

// A lens: two arcs meeting at its ends, long along angle.
void TraceLens(cairo_t* cr, double x, double y, double length, double angle)
{
    // The unit circle under this scaling becomes an ellipse with half-axes length and 0.45 *
    // length. The angle is negated because cairo's positive rotation runs clockwise on a page with
    // y down. The path outlives cairo_restore, so undoing the scaling before the caller strokes
    // keeps the outline evenly thick.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -angle);
    cairo_scale(cr, length, length * 0.45);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
}

// A pole's mark: a circle for the crystal itself, and for the individuals of
// a twin a square, a triangle and a diamond.
void TracePoleMark(cairo_t* cr, double x, double y, double r, int individual)
{
    // Individuals above 2 share the diamond. With y down, a start of -Pi / 2 is straight up, so
    // the triangle and the diamond stand with a corner on top, while Pi / 4 sets the square on a
    // side.
    cairo_new_path(cr);
    if (individual == 0) {
        cairo_arc(cr, x, y, r, 0, 2 * Pi);
        return;
    }
    const int corners = individual == 2 ? 3 : 4;
    const double start = individual == 1 ? Pi / 4 : -Pi / 2;
    // An inscribed polygon covers less than its circle, so the corners reach farther out to give
    // marks of similar weight: the square at 1.2 r covers 2.88 r², the circle 3.14 r².
    const double reach = individual == 2 ? r * 1.35 : r * 1.2;
    for (int k = 0; k < corners; ++k) {
        const double angle = start + 2 * Pi * k / corners;
        const double px = x + reach * std::cos(angle), py = y + reach * std::sin(angle);
        if (k == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void DrawAxisMark(cairo_t* cr, const Scale& s, const StereoAxis& axis, const Colour& ink, const Colour& paper)
{
    const double x = s.X(axis.at.x), y = s.Y(axis.at.y);
    const double size = s.pole * 1.8;
    cairo_set_line_width(cr, s.line * 1.2);
    // Fills the traced path and outlines it in ink. cairo_fill_preserve keeps the path for the
    // stroke, which then clears it, so each further shape must be traced anew. Filling with paper
    // makes an open mark that hides the lines beneath it; with no background, paper is white.
    const auto filled = [&](const Colour& colour) {
        SetColour(cr, colour);
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_stroke(cr);
    };
    if (!axis.rotoinversion) {
        // A square stands on a side across the radius, as the other polygons on a corner.
        if (axis.order == 2)
            TraceLens(cr, x, y, size, axis.radialAngle);
        else
            TracePolygon(cr, x, y, size * 1.1, axis.order, axis.radialAngle + (axis.order == 4 ? Pi / 4 : 0));
        filled(ink);
        return;
    }
    switch (axis.order) {
    case 3:   // a filled triangle with a white dot
        TracePolygon(cr, x, y, size * 1.4, 3, axis.radialAngle);
        filled(ink);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size * 0.3, 0, 2 * Pi);
        SetColour(cr, paper);
        cairo_fill(cr);
        break;
    case 4:   // an open square round a filled lens
        TracePolygon(cr, x, y, size * 1.1, 4, axis.radialAngle + Pi / 4);
        filled(paper);
        TraceLens(cr, x, y, size * 0.7, axis.radialAngle);
        SetColour(cr, ink);
        cairo_fill(cr);
        break;
    default:   // -6: an open hexagon round a filled triangle
        TracePolygon(cr, x, y, size * 1.2, 6, axis.radialAngle);
        filled(paper);
        TracePolygon(cr, x, y, size * 0.6, 3, axis.radialAngle);
        SetColour(cr, ink);
        cairo_fill(cr);
        break;
    }
}

// The twin law's planes and axes in a colour of their own.
constexpr Colour TwinInk = {0.80, 0.12, 0.12};

// A twin axis's mark: a ring round a dot, unlike every axis of symmetry and pole.
void DrawTwinAxisMark(cairo_t* cr, const Scale& s, double x, double y)
{
    // Cairo's arc joins on to a current point with a straight line, so each circle begins with a
    // new path.
    SetColour(cr, TwinInk);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s.pole * 2.0, 0, 2 * Pi);
    cairo_set_line_width(cr, s.line * 1.8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s.pole * 0.45, 0, 2 * Pi);
    cairo_fill(cr);
}

// A twin plane's trace: a heavy dashed great circle.
void SetTwinPlaneLine(cairo_t* cr, const Scale& s)
{
    // The dash pattern stays set on cr, and the caller has to clear it after its stroke or later
    // lines come out dashed. The round caps set in DrawStereogram lengthen each dash by the line's
    // width: 7 on and 4 off show as 9.2 on and 1.8 off, in units of s.line.
    SetColour(cr, TwinInk);
    cairo_set_line_width(cr, s.line * 2.2);
    const double dashes[2] = {s.line * 7, s.line * 4};
    cairo_set_dash(cr, dashes, 2, 0.0);
}

// A label's pieces and its size when drawn.
struct LabelText {
    std::vector<LabelIndex> indices;
    std::string open, close;   // "{" and "}" for a form, "[" "]" for a zone axis
    double width = 0, height = 0;
};

// Uses the advance, not the inked width, so that pieces drawn one after another are spaced as
// running text. The result depends on the font size set on cr, which must be set first.
double PieceWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void MeasureLabel(cairo_t* cr, const Scale& s, LabelText& label)
{
    cairo_set_font_size(cr, s.font);
    // DrawLabel uses the same gap. The two must change together, or the reserved width no longer
    // fits the drawn text.
    const double gap = Separated(label.indices) ? 0.25 * s.font : 0.0;
    double width = PieceWidth(cr, label.open) + PieceWidth(cr, label.close);
    for (const LabelIndex& index : label.indices)
        width += PieceWidth(cr, index.digits);
    width += gap * static_cast<double>(label.indices.size() - 1);
    cairo_text_extents_t digit;
    cairo_text_extents(cr, "0", &digit);
    label.width = width;
    // y_bearing is negative for ink above the baseline, so this is the height of a "0" plus room
    // for the bar. The bar's centre lies 0.12 of the font above the digit and its thickness is
    // 0.07, so its top is at 0.155, within the 0.25 allowed.
    label.height = -digit.y_bearing + 0.25 * s.font;   // the bars above the digits
}

// Draws the label with its box's top left at (left, top).
void DrawLabel(cairo_t* cr, const Scale& s, const LabelText& label, double left, double top)
{
    cairo_set_font_size(cr, s.font);
    const double gap = Separated(label.indices) ? 0.25 * s.font : 0.0;
    const double baseline = top + label.height;
    cairo_text_extents_t digit;
    cairo_text_extents(cr, "0", &digit);
    double pen = left;
    const auto show = [&](const std::string& text) {
        // The pen is kept here and set again for each piece, because stroking a bar clears cairo's
        // current point.
        cairo_move_to(cr, pen, baseline);
        cairo_show_text(cr, text.c_str());
        pen += PieceWidth(cr, text);
    };
    show(label.open);
    for (std::size_t n = 0; n < label.indices.size(); ++n) {
        const LabelIndex& index = label.indices[n];
        const double start = pen;
        show(index.digits);
        if (index.overbar) {
            const double barY = baseline + digit.y_bearing - 0.12 * s.font;
            cairo_new_path(cr);
            cairo_set_line_width(cr, 0.07 * s.font);
            // The bar stops 8% short of the digits at either end, so that bars over neighbouring
            // indices do not run together: digits 10 wide get a bar from 0.8 to 9.2.
            cairo_move_to(cr, start + 0.08 * (pen - start), barY);
            cairo_line_to(cr, start + 0.92 * (pen - start), barY);
            cairo_stroke(cr);
        }
        if (n + 1 < label.indices.size())
            pen += gap;
    }
    show(label.close);
}

// The legend's words for a twin element: "twin plane (111)", "twin axis [110] 120°".
LabelText TwinElementText(cairo_t* cr, const Scale& s, const StereoTwinElement& element)
{
    LabelText text;
    // The sign goes into the overbar and the digits hold the absolute value, so -1 is shown as a 1
    // with a bar.
    for (double index : element.indices)
        text.indices.push_back({std::to_string(std::labs(std::lround(index))), index < 0});
    text.open = element.plane ? "twin plane (" : "twin axis [";
    text.close = element.plane ? ")" : "]";
    // A half turn goes without saying; other angles are written after the bracket.
    if (!element.plane && element.angle != 180)
        text.close += " " + GeneralNumber(element.angle) + "\u00b0";
    MeasureLabel(cr, s, text);
    return text;
}

// Places labels beside points without overlapping what is taken; a label
// that finds no free place is left out.
class LabelPlacer {
public:
    LabelPlacer(double width, double height) : width_(width), height_(height) {}
    void Take(const Box& box) { taken_.push_back(box); }
    std::optional<Box> Place(double x, double y, double clearance, double w, double h)
    {
        // Right, upper right, above, upper left, left, lower left, below, lower right; then farther out.
        for (double reach : {1.0, 2.2}) {
            const double d = clearance * reach;
            // Top left corners of the eight positions. The 0.7 is close to 1 / √2, which keeps the
            // diagonal ones about as far from the point as the others. For a point at (100, 100),
            // d = 10 and a label 30 by 12, the first box runs from (110, 94) to (140, 106).
            const double candidates[8][2] = {{x + d, y - h / 2},     {x + d * 0.7, y - d * 0.7 - h},
                                             {x - w / 2, y - d - h}, {x - d * 0.7 - w, y - d * 0.7 - h},
                                             {x - d - w, y - h / 2}, {x - d * 0.7 - w, y + d * 0.7},
                                             {x - w / 2, y + d},     {x + d * 0.7, y + d * 0.7}};
            for (const auto& corner : candidates) {
                const Box box{corner[0], corner[1], corner[0] + w, corner[1] + h};
                if (box.left < 0 || box.top < 0 || box.right > width_ || box.bottom > height_)
                    continue;
                if (std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.Overlaps(box); })) {
                    // The box is taken at once, so the caller need not reserve it and should draw
                    // the label there.
                    taken_.push_back(box);
                    return box;
                }
            }
        }
        return std::nullopt;
    }

private:
    double width_, height_;
    std::vector<Box> taken_;
};

void DrawStereogram(cairo_t* cr, const CrystalModel& model, const Stereogram& stereogram,
                    const PictureOptions& options, bool forms, double side)
{
    const Scale s = ScaleFor(side);
    // Without a background the colours are those for white paper.
    const bool dark = options.background == PictureBackground::Black;
    const Colour paper = dark ? Colour{0, 0, 0} : Colour{1, 1, 1};
    const Colour ink = dark ? Colour{0.9, 0.9, 0.9} : Colour{0.1, 0.1, 0.1};
    const Colour grey = {0.6, 0.6, 0.6};
    cairo_save(cr);
    if (options.background != PictureBackground::None) {
        SetColour(cr, paper);
        cairo_paint(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Set before the first label is measured, so that measuring and drawing use the same font.
    UseUnhintedFont(cr);

    // The net faintest, under everything.
    cairo_set_source_rgb(cr, 0.75, 0.78, 0.85);
    cairo_set_line_width(cr, s.line * 0.6);
    for (const StereoCurve& curve : stereogram.net) {
        TraceCurve(cr, s, curve);
        cairo_stroke(cr);
    }
    // Zones thin, mirrors heavy, the primitive between.
    SetColour(cr, ink);
    cairo_set_line_width(cr, s.line * 0.7);
    for (const StereoZone& zone : stereogram.zones) {
        TraceCurve(cr, s, zone.circle);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, s.line * 3);
    for (const StereoCurve& mirror : stereogram.mirrors) {
        TraceCurve(cr, s, mirror);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, s.centreX, s.centreY, s.radius, 0, 2 * Pi);
    cairo_set_line_width(cr, s.line * (stereogram.mirrors.empty() ? 1.5 : 3));
    cairo_stroke(cr);
    for (const StereoTwinMark& mark : stereogram.twinElements)
        if (mark.element.plane) {
            SetTwinPlaneLine(cr, s);
            TraceCurve(cr, s, mark.trace);
            cairo_stroke(cr);
            // Back to solid lines, or the outlines of the marks that follow would be dashed.
            cairo_set_dash(cr, nullptr, 0, 0.0);
        }

    LabelPlacer placer(side, side);
    // The twin law's legend, one line above the primitive: each element's mark and name.
    std::vector<LabelText> legend;
    double legendWidth = 0;
    const double sample = s.font * 2.6, spacing = s.font * 0.4;
    for (const StereoTwinMark& mark : stereogram.twinElements) {
        legend.push_back(TwinElementText(cr, s, mark.element));
        legendWidth += (legendWidth > 0 ? 3 * spacing : 0) + sample + spacing + legend.back().width;
    }
    const double legendTop = s.centreY - s.radius - s.font * 2.8;
    // One height serves for the whole line, as a label's height depends on the font alone.
    if (!legend.empty())
        placer.Take({s.centreX - legendWidth / 2, legendTop, s.centreX + legendWidth / 2, legendTop + legend[0].height});
    for (const StereoTwinMark& mark : stereogram.twinElements)
        for (const SpherePoint& end : mark.ends) {
            // Covers the ring with its line: for a side of 1000 the ring reaches 16 + 1.35 = 17.35
            // and the box 17.6.
            const double x = s.X(end.x), y = s.Y(end.y), r = s.pole * 2.2;
            placer.Take({x - r, y - r, x + r, y + r});
        }
    for (const StereoPole& pole : stereogram.poles) {
        const double x = s.X(pole.at.x), y = s.Y(pole.at.y);
        placer.Take({x - s.pole * 1.3, y - s.pole * 1.3, x + s.pole * 1.3, y + s.pole * 1.3});
    }
    for (const StereoAxis& axis : stereogram.axes) {
        const double x = s.X(axis.at.x), y = s.Y(axis.at.y), r = s.pole * 2.2;
        placer.Take({x - r, y - r, x + r, y + r});
    }
    // The axes' marks under the poles, which are smaller: a pole on an axis shows on its mark.
    for (const StereoAxis& axis : stereogram.axes)
        DrawAxisMark(cr, s, axis, ink, paper);
    for (const StereoTwinMark& mark : stereogram.twinElements)
        for (const SpherePoint& end : mark.ends)
            DrawTwinAxisMark(cr, s, s.X(end.x), s.Y(end.y));
    // Poles: a lower one as an open circle, an upper one as a dot over it.
    cairo_set_line_width(cr, s.line * 1.2);
    for (const StereoPole& pole : stereogram.poles) {
        const Colour colour = pole.present ? FaceColour(model, pole.face) : grey;
        const double x = s.X(pole.at.x), y = s.Y(pole.at.y);
        // On the primitive an upper pole gets both marks: for a side of 1000, a circle of radius
        // 10 round a dot of radius 8.
        if (!pole.at.upper || pole.at.onPrimitive) {
            TracePoleMark(cr, x, y, s.pole * 1.25, pole.individual);
            SetColour(cr, colour);
            cairo_stroke(cr);
        }
        if (pole.at.upper) {
            TracePoleMark(cr, x, y, s.pole, pole.individual);
            SetColour(cr, colour);
            cairo_fill_preserve(cr);
            SetColour(cr, pole.present ? ink : grey);
            cairo_set_line_width(cr, s.line * 0.6);
            cairo_stroke(cr);
            // Restores the width for the open circle of the next pole, after the thinner outline
            // of the dot.
            cairo_set_line_width(cr, s.line * 1.2);
        }
    }

    // Labels of the poles facing the viewer first, then of the others, then the zones'.
    const bool four = UsesFourIndices(model.cell);
    // The first pass takes the upper poles and the second the lower ones, so where room is short
    // the upper poles keep their labels.
    for (int pass = 0; pass < 2; ++pass)
        for (const StereoPole& pole : stereogram.poles) {
            if (!pole.labelled || pole.at.upper != (pass == 0))
                continue;
            LabelText label;
            label.indices = MillerLabel(model.faceList[pole.face], four);
            if (forms) {
                label.open = "{";
                label.close = "}";
            }
            // One prime for each step of the individual, after the closing bracket if there is
            // one: individual 2 gets two.
            for (int k = 0; k < pole.individual; ++k)
                label.close += "\u2032";
            MeasureLabel(cr, s, label);
            const double x = s.X(pole.at.x), y = s.Y(pole.at.y);
            // The clearance of 1.6 pole radii is more than the 1.3 reserved about the pole, so its
            // own box does not block a label straight beside, above or below it.
            if (const std::optional<Box> box = placer.Place(x, y, s.pole * 1.6, label.width, label.height)) {
                SetColour(cr, pole.present ? ink : grey);
                DrawLabel(cr, s, label, box->left, box->top);
            }
        }
    for (const StereoZone& zone : stereogram.zones) {
        // A zone with the axis 0, 0, 0 has no indices to show; its circle is drawn above all the
        // same.
        if (zone.axis == std::array<int, 3>{0, 0, 0})
            continue;
        LabelText label;
        for (int index : zone.axis)
            label.indices.push_back({std::to_string(std::abs(index)), index < 0});
        label.open = "[";
        label.close = "]";
        MeasureLabel(cr, s, label);
        const double x = s.X(zone.axisPole.x), y = s.Y(zone.axisPole.y);
        if (const std::optional<Box> box = placer.Place(x, y, s.pole * 0.6, label.width, label.height)) {
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
            DrawLabel(cr, s, label, box->left, box->top);
        }
    }
    // Walks the legend with the same steps that gave legendWidth, so it ends up centred in the
    // reserved box. legend[n] belongs to twinElements[n], as the list was filled in that order.
    double pen = s.centreX - legendWidth / 2;
    for (std::size_t n = 0; n < legend.size(); ++n) {
        const double middle = legendTop + legend[n].height * 0.55;
        if (stereogram.twinElements[n].element.plane) {
            SetTwinPlaneLine(cr, s);
            cairo_move_to(cr, pen, middle);
            cairo_line_to(cr, pen + sample, middle);
            cairo_stroke(cr);
            // DrawLabel strokes the bars over negative indices, which would come out dashed if the
            // pattern stayed set.
            cairo_set_dash(cr, nullptr, 0, 0.0);
        } else {
            DrawTwinAxisMark(cr, s, pen + sample / 2, middle);
        }
        pen += sample + spacing;
        SetColour(cr, ink);
        DrawLabel(cr, s, legend[n], pen, legendTop);
        pen += legend[n].width + 3 * spacing;
    }
    if (stereogram.centre) {
        cairo_set_font_size(cr, s.font);
        SetColour(cr, ink);
        const char* note = "centre of symmetry";
        cairo_move_to(cr, s.centreX - PieceWidth(cr, note) / 2, s.centreY + s.radius + s.font * 2.5);
        cairo_show_text(cr, note);
    }
    cairo_restore(cr);
}


} // namespace

std::string EncodeStereogramPicture(const CrystalModel& model, const Stereogram& stereogram,
                                    const PictureOptions& options, bool forms, PictureFormat format)
{
    // One size goes to both the canvas and the drawing, so the layout fills the square exactly.
    const double size = PictureSize(options, format);
    return EncodeDrawing(format, size, size,
                         [&](cairo_t* cr) { DrawStereogram(cr, model, stereogram, options, forms, size); });
}

std::string WriteStereogramPicture(const CrystalModel& model, const Stereogram& stereogram,
                                   const PictureOptions& options, bool forms, const std::string& path)
{
    PictureFormat format = PictureFormat::Png;
    // The name is checked first, so a path with another ending is refused before anything is drawn
    // or written.
    if (!PictureFormatFor(path, format))
        return path + ": the name must end in .svg, .pdf or .png";
    const std::string bytes = EncodeStereogramPicture(model, stereogram, options, forms, format);
    if (bytes.empty())
        return path + ": the stereogram could not be drawn";
    const std::string reason = WriteOutputFile(path, bytes);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
