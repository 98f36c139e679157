#include "export/net_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "export/cairo_document.h"
#include "model/miller_label.h"
#include "model/text_stream.h"
#include "platform/graphics.h"
#include "platform/output_file.h"

namespace quanvex {
namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;
constexpr double CutWidth = 0.3;        // mm
constexpr double FoldWidth = 0.25;
constexpr double DashOn = 2.0, DashOff = 1.2;
constexpr double LabelLargest = 4.5;    // mm, the height of a face label's font
constexpr double LabelSmallest = 1.6;
constexpr double NumberLargest = 2.8;
constexpr double TitleSize = 3.5;

struct Ink {
    double r = 0, g = 0, b = 0;
};

// Text set as pieces at their places, with bars: what both formats draw.
struct SetText {
    struct Piece {
        std::string text;
        double x = 0;
    };
    std::vector<Piece> pieces;
    std::vector<std::array<double, 3>> bars;   // x from, x to, y
    double baseline = 0;
    double size = 0;
    double width = 0, height = 0;
};

// Measures text with cairo's sans-serif, as the PDF draws it and near enough
// to what an SVG viewer sets with its sans-serif.
class Measure {
public:
    Measure()
    {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(surface_);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    ~Measure()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    double Advance(const std::string& text, double size)
    {
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        return extents.x_advance;
    }
    double DigitHeight(double size)
    {
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, "0", &extents);
        return -extents.y_bearing;
    }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The label "(hkl)" of a face set at size with its centre at (x, y).
SetText SetLabel(Measure& measure, const std::vector<LabelIndex>& indices, double size, double x, double y)
{
    SetText set;
    set.size = size;
    const double gap = Separated(indices) ? 0.25 * size : 0.0;
    const double digit = measure.DigitHeight(size);
    double pen = 0;
    set.pieces.push_back({"(", pen});
    pen += measure.Advance("(", size);
    for (std::size_t n = 0; n < indices.size(); ++n) {
        const double start = pen;
        set.pieces.push_back({indices[n].digits, pen});
        pen += measure.Advance(indices[n].digits, size);
        if (indices[n].overbar)
            set.bars.push_back({start + 0.08 * (pen - start), start + 0.92 * (pen - start), -digit - 0.12 * size});
        if (n + 1 < indices.size())
            pen += gap;
    }
    set.pieces.push_back({")", pen});
    pen += measure.Advance(")", size);
    set.width = pen;
    set.height = digit + 0.25 * size;
    // Centred: the box from the bars' top to the baseline.
    const double left = x - pen / 2;
    set.baseline = y + set.height / 2;
    for (auto& piece : set.pieces)
        piece.x += left;
    for (auto& bar : set.bars) {
        bar[0] += left;
        bar[1] += left;
        bar[2] += set.baseline;
    }
    return set;
}

SetText SetNumber(Measure& measure, int number, double size, double x, double y)
{
    SetText set;
    set.size = size;
    const std::string text = std::to_string(number);
    set.width = measure.Advance(text, size);
    set.height = measure.DigitHeight(size);
    set.baseline = y + set.height / 2;
    set.pieces.push_back({text, x - set.width / 2});
    return set;
}

// What a page is drawn on.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void StartPage(int page) = 0;
    virtual void EndPage() = 0;
    virtual void Open(const std::string& title) = 0;   // a group of elements
    virtual void Close() = 0;
    virtual void Fill(const std::vector<Point2>& polygon, const Ink& ink) = 0;
    virtual void Stroke(const std::vector<std::array<Point2, 2>>& lines, double width, bool dashed) = 0;
    virtual void Text(const SetText& text) = 0;
};

class CairoCanvas : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
    void StartPage(int) override
    {
        cairo_save(cr_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_scale(cr_, PointsPerMillimetre, PointsPerMillimetre);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    void EndPage() override
    {
        cairo_restore(cr_);
        cairo_show_page(cr_);
    }
    void Open(const std::string&) override {}
    void Close() override {}
    void Fill(const std::vector<Point2>& polygon, const Ink& ink) override
    {
        Trace(polygon);
        cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b);
        cairo_fill(cr_);
    }
    void Stroke(const std::vector<std::array<Point2, 2>>& lines, double width, bool dashed) override
    {
        cairo_new_path(cr_);
        for (const auto& [a, b] : lines) {
            cairo_move_to(cr_, a[0], a[1]);
            cairo_line_to(cr_, b[0], b[1]);
        }
        const double dashes[] = {DashOn, DashOff};
        cairo_set_dash(cr_, dashes, dashed ? 2 : 0, 0);
        cairo_set_line_width(cr_, width);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }
    void Text(const SetText& text) override
    {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_font_size(cr_, text.size);
        for (const auto& piece : text.pieces) {
            cairo_move_to(cr_, piece.x, text.baseline);
            cairo_show_text(cr_, piece.text.c_str());
        }
        cairo_new_path(cr_);
        for (const auto& bar : text.bars) {
            cairo_move_to(cr_, bar[0], bar[2]);
            cairo_line_to(cr_, bar[1], bar[2]);
        }
        cairo_set_line_width(cr_, 0.07 * text.size);
        cairo_stroke(cr_);
    }

private:
    void Trace(const std::vector<Point2>& polygon)
    {
        cairo_new_path(cr_);
        for (const Point2& p : polygon)
            cairo_line_to(cr_, p[0], p[1]);
        cairo_close_path(cr_);
    }
    cairo_t* cr_;
};

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Number(double value)
{
    std::string s = FixedNumber(value, 3);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Colour(const Ink& ink)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(ink.r * 255)),
                  static_cast<int>(std::lround(ink.g * 255)), static_cast<int>(std::lround(ink.b * 255)));
    return text;
}

