// The crystal as the workbench's 3D view shows it: the publication picture
// (export/publication_picture.h) drawn with cairo into an image of the view's
// size, shaded by the screen's light in the faces' colours, with the polygons
// of the faces turned to the viewer as drawn, so that a click finds its face
// and the selection is outlined where the face lies.
//
//   ViewPictureRequest request;
//   request.size = {800, 600};
//   request.labels = true;
//   ViewPicture picture = DrawViewPicture(crystal, document.view(), request);
//   painter.drawImage(0, 0, picture.image);
//   int face = FaceAt(picture, click);             // 1-based, 0 for none
//   std::array<QPointF, 3> triad = TurnedAxes(crystal, document.view());
//
// The picture fits the crystal (and labels outside it) to the view's size;
// zoom multiplies that size and pan moves the picture's centre, in pixels.
// A grey picture is the same picture without colour (a crystal kept on
// screen while the rows leave it open). Labels are the picture's own:
// placed in their faces or outside with leaders, never naming another face.
#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QSize>

#include "api/crystal.h"
#include "export/publication_picture.h"
#include "view/view_choice.h"

namespace quanvex {

struct ViewPictureRequest {
    QSize size{640, 480};        // pixels
    double zoom = 1;             // 1: the crystal fits the view
    QPointF pan;                 // pixels the picture's centre is moved by
    bool labels = false;
    bool shaded = true;          // the faces' colours darkened away from the light
    bool grey = false;
};

struct SeenFace {
    int face = 0;                // 1-based face of the crystal
    QPolygonF polygon;           // as drawn, pixels
    double depth = 0;            // mean depth into the screen; the nearest face is drawn last
};

struct ViewPicture {
    QImage image;                          // of the requested size
    std::vector<SeenFace> faces;           // turned to the viewer, back to front
    std::vector<PictureLabel> labels;      // as drawn, pixels
    double scale = 0;                      // pixels per model unit
    QPointF origin;                        // where the model's (y, z) = (0, 0) lands
};

ViewPicture DrawViewPicture(const HeldCrystal& crystal, const ViewChoice& view, const ViewPictureRequest& request);

// The face drawn at a point of the picture (the nearest of those there), or 0.
int FaceAt(const ViewPicture& picture, QPointF point);

// The cell edges a, b, c as the view turns them, each a unit vector on the
// screen (x to the right, y downwards) with the depth left out.
std::array<QPointF, 3> TurnedAxes(const HeldCrystal& crystal, const ViewChoice& view);

// The turns that bring a model turned by `turns` further by `degreesAcross`
// about the screen's vertical and `degreesDown` about its horizontal axis,
// as at most three turns (about x, y and z), for a drag of the mouse.
std::vector<TurnStep> DragTurns(const std::vector<TurnStep>& turns, double degreesAcross, double degreesDown);

} // namespace quanvex
