/*
 * Shows the document's crystal, or a twin when one is set, and turns mouse input into view
 * changes. Drawing has two stages: draw renders into a kept image, and paintEvent only copies that
 * image and lays the selection, axes and texts over it. Turns and standard views are written to
 * the document, whose viewChanged signal leads back to redraw. Zoom, pan, labels and shading are
 * kept in the widget, so their setters call redraw themselves.
 */
#include "workbench/crystal_view.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quanvex {
namespace {

// A drag of 60 pixels to the right turns the crystal by 30 degrees.
constexpr double DegreesPerPixel = 0.5;
// A press and release closer than this is a click, not a drag.
constexpr double ClickReach = 4;
constexpr double ZoomPerNotch = 1.15;
constexpr double LeastZoom = 0.05, MostZoom = 50;
constexpr float DefaultPerspective = 3.0f;   // the viewer's own factor
const QColor OpenSign(170, 20, 20);
// Labels are placed with every redraw of a crystal of up to this many faces
// present (a few milliseconds); up to MostLabelledFaces they follow once the
// crystal has stood still for LabelDelay (their placement takes a tenth of a
// second at 100 faces, a second at 200); beyond, they are left out.
constexpr int QuickLabelFaces = 40;
constexpr int MostLabelledFaces = 150;
constexpr int LabelDelay_ms = 250;

} // namespace

CrystalView::CrystalView(WorkbenchDocument& document, QWidget* parent) : QWidget(parent), document_(document)
{
    setMinimumSize(200, 160);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget: a white
    // fill under a twin, otherwise an image of the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&document_, &WorkbenchDocument::crystalChanged, this, &CrystalView::redraw);
    connect(&document_, &WorkbenchDocument::viewChanged, this, &CrystalView::redraw);
    // The selection is only an overlay of paintEvent, so a repaint is enough and the picture need
    // not be rendered again.
    connect(&document_, &WorkbenchDocument::selectionChanged, this, [this] { update(); });
    labelTimer_.setSingleShot(true);
    labelTimer_.setInterval(LabelDelay_ms);
    connect(&labelTimer_, &QTimer::timeout, this, [this] { draw(true); });
}

// Renders at once, with labels only if they are quick to place. With labels on, 30 faces get them
// immediately, 100 faces are drawn bare and then again with labels after the delay, and 200 faces
// stay bare.
void CrystalView::redraw()
{
    // Stopping the pending timer makes each change start the delay afresh, so a drag in progress
    // is not held up by slow label placement.
    labelTimer_.stop();
    const int present = document_.hasCrystal() ? document_.crystal().PresentFaces() : 0;
    const bool quick = present <= QuickLabelFaces;
    draw(labels_ && quick);
    if (labels_ && !quick && present <= MostLabelledFaces)
        labelTimer_.start();
}

// An empty twin brings the crystal back. The redraw is needed then, because picture_ is not
// refreshed while a twin is shown. A twin that is set must hold both its solid and its model,
// since draw dereferences them.
void CrystalView::setTwin(const std::optional<HeldTwin>& twin)
{
    twin_ = twin;
    redraw();
}

void CrystalView::draw(bool labels)
{
    if (twin_) {
        // The twin picture at the view's size, in the faces' colours.
        twinImage_ = QImage();
        // Without a twin view, or in a widget of 16 pixels or less either way, the image stays
        // empty and paintEvent shows plain white. Zoom, pan and shading do not enter the twin
        // picture.
        const std::optional<TwinView> seen = TwinViewFor(document_.view(), *twin_->crystal.model, ViewSettings{});
        if (seen && width() > 16 && height() > 16) {
            TwinView view = *seen;
            view.labels = labels;
            PictureOptions options;
            // The smaller side decides: a widget of 800 by 600 asks for a size of 552.
            options.size = 0.92 * std::min(width(), height());
            const std::string png =
                EncodeTwinPicture(*twin_->solid, *twin_->crystal.model, view, options, PictureFormat::Png);
            twinImage_.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
        }
        update();
        return;
    }
    ViewPictureRequest request;
    request.size = size();
    request.zoom = zoom_;
    request.pan = pan_;
    request.labels = labels;
    request.shaded = shaded_;
    request.grey = document_.isOpen();
    picture_ = DrawViewPicture(document_.crystal(), document_.view(), request);
    update();
}

// Sets the three standard-view fields together so that no earlier choice lingers, and drops the
// turns made by dragging. Other settings, such as perspective, are kept.
void CrystalView::showStandard(std::optional<std::array<double, 3>> along, std::optional<std::array<double, 3>> front,
                               bool clinographic)
{
    ViewChoice view = document_.view();
    view.along = along;
    view.front = front;
    view.clinographic = clinographic;
    view.turns.clear();
    document_.setView(view);
}

void CrystalView::showStartUp() { showStandard(std::nullopt, std::nullopt, false); }

