// Where a face's pole lies: on the sphere, on a stereogram, and in the
// goniometer's angles.
//
//   StereoFrame frame = StandardStereoFrame();            // c at the centre, b to the right
//   SpherePoint p = ProjectPole(frame, FaceNormal(model, 3), PoleProjection::Stereographic);
//   // p.x, p.y on the unit primitive; p.upper for the hemisphere facing the viewer
//   GoniometerAngles g = AnglesOfFace(model, 3);         // phi, rho in degrees
//
// The model's frame has c along z and b in the y-z plane. The standard
// stereogram looks down c: the pole of (001) at the centre, b to the right,
// a towards the viewer's lower edge. A pole of the lower hemisphere is drawn
// where the same direction mirrored into the upper one would be (an open
// circle on stereograms). rho is the angle of the normal from the c axis,
// phi its azimuth measured clockwise, seen from above, from the pole of
// (010): (010) has phi 0 and rho 90, (100) of a right-angled cell phi 90.
#pragma once

#include <array>

#include "model/crystal_model.h"
#include "model/geometry.h"

namespace quanvex {

enum class PoleProjection { Stereographic, EqualArea };

// Three unit vectors of the model's frame: to the right of the picture, up,
// and towards the viewer.
struct StereoFrame {
    Vec3 right{0, 1, 0};
    Vec3 up{-1, 0, 0};
    Vec3 toward{0, 0, 1};
};

StereoFrame StandardStereoFrame();
// The frame of the viewer's screen, which shows a model from the side of -x,
// y to the right and z down the rows: a turned model's sphere as the viewer sees it.
StereoFrame ScreenStereoFrame();

struct SpherePoint {
    double x = 0, y = 0;   // on the unit primitive, x to the right, y up
    bool upper = true;     // on the hemisphere facing the viewer (or on the primitive)
    bool onPrimitive = false;
};

// direction need not be a unit vector; (0, 0, 0) gives the centre.
SpherePoint ProjectPole(const StereoFrame& frame, const Vec3& direction, PoleProjection projection);

// The outward unit normal of face f (1-based) from its indices and the cell,
// in double, in the model's frame as built (not as turned).
Vec3 FaceNormal(const CrystalModel& model, int face);

struct GoniometerAngles {
    double phi = 0;   // degrees, 0 to 360
    double rho = 0;   // degrees, 0 to 180
};
GoniometerAngles AnglesOfFace(const CrystalModel& model, int face);

// The cell's edges a, b, c (rows) in double from the model's cell, in the
// frame the poles are given in: the cell's own (c along z, b in the y-z
// plane), which is the model's as built turned half a turn about y.
Mat33 PoleCellEdges(const Cell& cell);

// A lattice direction [uvw] in that frame: LatticeDirection(PoleCellEdges(model.cell), uvw).
Vec3 LatticeDirection(const CrystalModel& model, const std::array<double, 3>& uvw);

} // namespace quanvex