// The pages one under another, each page's height apart; lengths in mm.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(double width, double height, int pages) : pageHeight_(height)
    {
        const double total = height * pages;
        svg_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
               Number(width) + "mm\" height=\"" + Number(total) + "mm\" viewBox=\"0 0 " + Number(width) + " " +
               Number(total) + "\">\n<rect width=\"" + Number(width) + "\" height=\"" + Number(total) +
               "\" fill=\"#ffffff\"/>\n";
    }
    void StartPage(int page) override
    {
        svg_ += "<g id=\"page-" + std::to_string(page + 1) + "\" transform=\"translate(0 " +
                Number(pageHeight_ * page) + ")\" font-family=\"sans-serif\" stroke-linejoin=\"round\">\n";
        if (page > 0)   // where one page ends and the next begins
            svg_ += "<line x1=\"0\" y1=\"0\" x2=\"100%\" y2=\"0\" stroke=\"#bbbbbb\" stroke-width=\"0.2\"/>\n";
    }
    void EndPage() override { svg_ += "</g>\n"; }
    void Open(const std::string& title) override { svg_ += "<g><title>" + Escaped(title) + "</title>\n"; }
    void Close() override { svg_ += "</g>\n"; }
    void Fill(const std::vector<Point2>& polygon, const Ink& ink) override
    {
        svg_ += "<polygon points=\"";
        for (std::size_t k = 0; k < polygon.size(); ++k)
            svg_ += (k ? " " : "") + Number(polygon[k][0]) + "," + Number(polygon[k][1]);
        svg_ += "\" fill=\"" + Colour(ink) + "\"/>\n";
    }
    void Stroke(const std::vector<std::array<Point2, 2>>& lines, double width, bool dashed) override
    {
        svg_ += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"" + Number(width) + "\"";
        if (dashed)
            svg_ += " stroke-dasharray=\"" + Number(DashOn) + " " + Number(DashOff) + "\"";
        svg_ += " d=\"";
        for (const auto& [a, b] : lines)
            svg_ += "M" + Number(a[0]) + " " + Number(a[1]) + "L" + Number(b[0]) + " " + Number(b[1]);
        svg_ += "\"/>\n";
    }
    void Text(const SetText& text) override
    {
        svg_ += "<text font-size=\"" + Number(text.size) + "\" y=\"" + Number(text.baseline) + "\">";
        for (const auto& piece : text.pieces)
            svg_ += "<tspan x=\"" + Number(piece.x) + "\">" + Escaped(piece.text) + "</tspan>";
        svg_ += "</text>\n";
        for (const auto& bar : text.bars)
            svg_ += "<line x1=\"" + Number(bar[0]) + "\" y1=\"" + Number(bar[2]) + "\" x2=\"" + Number(bar[1]) +
                    "\" y2=\"" + Number(bar[2]) + "\" stroke=\"#000000\" stroke-width=\"" + Number(0.07 * text.size) +
                    "\"/>\n";
    }
    std::string Finish() { return svg_ + "</svg>\n"; }

