#include "export/publication_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <utility>

#include "export/cairo_document.h"
#include "export/cairo_paint.h"
#include "export/label_ink.h"
#include "export/label_placement.h"
#include "export/solid.h"
#include "model/miller_label.h"
#include "model/text_stream.h"
#include "platform/graphics.h"
#include "platform/output_file.h"
#include "view/screen_renderer.h"
#include "view/view.h"

namespace quanvex {

namespace {

// Model units in the images, picture units once laid out; x to the right, y downwards.
using Flat = FlatPoint;

struct ImageFace {
    int face = 0;
    std::vector<int> corners;   // vertex numbers, counter-clockwise from outside
    bool facing = false;        // turned to the viewer
    double depth = 0;           // mean distance into the screen
};

// One image of the crystal projected onto the picture plane.
struct ProjectedImage {
    std::array<Flat, MaxVertices + 1> points{};
    std::vector<ImageFace> faces;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
};

// A label's extent, for a font size of 1: the box it is drawn in is its ink
// with the padding around it.
struct LabelMetrics {
    LabelInk ink;
    double padding = 0;
    double Width() const { return ink.advance + 2 * padding; }
    double Height() const { return ink.bottom - ink.top + 2 * padding; }
};

struct LaidLabel {
    std::size_t image = 0;
    int face = 0;
    LabelMetrics metrics;
    FlatPolygon seen;              // the face as drawn, picture units
    LabelPlacement placement;      // picture units
    double fontSize = 0;           // picture units
};

struct Layout {
    double scale = 1;                  // picture units per model unit
    std::array<Flat, 2> origin{};      // where model point (0, 0) of each image lands
    double margin = 0;                 // model units
    double width = 1, height = 1;      // whole pixels for a PNG
    std::vector<FlatPolygon> outlines; // of the crystal in each image, picture units
    std::vector<LaidLabel> labels;     // those left out too
    double labelSize = 0;              // picture units: the font size of a label at full size
};

// Fractions of the picture's longest side and of the crystal's extent.
constexpr double MarginOfExtent = 0.06;
constexpr double StereoGapOfExtent = 0.15;
constexpr double ScaleBarSpaceOfExtent = 0.12;
constexpr double LineWidthOfSize = 1.0 / 800.0;
constexpr double LabelSizeOfSize = 1.0 / 50.0;
// Labels are sized by the crystal, so that labels put outside it do not
// shrink the others: a fiftieth of a picture of the crystal alone.
constexpr double LabelSizeOfExtent = (1.0 + 2.0 * MarginOfExtent) * LabelSizeOfSize;
// Fractions of a label's font size: the least size a label in a narrow face
// keeps, still read with ease; the room around its digits; the room it keeps
// from its face's edges (more than half the widest edge line); the room
// between a label outside and the crystal or another label.
constexpr double MinimumLabelScale = 0.7;
constexpr double LabelPaddingOfSize = 0.08;
constexpr double LabelInsetOfSize = 0.12;
constexpr double LabelGapOfSize = 0.35;
constexpr double LeaderWidthOfLine = 0.6;
// Of the shaded mode: the shade runs from the side away from the light to the side facing it.
constexpr double ShadeSaturation = 0.55;
constexpr double ShadeDarkest = 0.45;
constexpr double ShadeRange = 0.5;

ProjectedImage Project(const CrystalModel& model, const ViewSettings& view)
{
    ProjectedImage image;
    const double eye = EyeDistance(view);
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    std::array<bool, MaxVertices + 1> inFront{};
    for (int v = 1; v <= vertexCount; ++v) {
        const Vertex& p = model.vertexTable[static_cast<std::size_t>(v)];
        double factor = 1.0;
        if (view.perspectiveOn) {
            const double depth = eye + p.x;
            inFront[static_cast<std::size_t>(v)] = depth > 0.0;
            factor = depth > 0.0 ? eye / depth : 0.0;
        } else {
            inFront[static_cast<std::size_t>(v)] = true;
        }
        image.points[static_cast<std::size_t>(v)] = {p.y * factor, p.z * factor};
    }
    const int faceCount = std::clamp<int>(model.faceCount, 0, MaxFaces);
    for (int f = 1; f <= faceCount; ++f) {
        ImageFace face;
        face.face = f;
        face.corners = OutwardCorners(model, f);
        if (face.corners.empty())
            continue;
        double area = 0, depth = 0;
        bool usable = true;
        for (std::size_t k = 0; k < face.corners.size(); ++k) {
            const auto v = static_cast<std::size_t>(face.corners[k]);
            const Flat& a = image.points[v];
            const Flat& b = image.points[static_cast<std::size_t>(face.corners[(k + 1) % face.corners.size()])];
            area += a.x * b.y - b.x * a.y;
            depth += model.vertexTable[v].x;
            usable = usable && inFront[v];
        }
        if (!usable)
            continue;
        // Seen from the viewer (y to the right, z down), a face turned to the
        // viewer runs clockwise: its signed area is negative.
        face.facing = area < 0.0;
        face.depth = depth / static_cast<double>(face.corners.size());
        for (int v : face.corners) {
            const Flat& p = image.points[static_cast<std::size_t>(v)];
            if (image.empty) {
                image.minX = image.maxX = p.x;
                image.minY = image.maxY = p.y;
                image.empty = false;
            }
            image.minX = std::min(image.minX, p.x);
            image.maxX = std::max(image.maxX, p.x);
            image.minY = std::min(image.minY, p.y);
            image.maxY = std::max(image.maxY, p.y);
        }
        image.faces.push_back(std::move(face));
    }
    // Back to front: the face furthest into the screen first.
    std::stable_sort(image.faces.begin(), image.faces.end(),
                     [](const ImageFace& a, const ImageFace& b) { return a.depth > b.depth; });
    return image;
}

// The images of the picture: one, or the left and the right eye's of a pair.
std::vector<ProjectedImage> ProjectImages(const CrystalModel& model, const ViewSettings& view)
{
    std::vector<ProjectedImage> images;
    images.push_back(Project(model, view));
    if (view.stereoOn) {
        // The right eye sees the model turned as the screen's right image does.
        auto turned = std::make_unique<CrystalModel>(model);
        RotateModel(*turned, AxisZ, TurnPositive, view.stereoAngle);
        images.push_back(Project(*turned, view));
    }
    return images;
}

LabelMetrics MeasureLabel(cairo_t* cr, std::vector<LabelIndex> label)
{
    return {MeasureLabelInk(cr, std::move(label)), LabelPaddingOfSize};
}

FlatPolygon FacePolygon(const ProjectedImage& image, const ImageFace& face, const Flat& offset)
{
    FlatPolygon polygon;
    for (int v : face.corners) {
        const Flat& p = image.points[static_cast<std::size_t>(v)];
        polygon.push_back({p.x + offset.x, p.y + offset.y});
    }
    return polygon;
}

// The labels of the faces turned to the viewer, measured, in model units
// with each image at its offset.
std::vector<LaidLabel> LabelRequests(const CrystalModel& model, const std::vector<ProjectedImage>& images,
                                     const std::vector<Flat>& offsets)
{
    std::vector<LaidLabel> labels;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    UseUnhintedFont(cr);
    const bool fourIndices = UsesFourIndices(model.cell);
    for (std::size_t i = 0; i < images.size(); ++i)
        for (const ImageFace& face : images[i].faces) {
            if (!face.facing)
                continue;
            LaidLabel laid;
            laid.image = i;
            laid.face = face.face;
            laid.metrics = MeasureLabel(cr, MillerLabel(model.faceList[static_cast<std::size_t>(face.face)], fourIndices));
            laid.seen = FacePolygon(images[i], face, offsets[i]);
            labels.push_back(std::move(laid));
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return labels;
}

Layout MakeLayout(const CrystalModel& model, const ViewSettings& view, const std::vector<ProjectedImage>& images,
                  const PictureOptions& options, PictureFormat format)
{
    double width = 0, height = 0;
    for (const ProjectedImage& image : images) {
        width += image.empty ? 0.0 : image.maxX - image.minX;
        height = std::max(height, image.empty ? 0.0 : image.maxY - image.minY);
    }
    double extent = std::max(width, height);
    if (!(extent > 0.0) || !std::isfinite(extent))
        extent = 1.0;
    const double gap = images.size() > 1 ? StereoGapOfExtent * extent : 0.0;
    width += gap;

    // The images side by side from (0, 0), in model units, and their outlines.
    std::vector<Flat> offsets;
    std::vector<FlatPolygon> outlines;
    double left = 0;
    for (const ProjectedImage& image : images) {
        const double imageHeight = image.empty ? 0.0 : image.maxY - image.minY;
        const Flat offset{left - image.minX, (height - imageHeight) / 2.0 - image.minY};
        offsets.push_back(offset);
        FlatPolygon corners;
        for (const ImageFace& face : image.faces)
            for (const Flat& p : FacePolygon(image, face, offset))
                corners.push_back(p);
        outlines.push_back(ConvexHull(std::move(corners)));
        left += (image.empty ? 0.0 : image.maxX - image.minX) + gap;
    }

    // The labels, and the room those outside the crystal take.
    Flat low{0, 0}, high{width, height};
    std::vector<LaidLabel> labels;
    const double labelSize = LabelSizeOfExtent * extent;
    if (view.labelAll) {
        labels = LabelRequests(model, images, offsets);
        std::vector<LabelRequest> requests;
        for (const LaidLabel& laid : labels)
            requests.push_back({laid.seen, laid.metrics.Width() * labelSize, laid.metrics.Height() * labelSize});
        const LabelRules rules{.minimumScale = MinimumLabelScale,
                               .inset = LabelInsetOfSize * labelSize,
                               .gap = LabelGapOfSize * labelSize,
                               .reach = 0};
        const std::vector<LabelPlacement> placements = PlaceLabels(requests, outlines, rules);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i].placement = placements[i];
            for (const Flat& p : LabelBox(requests[i], placements[i])) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
        }
    }