void CrystalView::showAlong(const std::array<double, 3>& uvw) { showStandard(uvw, std::nullopt, false); }

void CrystalView::showFront(const std::array<double, 3>& hkl) { showStandard(std::nullopt, hkl, false); }

void CrystalView::showClinographic() { showStandard(std::nullopt, std::nullopt, true); }

void CrystalView::setPerspective(bool on)
{
    ViewChoice view = document_.view();
    if (on)
        view.perspective = DefaultPerspective;
    else
        view.perspective.reset();
    document_.setView(view);
}

void CrystalView::setLabels(bool on)
{
    labels_ = on;
    redraw();
}

void CrystalView::setShaded(bool on)
{
    shaded_ = on;
    redraw();
}

// Affects only size and position; the turns live in the document and stay.
void CrystalView::resetZoom()
{
    zoom_ = 1;
    pan_ = {};
    redraw();
}

void CrystalView::setNote(const QString& note)
{
    note_ = note;
    update();
}

void CrystalView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (twin_) {
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QRectF(twinImage_.rect()).translated((width() - twinImage_.width()) / 2.0,
                                                               (height() - twinImage_.height()) / 2.0),
                          twinImage_);
    } else {
        painter.drawImage(0, 0, picture_.image);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The polygons are already in widget pixels because the picture is drawn at (0, 0). Under a
    // twin they still belong to the last single crystal, hence the test of twin_.
    for (const SeenFace& face : picture_.faces)
        if (!twin_ && face.face == document_.selectedFace()) {
            painter.setPen(QPen(QColor(255, 140, 0), 3));
            painter.setBrush(QColor(255, 140, 0, 50));
            painter.drawPolygon(face.polygon);
        }
    if (document_.hasCrystal())
        paintTriad(painter);
    if (document_.isOpen()) {
        painter.setPen(OpenSign);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap,
                         tr("Open: %1 — the last closed crystal is shown in grey")
                             .arg(QString::fromStdString(document_.openProblem())));
    }
    if (!note_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignBottom | Qt::AlignRight | Qt::TextWordWrap, note_);
    }
}

// The axes arrive without their depth, so an edge pointing at the viewer shrinks to a point and
// its name lands on the centre.
void CrystalView::paintTriad(QPainter& painter) const
{
    const std::array<QPointF, 3> axes = TurnedAxes(document_.crystal(), document_.view());
    const double length = 28;
    const QPointF centre(length + 14, height() - length - 14);
    const QColor colours[3] = {QColor(200, 30, 30), QColor(30, 140, 30), QColor(30, 60, 200)};
    const char* names[3] = {"a", "b", "c"};
    for (std::size_t i = 0; i < 3; ++i) {
        const QPointF end = centre + axes[i] * length;
        painter.setPen(QPen(colours[i], 2));
        painter.drawLine(centre, end);
        painter.drawText(QRectF(end.x() - 8, end.y() - 8, 16, 16), Qt::AlignCenter, names[i]);
    }
}

void CrystalView::resizeEvent(QResizeEvent*) { redraw(); }

// Keeps the state at the press, from which mouseMoveEvent works out the whole drag.
void CrystalView::mousePressEvent(QMouseEvent* event)
{
    dragButton_ = event->button();
    dragStart_ = event->position();
    turnsAtStart_ = document_.view().turns;
    panAtStart_ = pan_;
    dragged_ = false;
}

void CrystalView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::NoButton)
        return;
    const QPointF moved = event->position() - dragStart_;
    // Once the drag has begun this test is skipped, so moving back near the start still follows
    // the mouse and does not become a click.
    if (!dragged_ && std::hypot(moved.x(), moved.y()) < ClickReach)
        return;
    dragged_ = true;
    if (dragButton_ == Qt::LeftButton) {
        ViewChoice view = document_.view();
        // Uses the turns at the press and the total distance, not the last step, so rounding does
        // not build up and returning to the start restores the orientation.
        view.turns = DragTurns(turnsAtStart_, moved.x() * DegreesPerPixel, moved.y() * DegreesPerPixel);
        document_.setView(view);
    } else if (dragButton_ == Qt::RightButton) {
        pan_ = panAtStart_ + moved;
        redraw();
    }
}

void CrystalView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::LeftButton && !dragged_)
        document_.selectFace(faceAt(event->position()));
    dragButton_ = Qt::NoButton;
}

void CrystalView::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 units for one notch of an ordinary wheel; finer devices give fractions, which
    // the power below handles. Two notches up give 1.15 * 1.15 = 1.3225, and two down undo them
    // unless a limit was reached.
    const double notches = event->angleDelta().y() / 120.0;
    zoom_ = std::clamp(zoom_ * std::pow(ZoomPerNotch, notches), LeastZoom, MostZoom);
    redraw();
}

} // namespace quanvex