private:
    double pageHeight_;
    std::string svg_;
};

bool Inside(const std::vector<Point2>& polygon, double x, double y)
{
    int sign = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& p = polygon[k];
        const Point2& q = polygon[(k + 1) % polygon.size()];
        const double cross = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

Point2 Centroid(const std::vector<Point2>& polygon)
{
    double area = 0, x = 0, y = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& p = polygon[k];
        const Point2& q = polygon[(k + 1) % polygon.size()];
        const double cross = p[0] * q[1] - q[0] * p[1];
        area += cross;
        x += (p[0] + q[0]) * cross;
        y += (p[1] + q[1]) * cross;
    }
    return {x / (3 * area), y / (3 * area)};
}

// The face's label as large as fits inside it, down to the smallest size.
SetText FittedLabel(Measure& measure, const std::vector<LabelIndex>& indices, const std::vector<Point2>& face)
{
    const Point2 centre = Centroid(face);
    SetText set;
    for (double size = LabelLargest; size >= LabelSmallest; size *= 0.85) {
        set = SetLabel(measure, indices, size, centre[0], centre[1]);
        const double margin = 0.15 * size;
        const double left = centre[0] - set.width / 2 - margin, right = centre[0] + set.width / 2 + margin;
        const double top = centre[1] - set.height / 2 - margin, bottom = centre[1] + set.height / 2 + margin;
        if (Inside(face, left, top) && Inside(face, right, top) && Inside(face, left, bottom) && Inside(face, right, bottom))
            return set;
    }
    return set;
}

Ink FaceInk(int colour, bool plain)
{
    if (plain)
        return {1, 1, 1};
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(colour))];
    constexpr double Tint = 0.3;   // of the colour; the rest white, so lines and labels stand out
    return {1 - Tint + Tint * rgb.r / 255.0, 1 - Tint + Tint * rgb.g / 255.0, 1 - Tint + Tint * rgb.b / 255.0};
}

std::string TitleLine(const NetPictureOptions& options, const LaidOutNet& laid, int page)
{
    std::string line = options.name + ", largest width " + GeneralNumber(laid.modelSize) +
                       " mm: cut along solid lines, fold along dashed lines";
    if (laid.pages > 1)
        line += " (page " + std::to_string(page + 1) + " of " + std::to_string(laid.pages) + ")";
    return line;
}