    Layout layout;
    layout.margin = MarginOfExtent * extent;
    const double bar = options.scaleBar ? ScaleBarSpaceOfExtent * extent : 0.0;
    const double totalWidth = std::max(high.x - low.x, 1.0e-9 * extent) + 2 * layout.margin;
    const double totalHeight = std::max(high.y - low.y, 1.0e-9 * extent) + 2 * layout.margin + bar;
    layout.scale = PictureSize(options, format) / std::max(totalWidth, totalHeight);
    layout.width = totalWidth * layout.scale;
    layout.height = totalHeight * layout.scale;
    // Points of a vector picture need not be whole; pixels must.
    if (format == PictureFormat::Png) {
        layout.width = std::max(1.0, std::round(layout.width));
        layout.height = std::max(1.0, std::round(layout.height));
    }
    const auto toPicture = [&](const Flat& p) {
        return Flat{(p.x - low.x + layout.margin) * layout.scale, (p.y - low.y + layout.margin) * layout.scale};
    };
    for (std::size_t i = 0; i < images.size() && i < layout.origin.size(); ++i)
        layout.origin[i] = toPicture(offsets[i]);
    for (FlatPolygon& outline : outlines) {
        for (Flat& p : outline)
            p = toPicture(p);
        layout.outlines.push_back(std::move(outline));
    }
    layout.labelSize = labelSize * layout.scale;
    for (LaidLabel& laid : labels) {
        for (Flat& p : laid.seen)
            p = toPicture(p);
        for (Flat* p : {&laid.placement.centre, &laid.placement.leaderFrom, &laid.placement.leaderTo})
            *p = toPicture(*p);
        laid.fontSize = layout.labelSize * laid.placement.scale;
    }
    layout.labels = std::move(labels);
    return layout;
}

Colour FromPalette(int colour)
{
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(colour))];
    return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
}

