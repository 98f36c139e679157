#include "workbench/crystal_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <cairo.h>

#include "api/outputs.h"
#include "export/solid.h"
#include "view/screen_renderer.h"
#include "view/view.h"

namespace quanvex {
namespace {

// A picture as large as this is laid out first; its layout scales with the size asked for.
constexpr double TrialSize = 1000;
// The shade of a face turned away from the light: its colour at this fraction.
constexpr double DarkestShade = 0.6;

// The model turned as the view turns it, magnified as every picture is.
struct TurnedModel {
    std::unique_ptr<CrystalModel> model;
    ViewSettings view;
};

TurnedModel Turned(const HeldCrystal& crystal, const ViewChoice& choice)
{
    TurnedModel turned{std::make_unique<CrystalModel>(*crystal.model), {}};
    ViewSettings startUp = DefaultViewerStartUp().view;
    startUp.vertexTableScaled = crystal.magnified;
    ViewChoice colours = choice;
    if (!colours.mode)
        colours.mode = RenderMode::UserColours;
    // One image: the pair of a stereo view is for the pictures written.
    colours.stereo = false;
    turned.view = ApplyViewChoice(*turned.model, startUp, colours);
    return turned;
}

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
    void Add(double x, double y)
    {
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// The faces turned to the viewer in model units (y to the right, z down),
// projected as the picture projects them, back to front.
std::vector<SeenFace> ProjectFaces(const CrystalModel& model, const ViewSettings& view, Box& box)
{
    const double eye = EyeDistance(view);
    std::vector<SeenFace> faces;
    for (int f = 1; f <= model.faceCount; ++f) {
        const std::vector<int> corners = OutwardCorners(model, f);
        if (corners.empty())
            continue;
        SeenFace seen;
        seen.face = f;
        bool usable = true;
        for (int v : corners) {
            const Vertex& p = model.vertexTable[static_cast<std::size_t>(v)];
            double factor = 1;
            if (view.perspectiveOn) {
                const double depth = eye + p.x;
                usable = usable && depth > 0;
                factor = depth > 0 ? eye / depth : 0;
            }
            seen.polygon << QPointF(p.y * factor, p.z * factor);
            seen.depth += p.x;
        }
        if (!usable)
            continue;
        for (const QPointF& p : seen.polygon)
            box.Add(p.x(), p.y());
        double area = 0;
        for (qsizetype k = 0; k < seen.polygon.size(); ++k) {
            const QPointF& a = seen.polygon[k];
            const QPointF& b = seen.polygon[(k + 1) % seen.polygon.size()];
            area += a.x() * b.y() - b.x() * a.y();
        }
        seen.depth /= static_cast<double>(corners.size());
        // Turned to the viewer: clockwise as seen, a negative signed area.
        if (area < 0)
            faces.push_back(std::move(seen));
    }
    std::stable_sort(faces.begin(), faces.end(), [](const SeenFace& a, const SeenFace& b) { return a.depth > b.depth; });
    return faces;
}

// Darkens each face by how far it is turned from the light, leaving the
// labels in faces as drawn.
void Shade(QImage& image, const CrystalModel& model, const std::vector<SeenFace>& faces,
           const std::vector<PictureLabel>& labels)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath boxes;
    for (const PictureLabel& label : labels) {
        QPolygonF box;
        for (const FlatPoint& p : label.box)
            box << QPointF(p.x, p.y);
        boxes.addPolygon(box);
        boxes.closeSubpath();
    }
    QPainterPath everything;
    everything.addRect(QRectF(image.rect()));
    painter.setClipPath(everything.subtracted(boxes));
    painter.setPen(Qt::NoPen);
    for (const SeenFace& face : faces) {
        const FacePlane& plane = model.planeList[static_cast<std::size_t>(face.face)];
        const double cosine = LightCosine(plane.nx, plane.ny, plane.nz, ScreenLight);
        const double darkness = (1.0 - DarkestShade) * (1.0 - cosine) / 2.0;
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255.0 * darkness))));
        painter.drawPolygon(face.polygon);
    }
}

// A turn as RotateModel makes it, applied to a matrix of column vectors.
using Matrix = std::array<std::array<double, 3>, 3>;

Matrix TurnMatrix(int axis, double angle_deg)
{
    const double a = angle_deg * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    switch (axis) {
    case AxisX:
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case AxisY:
        return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    case AxisZ:
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    default:
        return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    }
}

Matrix Times(const Matrix& a, const Matrix& b)
{
    Matrix product{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                product[i][j] += a[i][k] * b[k][j];
    return product;
}

} // namespace

