// The stereogram of the crystal's face poles as a pane of the workbench: the
// picture `quanvex build --stereogram` draws (poles, the Wulff or Schmidt net,
// zones, the symmetry elements of the class, a twin's law), seen as the view
// turns the crystal, and a click on a pole names its face.
//
//   StereogramPane pane;
//   pane.setCrystal(held);                  // a HeldCrystal (api/crystal.h)
//   pane.setTwin(made.twin);                // every individual's poles; std::nullopt: the crystal alone
//   pane.setView(choice);                   // turning the crystal turns the sphere
//   pane.setOptions({.zones = true, .netStep = 10, .projection = PoleProjection::EqualArea});
//   connect(&pane, &StereogramPane::faceClicked, [](int face, int individual) { select(face); });
//   pane.setSelectedFace(3);                // ringed, on every individual; 0: none
//
// Contract. The picture is the stereogram output's own drawing, a PNG of the
// pane's side (the shorter of its width and height, in device pixels) made in
// memory and centred in the pane; the primitive's radius is 0.4 of the side.
// Poles of the lower hemisphere are open circles, as the stereogram draws
// them. A left click within PoleReach pixels of a pole's mark emits
// faceClicked with the face's 1-based number in the description and the
// individual (0 for the crystal itself, 1... for a twin's others); of poles
// within reach the nearest is taken, one facing the viewer before a lower
// one on the same spot. A pole's tooltip is its label (face_label.h). The
// layout is worked out when a setter changes it, the picture when the pane
// is next painted. A crystal whose faces span no three directions cannot be
// turned: the pane says so and shows no poles. setCrystal forgets the twin,
// which was made of the crystal before; setTwin shows the twin's own crystal.
#pragma once

#include <optional>

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "api/crystal.h"
#include "api/outputs.h"
#include "api/twin.h"
#include "view/view_choice.h"

namespace quanvex {

class StereogramPane : public QWidget {
    Q_OBJECT

public:
    // How far from a pole's centre, in the pane's pixels, a click still finds it.
    static constexpr double PoleReach = 7.0;

    explicit StereogramPane(QWidget* parent = nullptr);

    void setCrystal(const HeldCrystal& crystal);
    void setTwin(const std::optional<HeldTwin>& twin);
    void setView(const ViewChoice& view);
    void setOptions(const StereogramOptions& options);
    // individual -1: the face's pole on every individual.
    void setSelectedFace(int face, int individual = -1);

    const StereogramOptions& options() const { return options_; }
    int selectedFace() const { return selectedFace_; }
    // What is drawn; none before a crystal is set or when it cannot be turned.
    const std::optional<Stereogram>& stereogram() const { return stereogram_; }
    // Where a pole is drawn, in the pane's coordinates.
    QPointF PolePosition(const StereoPole& pole) const;
    // The pole a click at the point takes, if any.
    const StereoPole* PoleNear(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void faceClicked(int face, int individual);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The square the picture fills, in the pane's coordinates.
    QRectF PictureSquare() const;
    const CrystalModel* Model() const;
    void LayOut();
    void Render();

    std::optional<HeldCrystal> crystal_;
    std::optional<HeldTwin> twin_;
    ViewChoice view_;
    StereogramOptions options_;
    std::optional<Stereogram> stereogram_;
    QImage picture_;            // of the current layout and size; null when it must be drawn again
    QString unturnable_;        // why nothing is shown, or ""
    int selectedFace_ = 0;
    int selectedIndividual_ = -1;
    const StereoPole* pressed_ = nullptr;
};

} // namespace quanvex