struct Palette {
    Colour paper;   // the visible mode's faces
    Colour edge;    // lines and labels outside faces
};

Palette PaletteFor(PictureBackground background)
{
    if (background == PictureBackground::Black)
        return {{0, 0, 0}, {0.9, 0.9, 0.9}};
    return {{1, 1, 1}, {0.1, 0.1, 0.1}};
}

Colour FaceFill(const CrystalModel& model, const ViewSettings& view, const Palette& palette,
                const PictureOptions& options, int face)
{
    switch (view.renderMode) {
    case RenderMode::UserColours:
        return FromPalette(model.faceColour[static_cast<std::size_t>(face)]);
    case RenderMode::Shading: {
        const FacePlane& plane = model.planeList[static_cast<std::size_t>(face)];
        const double cosine = LightCosine(plane.nx, plane.ny, plane.nz, ScreenLight);
        return FromHsv(options.shadeHue, ShadeSaturation, ShadeDarkest + ShadeRange * (cosine + 1.0) / 2.0);
    }
    default:
        return palette.paper;
    }
}

void TracePolygon(cairo_t* cr, const ProjectedImage& image, const Flat& origin, double scale, const std::vector<int>& corners)
{
    cairo_new_path(cr);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Flat& p = image.points[static_cast<std::size_t>(corners[k])];
        const double x = origin.x + p.x * scale, y = origin.y + p.y * scale;
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// The line from a point inside the face to a label outside the crystal: a
// thin line on a halo of the paper, seen over faces of any colour, and a dot
// where it starts.
void DrawLeader(cairo_t* cr, const LabelPlacement& placement, double lineWidth, const Palette& palette)
{
    const double width = LeaderWidthOfLine * lineWidth;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& [colour, stroke] : {std::pair{palette.paper, 3.0 * width}, std::pair{palette.edge, width}}) {
        SetColour(cr, colour);
        cairo_set_line_width(cr, stroke);
        cairo_new_path(cr);
        cairo_move_to(cr, placement.leaderFrom.x, placement.leaderFrom.y);
        cairo_line_to(cr, placement.leaderTo.x, placement.leaderTo.y);
        cairo_stroke(cr);
        cairo_arc(cr, placement.leaderFrom.x, placement.leaderFrom.y, stroke, 0.0, 2.0 * std::numbers::pi);
        cairo_fill(cr);
    }
}

