/*
 * Shows the poles of a crystal or twin as an image and finds the pole under the mouse. Setters
 * that change the content run LayOut, which works out the poles anew and drops the image; the next
 * paint has Render draw it at the current size. PictureSquare and PolePosition hold the geometry
 * that the ring, clicks and tooltips share, and it must match the encoded picture. pressed_ points
 * into the pole list, so it has to be cleared whenever that list is replaced.
 */
#include "workbench/panes/stereogram_pane.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "export/stereogram_picture.h"
#include "workbench/panes/face_label.h"

namespace quanvex {
namespace {

// Where the stereogram picture puts the unit primitive: its centre at the
// middle of the square, its radius this share of the side.
constexpr double PrimitiveShare = 0.40;
// A pole's mark in the picture, its radius this share of the side (the open
// circle of a lower pole, the larger of the two).
constexpr double PoleMarkShare = 0.01;

// The net's steps the stereogram output takes; others draw no net.
double NetStepDrawn(double step) { return step >= 1 && step <= 90 ? step : 0; }

} // namespace

StereogramPane::StereogramPane(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize StereogramPane::sizeHint() const { return {360, 360}; }
QSize StereogramPane::minimumSizeHint() const { return {160, 160}; }

void StereogramPane::setCrystal(const HeldCrystal& crystal)
{
    crystal_ = crystal;
    // LayOut and Model() prefer the twin, so one left here would be drawn instead of the new
    // crystal.
    twin_.reset();
    LayOut();
}

void StereogramPane::setTwin(const std::optional<HeldTwin>& twin)
{
    twin_ = twin;
    // Keeping the twin's crystal means that a later std::nullopt shows the crystal the twin was
    // made of.
    if (twin)
        crystal_ = twin->crystal;
    LayOut();
}

void StereogramPane::setView(const ViewChoice& view)
{
    view_ = view;
    LayOut();
}

void StereogramPane::setOptions(const StereogramOptions& options)
{
    options_ = options;
    LayOut();
}

void StereogramPane::setSelectedFace(int face, int individual)
{
    selectedFace_ = face;
    selectedIndividual_ = individual;
    // The ring is painted over the stored image, so a repaint is enough.
    update();
}

const CrystalModel* StereogramPane::Model() const
{
    if (twin_)
        return twin_->crystal.model.get();
    return crystal_ ? crystal_->model.get() : nullptr;
}

void StereogramPane::LayOut()
{
    // The step is limited in a copy, so options() still returns what was set: a step of 120 is
    // laid out as 0, no net.
    StereogramOptions drawn = options_;
    drawn.netStep = NetStepDrawn(options_.netStep);
    if (twin_)
        stereogram_ = HeldTwinStereogram(*twin_, view_, drawn);
    else if (crystal_)
        stereogram_ = HeldStereogram(*crystal_, view_, drawn);
    else
        stereogram_.reset();
    // A missing crystal is no problem to report: the text is set only when a model exists but gave
    // no stereogram.
    unturnable_ = Model() != nullptr && !stereogram_
                      ? tr("The faces span no three directions, so the view cannot turn the sphere.")
                      : QString();
    picture_ = QImage();
    pressed_ = nullptr;
    update();
}

QRectF StereogramPane::PictureSquare() const
{
    const double ratio = devicePixelRatioF();
    // The side is cut to whole device pixels, then turned back into pane units: a shorter side of
    // 301 at ratio 1.5 is 451.5, cut to 451, about 300.67 units. Render gets 451 back by rounding.
    const double side = std::floor(std::min(width(), height()) * ratio) / ratio;
    return {std::floor((width() - side) / 2), std::floor((height() - side) / 2), side, side};
}

QPointF StereogramPane::PolePosition(const StereoPole& pole) const
{
    // The pane's y grows downwards and the pole's upwards, hence the minus. In a square of side
    // 300, a pole at (0, 1) lies 150 right of and 30 below the corner.
    const QRectF square = PictureSquare();
    return {square.left() + square.width() * (0.5 + PrimitiveShare * pole.at.x),
            square.top() + square.height() * (0.5 - PrimitiveShare * pole.at.y)};
}

// The result points into stereogram_ and is valid only until the next LayOut.
const StereoPole* StereogramPane::PoleNear(QPointF point) const
{
    if (!stereogram_)
        return nullptr;
    // A lower pole's open circle lies under an upper pole's dot on the same
    // spot: the dot is taken unless the circle is clearly nearer.
    constexpr double LowerHandicap = 1.0;
    const StereoPole* nearest = nullptr;
    double best = 0;
    for (const StereoPole& pole : stereogram_->poles) {
        const QPointF at = PolePosition(pole);
        const double distance = std::hypot(at.x() - point.x(), at.y() - point.y());
        if (distance > PoleReach)
            continue;
        // Reach is tested on the plain distance above, and the handicap only ranks. An upper pole
        // at 2.5 beats a lower one at 2 (rank 3), but loses to a lower one at 1 (rank 2).
        const double rank = distance + (pole.at.upper ? 0.0 : LowerHandicap);
        if (nearest == nullptr || rank < best) {
            nearest = &pole;
            best = rank;
        }
    }
    return nearest;
}

void StereogramPane::Render()
{
    const CrystalModel* model = Model();
    const QRectF square = PictureSquare();
    const double ratio = devicePixelRatioF();
    const int side = static_cast<int>(std::lround(square.width() * ratio));
    if (model == nullptr || !stereogram_ || side < 8)
        return;
    PictureOptions options;
    options.size = side;
    options.background = PictureBackground::White;
    const std::string bytes = EncodeStereogramPicture(*model, *stereogram_, options, options_.forms, PictureFormat::Png);
    picture_ = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
    // With the ratio set, drawImage maps the image's pixels one to one onto device pixels instead
    // of enlarging it.
    picture_.setDevicePixelRatio(ratio);
}

void StereogramPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!unturnable_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, unturnable_);
        return;
    }
    if (picture_.isNull())
        Render();
    // Still null without a crystal, in a pane under 8 device pixels or when decoding fails; the
    // white ground is then all that shows.
    if (picture_.isNull())
        return;
    const QRectF square = PictureSquare();
    painter.drawImage(square.topLeft(), picture_);
    if (selectedFace_ <= 0 || !stereogram_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
    painter.setBrush(Qt::NoBrush);
    // The ring clears the pole's mark by 4 pixels: at side 300 the mark's radius is 3 and the
    // ring's 7.
    const double ring = square.width() * PoleMarkShare + 4.0;
    for (const StereoPole& pole : stereogram_->poles)
        if (pole.face == selectedFace_ && (selectedIndividual_ < 0 || pole.individual == selectedIndividual_))
            painter.drawEllipse(PolePosition(pole), ring, ring);
}

void StereogramPane::resizeEvent(QResizeEvent*)
{
    // Image and pole positions depend on the size, but the layout does not, so only the image and
    // a started click are dropped.
    picture_ = QImage();
    pressed_ = nullptr;
}

void StereogramPane::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton ? PoleNear(event->position()) : nullptr;
}

void StereogramPane::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only if press and release find the same pole, so dragging away cancels it.
    // pressed_ is cleared on every release.
    const StereoPole* pressed = std::exchange(pressed_, nullptr);
    if (event->button() != Qt::LeftButton || pressed == nullptr || PoleNear(event->position()) != pressed)
        return;
    emit faceClicked(pressed->face, pressed->individual);
}

bool StereogramPane::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const StereoPole* pole = PoleNear(help->pos());
    // Away from the poles, a tooltip left from an earlier one is taken down.
    if (pole == nullptr || Model() == nullptr) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), FaceLabel(*Model(), pole->face, pole->individual), this);
    return true;
}

} // namespace quanvex