void DrawNet(Canvas& canvas, const CrystalModel& model, const LaidOutNet& laid, const NetPictureOptions& options)
{
    Measure measure;
    const PaperNet& net = laid.net;
    const bool four = UsesFourIndices(model.cell);
    const auto pageOf = [&](int face) {
        return laid.pageOfPiece[static_cast<std::size_t>(net.faces[static_cast<std::size_t>(face)].piece)];
    };
    const auto labelOf = [&](int face) {
        const int number = net.faces[static_cast<std::size_t>(face)].face;
        return MillerLabel(model.faceList[static_cast<std::size_t>(number)], four);
    };
    for (int page = 0; page < laid.pages; ++page) {
        canvas.StartPage(page);
        SetText title;
        title.size = TitleSize;
        title.baseline = NetMargin + TitleSize;
        title.pieces.push_back({TitleLine(options, laid, page), NetMargin});
        canvas.Text(title);

        std::vector<std::array<Point2, 2>> folds, cuts;
        // A number inside the other copy of each cut edge, by face.
        std::multimap<int, const NetCut*> numbersOn;
        for (const NetCut& cut : net.cuts) {
            numbersOn.emplace(cut.otherFace, &cut);
            if (!cut.hasTab)   // the number on both copies of an edge without a tab
                numbersOn.emplace(cut.tabFace, &cut);
        }
        for (std::size_t f = 0; f < net.faces.size(); ++f) {
            const NetFace& face = net.faces[f];
            if (pageOf(static_cast<int>(f)) != page)
                continue;
            const std::vector<LabelIndex> label = labelOf(static_cast<int>(f));
            canvas.Open("(" + LabelText(label) + ")");
            canvas.Fill(face.at, FaceInk(face.colour, options.plain));
            canvas.Text(FittedLabel(measure, label, face.at));
            const Point2 centre = Centroid(face.at);
            for (auto [at, end] = numbersOn.equal_range(static_cast<int>(f)); at != end; ++at) {
                const NetCut& cut = *at->second;
                const auto [p, q] = cut.otherFace == static_cast<int>(f) ? EdgeOf(face, cut.to, cut.from)
                                                                           : EdgeOf(face, cut.from, cut.to);
                const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
                const double size = std::min(NumberLargest, 0.5 * length);
                const double mx = (p[0] + q[0]) / 2, my = (p[1] + q[1]) / 2;
                double nx = -(q[1] - p[1]) / length, ny = (q[0] - p[0]) / length;
                if (nx * (centre[0] - mx) + ny * (centre[1] - my) < 0) {
                    nx = -nx;
                    ny = -ny;
                }
                canvas.Text(SetNumber(measure, cut.number, size, mx + nx * size, my + ny * size));
                cuts.push_back({p, q});
            }
            canvas.Close();
        }
        for (const NetCut& cut : net.cuts) {
            if (pageOf(cut.tabFace) != page || !cut.hasTab)
                continue;
            canvas.Open("tab " + std::to_string(cut.number) + " of (" + LabelText(labelOf(cut.tabFace)) +
                        "), glued under (" + LabelText(labelOf(cut.otherFace)) + ")");
            const std::vector<Point2> outline(cut.tab.begin(), cut.tab.end());
            canvas.Fill(outline, {0.9, 0.9, 0.9});
            const double height = TabHeight(cut);
            const Point2 middle = {(cut.tab[0][0] + cut.tab[1][0] + cut.tab[2][0] + cut.tab[3][0]) / 4,
                                   (cut.tab[0][1] + cut.tab[1][1] + cut.tab[2][1] + cut.tab[3][1]) / 4};
            canvas.Text(SetNumber(measure, cut.number, std::min(NumberLargest, 0.7 * height), middle[0], middle[1]));
            canvas.Close();
            folds.push_back({cut.tab[0], cut.tab[1]});
            cuts.push_back({cut.tab[1], cut.tab[2]});
            cuts.push_back({cut.tab[2], cut.tab[3]});
            cuts.push_back({cut.tab[3], cut.tab[0]});
        }
        for (const NetFold& fold : net.folds)
            if (pageOf(fold.parent) == page)
                folds.push_back(EdgeOf(net.faces[static_cast<std::size_t>(fold.parent)], fold.from, fold.to));
        canvas.Open("fold lines");
        canvas.Stroke(folds, FoldWidth, true);
        canvas.Close();
        canvas.Open("cut lines");
        canvas.Stroke(cuts, CutWidth, false);
        canvas.Close();
        canvas.EndPage();
    }
}

} // namespace

std::string EncodeNetPicture(const CrystalModel& model, const LaidOutNet& net, const NetPictureOptions& options,
                             PictureFormat format)
{
    if (format == PictureFormat::Svg) {
        SvgCanvas canvas(net.paper.width, net.paper.height, net.pages);
        DrawNet(canvas, model, net, options);
        return canvas.Finish();
    }
    if (format != PictureFormat::Pdf)
        return {};
    return EncodeDrawing(PictureFormat::Pdf, net.paper.width * PointsPerMillimetre,
                         net.paper.height * PointsPerMillimetre, [&](cairo_t* cr) {
                             CairoCanvas canvas(cr);
                             DrawNet(canvas, model, net, options);
                         });
}

std::string WriteNetPicture(const CrystalModel& model, const LaidOutNet& net, const NetPictureOptions& options,
                            const std::string& path)
{
    PictureFormat format = PictureFormat::Png;
    if (!PictureFormatFor(path, format) || format == PictureFormat::Png)
        return path + ": the name must end in .pdf or .svg";
    const std::string bytes = EncodeNetPicture(model, net, options, format);
    if (bytes.empty())
        return path + ": the net could not be drawn";
    const std::string reason = WriteOutputFile(path, bytes);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