void DrawEdges(cairo_t* cr, const ProjectedImage& image, const Flat& origin, double scale, double lineWidth,
               const Colour& colour)
{
    // Each edge once, solid when a face turned to the viewer has it.
    std::map<std::pair<int, int>, bool> edges;
    for (const ImageFace& face : image.faces)
        for (std::size_t k = 0; k < face.corners.size(); ++k) {
            const int a = face.corners[k], b = face.corners[(k + 1) % face.corners.size()];
            bool& front = edges[{std::min(a, b), std::max(a, b)}];
            front = front || face.facing;
        }
    SetColour(cr, colour);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const bool front : {false, true}) {
        const double dashes[2] = {4.0 * lineWidth, 3.0 * lineWidth};
        cairo_set_dash(cr, dashes, front ? 0 : 2, 0.0);
        for (const auto& [ends, isFront] : edges) {
            if (isFront != front)
                continue;
            const Flat& a = image.points[static_cast<std::size_t>(ends.first)];
            const Flat& b = image.points[static_cast<std::size_t>(ends.second)];
            cairo_move_to(cr, origin.x + a.x * scale, origin.y + a.y * scale);
            cairo_line_to(cr, origin.x + b.x * scale, origin.y + b.y * scale);
            cairo_stroke(cr);
        }
    }
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

void DrawImage(cairo_t* cr, const CrystalModel& model, const ViewSettings& view, const PictureOptions& options,
               const ProjectedImage& image, const Flat& origin, const Layout& layout)
{
    const Palette palette = PaletteFor(options.background);
    const double size = std::max(layout.width, layout.height);
    const double lineWidth = size * LineWidthOfSize;
    const bool filled = view.renderMode != RenderMode::Transparent;
    if (filled) {
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const ImageFace& face : image.faces) {
            if (!face.facing)
                continue;
            TracePolygon(cr, image, origin, layout.scale, face.corners);
            SetColour(cr, FaceFill(model, view, palette, options, face.face));
            cairo_fill_preserve(cr);
            SetColour(cr, palette.edge);
            cairo_stroke(cr);
        }
    } else {
        DrawEdges(cr, image, origin, layout.scale, lineWidth, palette.edge);
    }
}

void DrawLabels(cairo_t* cr, const CrystalModel& model, const ViewSettings& view, const PictureOptions& options,
                const Layout& layout)
{
    const Palette palette = PaletteFor(options.background);
    const double lineWidth = std::max(layout.width, layout.height) * LineWidthOfSize;
    const bool filled = view.renderMode != RenderMode::Transparent;
    UseUnhintedFont(cr);
    for (const LaidLabel& laid : layout.labels) {
        switch (laid.placement.place) {
        case LabelPlace::InFace: {
            // Dark on a light face, white on a dark one.
            const Colour fill = filled ? FaceFill(model, view, palette, options, laid.face) : palette.paper;
            SetColour(cr, Luminance(fill) >= 0.5 ? Colour{0.05, 0.05, 0.05} : Colour{1, 1, 1});
            break;
        }
        case LabelPlace::Outside:
            DrawLeader(cr, laid.placement, lineWidth, palette);
            SetColour(cr, palette.edge);
            break;
        case LabelPlace::LeftOut:
            continue;
        }
        DrawLabelInk(cr, laid.metrics.ink, laid.placement.centre.x, laid.placement.centre.y, laid.fontSize);
    }
}

// 1, 2 or 5 times a power of ten, at most value.
double RoundLength(double value)
{
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= value)
            return step * power;
    return power;
}

