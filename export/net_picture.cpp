#include "export/net_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "export/cairo_document.h"
#include "export/cairo_paint.h"
#include "export/net_words.h"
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
constexpr double LeaderWidth = 0.12;

struct Ink {
    double r = 0, g = 0, b = 0;
};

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
        UseUnhintedFont(cr_);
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

Ink FaceInk(int colour, bool plain)
{
    if (plain)
        return {1, 1, 1};
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(colour))];
    constexpr double Tint = 0.3;   // of the colour; the rest white, so lines and labels stand out
    return {1 - Tint + Tint * rgb.r / 255.0, 1 - Tint + Tint * rgb.g / 255.0, 1 - Tint + Tint * rgb.b / 255.0};
}

void DrawNet(Canvas& canvas, const CrystalModel& model, const LaidOutNet& laid, const NetPictureOptions& options)
{
    const PaperNet& net = laid.net;
    const NetWords words = ArrangeNetWords(model, laid, options.name);
    const bool four = UsesFourIndices(model.cell);
    const auto pageOf = [&](int face) {
        return laid.pageOfPiece[static_cast<std::size_t>(net.faces[static_cast<std::size_t>(face)].piece)];
    };
    const auto labelOf = [&](int face) {
        const int number = net.faces[static_cast<std::size_t>(face)].face;
        return LabelText(MillerLabel(model.faceList[static_cast<std::size_t>(number)], four));
    };
    // A word, with its leader line when it stands beside its place.
    const auto write = [&](const NetWord& word) {
        if (word.leader)
            canvas.Stroke({{Point2{word.leaderFrom[0], word.leaderFrom[1]}, Point2{word.leaderTo[0], word.leaderTo[1]}}},
                          LeaderWidth, false);
        canvas.Text(word.set);
    };
    for (int page = 0; page < laid.pages; ++page) {
        canvas.StartPage(page);
        for (const NetWord& word : words.words)
            if (word.page == page && word.kind == NetWordKind::Title)
                write(word);

        std::vector<std::array<Point2, 2>> folds, cuts;
        for (std::size_t f = 0; f < net.faces.size(); ++f) {
            const NetFace& face = net.faces[f];
            if (pageOf(static_cast<int>(f)) != page)
                continue;
            canvas.Open("(" + labelOf(static_cast<int>(f)) + ")");
            canvas.Fill(face.at, FaceInk(face.colour, options.plain));
            for (const NetWord& word : words.words)
                if (word.face == static_cast<int>(f) && !word.onTab && word.kind != NetWordKind::Legend)
                    write(word);
            canvas.Close();
        }
        for (std::size_t c = 0; c < net.cuts.size(); ++c) {
            const NetCut& cut = net.cuts[c];
            if (pageOf(cut.otherFace) == page)
                cuts.push_back(EdgeOf(net.faces[static_cast<std::size_t>(cut.otherFace)], cut.to, cut.from));
            if (pageOf(cut.tabFace) != page)
                continue;
            if (!cut.hasTab) {
                cuts.push_back({cut.tab[0], cut.tab[1]});
                continue;
            }
            canvas.Open("tab " + std::to_string(cut.number) + " of (" + labelOf(cut.tabFace) + "), glued under (" +
                        labelOf(cut.otherFace) + ")");
            canvas.Fill({cut.tab.begin(), cut.tab.end()}, {0.9, 0.9, 0.9});
            for (const NetWord& word : words.words)
                if (word.onTab && word.cut == static_cast<int>(c))
                    write(word);
            canvas.Close();
            folds.push_back({cut.tab[0], cut.tab[1]});
            cuts.push_back({cut.tab[1], cut.tab[2]});
            cuts.push_back({cut.tab[2], cut.tab[3]});
            cuts.push_back({cut.tab[3], cut.tab[0]});
        }
        for (const NetFold& fold : net.folds)
            if (pageOf(fold.parent) == page)
                folds.push_back(EdgeOf(net.faces[static_cast<std::size_t>(fold.parent)], fold.from, fold.to));
        if (std::any_of(words.words.begin(), words.words.end(),
                        [&](const NetWord& word) { return word.page == page && word.kind == NetWordKind::Legend; })) {
            canvas.Open("legend");
            for (const NetWord& word : words.words)
                if (word.page == page && word.kind == NetWordKind::Legend)
                    write(word);
            canvas.Close();
        }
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