ViewPicture DrawViewPicture(const HeldCrystal& crystal, const ViewChoice& view, const ViewPictureRequest& request)
{
    ViewPicture picture;
    const int width = std::max(1, request.size.width()), height = std::max(1, request.size.height());
    picture.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::white);
    if (crystal.model == nullptr)
        return picture;
    TurnedModel turned = Turned(crystal, view);
    turned.view.labelAll = request.labels;
    PictureOptions options;
    options.size = TrialSize;
    const PictureLayout trial = LayOutPicture(*turned.model, turned.view, options, PictureFormat::Png);
    const double fit = std::min(width / trial.width, height / trial.height) * std::max(request.zoom, 1e-3);
    options.size = std::max(1.0, TrialSize * fit);
    const PictureLayout layout = LayOutPicture(*turned.model, turned.view, options, PictureFormat::Png);
    const QPointF corner((width - layout.width) / 2.0 + request.pan.x(), (height - layout.height) / 2.0 + request.pan.y());

    cairo_surface_t* surface = cairo_image_surface_create_for_data(picture.image.bits(), CAIRO_FORMAT_ARGB32, width,
                                                                   height, static_cast<int>(picture.image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, corner.x(), corner.y());
    DrawPublicationPicture(cr, *turned.model, turned.view, options, PictureFormat::Png);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    // The faces in model units, brought onto the outline the picture drew.
    Box box;
    picture.faces = ProjectFaces(*turned.model, turned.view, box);
    if (!box.empty && !layout.outlines.empty() && !layout.outlines[0].empty()) {
        Box outline;
        for (const FlatPoint& p : layout.outlines[0])
            outline.Add(p.x, p.y);
        const double across = box.maxX - box.minX, down = box.maxY - box.minY;
        picture.scale = across >= down ? (outline.maxX - outline.minX) / std::max(across, 1e-300)
                                       : (outline.maxY - outline.minY) / std::max(down, 1e-300);
        picture.origin = corner + QPointF(outline.minX - box.minX * picture.scale, outline.minY - box.minY * picture.scale);
        for (SeenFace& face : picture.faces)
            for (QPointF& p : face.polygon)
                p = picture.origin + p * picture.scale;
    }
    for (PictureLabel label : layout.labels) {
        for (FlatPolygon* polygon : {&label.box, &label.seen})
            for (FlatPoint& p : *polygon)
                p = {p.x + corner.x(), p.y + corner.y()};
        for (FlatPoint* p : {&label.leaderFrom, &label.leaderTo})
            *p = {p->x + corner.x(), p->y + corner.y()};
        picture.labels.push_back(std::move(label));
    }
    const bool filled = turned.view.renderMode != RenderMode::Transparent;
    if (request.shaded && filled)
        Shade(picture.image, *turned.model, picture.faces, picture.labels);
    if (request.grey)
        picture.image = picture.image.convertToFormat(QImage::Format_Grayscale8)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

int FaceAt(const ViewPicture& picture, QPointF point)
{
    // Back to front: the last face holding the point is the one seen there.
    for (auto face = picture.faces.rbegin(); face != picture.faces.rend(); ++face)
        if (face->polygon.containsPoint(point, Qt::OddEvenFill))
            return face->face;
    return 0;
}

std::array<QPointF, 3> TurnedAxes(const HeldCrystal& crystal, const ViewChoice& view)
{
    std::array<QPointF, 3> axes{};
    if (crystal.model == nullptr)
        return axes;
    // Three corners at the ends of the cell edges, turned as the crystal is.
    CrystalModel probe;
    probe.cell = crystal.model->cell;
    probe.cellAxes = crystal.model->cellAxes;
    probe.reciprocalAxes = crystal.model->reciprocalAxes;
    probe.vertexCount = 3;
    for (std::size_t i = 0; i < 3; ++i)
        probe.vertexTable[i + 1] = {crystal.model->cellAxes[i][0], crystal.model->cellAxes[i][1],
                                    crystal.model->cellAxes[i][2]};
    ViewSettings startUp = DefaultViewerStartUp().view;
    startUp.vertexTableScaled = true;
    ApplyViewChoice(probe, startUp, view);
    for (std::size_t i = 0; i < 3; ++i) {
        const Vertex& v = probe.vertexTable[i + 1];
        const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
        if (length > 0)
            axes[i] = QPointF(v.y / length, v.z / length);
    }
    return axes;
}

std::vector<TurnStep> DragTurns(const std::vector<TurnStep>& turns, double degreesAcross, double degreesDown)
{
    Matrix m = TurnMatrix(AxisNone, 0);
    for (const TurnStep& step : turns)
        m = Times(TurnMatrix(step.axis, step.angle_deg), m);
    // Across the screen turns about its vertical (z, down), down it about its horizontal (y).
    m = Times(TurnMatrix(AxisZ, -degreesAcross), m);
    m = Times(TurnMatrix(AxisY, -degreesDown), m);
    // m = Z(c) Y(b) X(a) with RotateModel's matrices: its Y turn is the usual one by -b.
    const double toDegrees = 180.0 / std::numbers::pi;
    double a = 0, b = std::asin(std::clamp(m[2][0], -1.0, 1.0)), c = 0;
    if (std::abs(m[2][0]) < 1 - 1e-12) {
        a = std::atan2(m[2][1], m[2][2]);
        c = std::atan2(m[1][0], m[0][0]);
    } else {
        c = std::atan2(-m[0][1], m[1][1]);
    }
    std::vector<TurnStep> steps;
    for (const auto& [axis, angle] : {std::pair{AxisX, a}, std::pair{AxisY, b}, std::pair{AxisZ, c}})
        if (std::abs(angle * toDegrees) > 1e-6)
            steps.push_back({axis, static_cast<float>(angle * toDegrees)});
    return steps;
}

} // namespace quanvex