std::string LengthText(double length)
{
    return GeneralNumber(length) + (length == 1.0 ? " unit" : " units");
}

void DrawScaleBar(cairo_t* cr, const Layout& layout, const Palette& palette)
{
    // The vertices are magnified: a length of the description is
    // ModelMagnification model units. The bar takes about a third of the width.
    const double pictureWidth = layout.width / layout.scale / ModelMagnification;
    if (!(pictureWidth > 0.0) || !std::isfinite(pictureWidth))
        return;
    const double length = RoundLength(pictureWidth / 3.0);
    const double barLength = length * ModelMagnification * layout.scale;
    const double size = std::max(layout.width, layout.height);
    const double x = layout.margin * layout.scale;
    const double y = layout.height - layout.margin * layout.scale;
    SetColour(cr, palette.edge);
    cairo_set_line_width(cr, 2.0 * size * LineWidthOfSize);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + barLength, y);
    cairo_stroke(cr);
    const double tick = 0.5 * size * LabelSizeOfSize;
    for (const double end : {x, x + barLength}) {
        cairo_move_to(cr, end, y - tick);
        cairo_line_to(cr, end, y + tick);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size * LabelSizeOfSize);
    cairo_move_to(cr, x + barLength + tick * 2.0, y + tick * 0.7);
    cairo_show_text(cr, LengthText(length).c_str());
}


} // namespace

PictureLayout LayOutPicture(const CrystalModel& model, const ViewSettings& view, const PictureOptions& options,
                            PictureFormat format)
{
    const Layout layout = MakeLayout(model, view, ProjectImages(model, view), options, format);
    PictureLayout laidOut;
    laidOut.width = layout.width;
    laidOut.height = layout.height;
    laidOut.labelSize = layout.labelSize;
    laidOut.outlines = layout.outlines;
    const bool fourIndices = UsesFourIndices(model.cell);
    for (const LaidLabel& laid : layout.labels) {
        if (laid.placement.place == LabelPlace::LeftOut) {
            ++laidOut.labelsLeftOut;
            continue;
        }
        PictureLabel label;
        label.face = laid.face;
        label.text = LabelText(MillerLabel(model.faceList[static_cast<std::size_t>(laid.face)], fourIndices));
        label.place = laid.placement.place;
        label.fontSize = laid.fontSize;
        label.box = LabelBox({laid.seen, laid.metrics.Width() * layout.labelSize, laid.metrics.Height() * layout.labelSize},
                             laid.placement);
        label.seen = laid.seen;
        label.leaderFrom = laid.placement.leaderFrom;
        label.leaderTo = laid.placement.leaderTo;
        laidOut.labels.push_back(std::move(label));
    }
    return laidOut;
}

void DrawPublicationPicture(cairo_t* cr, const CrystalModel& model, const ViewSettings& view,
                            const PictureOptions& options, PictureFormat format)
{
    const std::vector<ProjectedImage> images = ProjectImages(model, view);
    const Layout layout = MakeLayout(model, view, images, options, format);
    const Palette palette = PaletteFor(options.background);
    cairo_save(cr);
    if (options.background != PictureBackground::None) {
        SetColour(cr, palette.paper);
        cairo_paint(cr);
    }
    // The left eye's image (the model as it stands) on the left.
    DrawImage(cr, model, view, options, images[0], layout.origin[0], layout);
    if (images.size() > 1)
        DrawImage(cr, model, view, options, images[1], layout.origin[1], layout);
    DrawLabels(cr, model, view, options, layout);
    if (options.scaleBar)
        DrawScaleBar(cr, layout, palette);
    cairo_restore(cr);
}

std::string EncodePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                     const PictureOptions& options, PictureFormat format)
{
    const PictureLayout extent = LayOutPicture(model, view, options, format);
    return EncodeDrawing(format, extent.width, extent.height,
                         [&](cairo_t* cr) { DrawPublicationPicture(cr, model, view, options, format); });
}

std::string WritePublicationPicture(const CrystalModel& model, const ViewSettings& view,
                                    const PictureOptions& options, const std::string& path)
{
    PictureFormat format = PictureFormat::Png;
    if (!PictureFormatFor(path, format))
        return path + ": the name must end in .svg, .pdf or .png";
    const std::string bytes = EncodePublicationPicture(model, view, options, format);
    if (bytes.empty())
        return path + ": the picture could not be drawn";
    const std::string reason = WriteOutputFile(path, bytes);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
