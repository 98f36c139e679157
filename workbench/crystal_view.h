// The workbench's 3D view of the document's crystal: the picture of
// workbench/crystal_picture.h, redrawn when the crystal, the view or the
// widget's size changes. Drag with the left button to turn, the wheel to
// zoom, drag with the right button to move; a click selects the face under
// it (document.selectFace). Labels of a crystal of many faces follow a
// moment after it stops changing (their placement is slow), and a crystal
// of more than 150 faces present is shown without them. The selected face is outlined, a small triad
// shows the cell edges a, b, c, and a crystal kept while the rows leave it
// open is grey under a line naming the open direction. A note (the window
// names a twin shown in the other panes with it) stands at the bottom.
//
//   CrystalView view(document);
//   view.showAlong({0, 0, 1});          // and showFront, showClinographic, showStartUp
//   view.setPerspective(true);
//   int face = view.faceAt(point);      // what a click there selects
//
// Standard views and the projection are the document's ViewChoice (so that
// pictures and panes follow them); zoom and pan belong to the widget.
#pragma once

#include <array>
#include <optional>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "api/twin.h"
#include "workbench/crystal_picture.h"
#include "workbench/workbench_document.h"

namespace quanvex {

class CrystalView : public QWidget {
    Q_OBJECT
public:
    explicit CrystalView(WorkbenchDocument& document, QWidget* parent = nullptr);

    void showStartUp();
    void showAlong(const std::array<double, 3>& uvw);
    void showFront(const std::array<double, 3>& hkl);
    void showClinographic();
    void setPerspective(bool on);
    void setLabels(bool on);
    void setShaded(bool on);
    void resetZoom();
    // One line at the bottom of the view; "" for none.
    void setNote(const QString& note);
    // A twin of the crystal, drawn instead of it as the twin picture draws it
    // (export/twin_picture.h), turned by the same view; nothing for the crystal.
    // A click on a twin selects no face: its stereogram's poles do.
    void setTwin(const std::optional<HeldTwin>& twin);
    bool showsTwin() const { return twin_.has_value(); }
    const QString& note() const { return note_; }

    int faceAt(QPointF point) const { return FaceAt(picture_, point); }
    const ViewPicture& picture() const { return picture_; }
    double zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }

    QSize sizeHint() const override { return {720, 560}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Draws at once, with the labels when they are quick to place, and sets
    // off the labels of a larger crystal for when it stands still.
    void redraw();
    void draw(bool labels);
    // A standard view from the start-up orientation: the turns are dropped.
    void showStandard(std::optional<std::array<double, 3>> along, std::optional<std::array<double, 3>> front,
                      bool clinographic);
    void paintTriad(class QPainter& painter) const;

    WorkbenchDocument& document_;
    ViewPicture picture_;
    bool labels_ = true;
    bool shaded_ = true;
    double zoom_ = 1;
    QPointF pan_;
    // A drag in progress: where it started, the turns then and the pan then.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF dragStart_;
    std::vector<TurnStep> turnsAtStart_;
    QPointF panAtStart_;
    bool dragged_ = false;
    QTimer labelTimer_;
    QString note_;
    std::optional<HeldTwin> twin_;
    QImage twinImage_;
};

} // namespace quanvex
