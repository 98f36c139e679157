// What a stereogram of a crystal shows, worked out on the unit primitive
// before anything is drawn: the faces' poles, the zones of the crystal's
// edges, the symmetry elements of its class and a net.
//
//   StereogramRequest request;                      // stereographic, no zones, no net
//   request.zones = true;
//   request.rotations = &pointGroup.rotations;      // the class's, for its symmetry elements
//   Stereogram s = LayOutStereogram(model, StandardStereoFrame(), request);
//   for (const StereoPole& pole : s.poles) ...      // pole.at.x, pole.at.y on the unit primitive
//
// The model must be built (its corner lists give the edges). Poles are the
// faces' outward normals from their indices and the cell; a face given but
// not present keeps its pole, marked absent. A zone is the great circle of
// the directions at right angles to the edge two present faces meet in, its
// axis [uvw] the cross product of their indices; each zone once. Great
// circles and the net are sampled as polylines of the hemisphere facing the
// viewer. Symmetry elements are those of the class's rotations on the cell's
// fractional coordinates, taken to the model's frame
// (crystallography/symmetry_elements.h): rotation axes with their order (a
// rotoinversion axis -3, -4 or -6 where that is the axis's highest element),
// mirror planes, and the centre of symmetry.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/face_poles.h"
#include "crystallography/symmetry_operation.h"
#include "model/crystal_model.h"

namespace quanvex {

struct StereogramRequest {
    PoleProjection projection = PoleProjection::Stereographic;
    bool zones = false;
    bool forms = false;          // one label per form, {hkl}, on its first face
    double netStep = 0;          // degrees between the net's circles; 0 for no net
    const std::vector<IntMatrix3>* rotations = nullptr;   // the class's, or none
};

using StereoPoint = std::array<double, 2>;
using StereoCurve = std::vector<StereoPoint>;

struct StereoPole {
    int face = 0;                // 1-based
    int individual = 0;          // of a twin: 0 the crystal itself
    SpherePoint at;
    bool present = true;
    bool labelled = true;        // the label is drawn at this pole
};

struct StereoZone {
    std::array<int, 3> axis{};   // [uvw]
    StereoCurve circle;
    SpherePoint axisPole;        // where the axis meets the sphere, facing the viewer
};

struct StereoAxis {
    SpherePoint at;              // each end facing the viewer; both ends when on the primitive
    int order = 2;               // 2, 3, 4, 6
    bool rotoinversion = false;  // -3, -4, -6
    double radialAngle = 0;      // radians, the direction from the centre, to turn the mark
};

struct Stereogram {
    std::vector<StereoPole> poles;
    std::vector<StereoZone> zones;
    std::vector<StereoAxis> axes;
    std::vector<StereoCurve> mirrors;
    bool centre = false;
    std::vector<StereoCurve> net;
};

// The frame in which the model is seen: StandardStereoFrame for c at the
// centre and b to the right, or the frame of a turned copy (TurnedFrame).
Stereogram LayOutStereogram(const CrystalModel& model, const StereoFrame& frame, const StereogramRequest& request);

// Adds the poles of a twin's individuals after the first: the present faces'
// normals turned by each individual's turn (solid/twin_solid.h; matrices of
// the crystal's frame, c along +z), marked with the individual.
void AddTwinPoles(Stereogram& stereogram, const CrystalModel& model, const StereoFrame& frame,
                  PoleProjection projection, const std::vector<std::array<std::array<double, 3>, 3>>& turns);

// The frame, in the model's frame as built, in which a turned copy of it is
// seen on the screen: worked out from the faces' planes before and after.
// Nothing when the planes span no three directions.
std::optional<StereoFrame> TurnedFrame(const CrystalModel& built, const CrystalModel& turned);

// The upper half of the great circle at right angles to the direction.
StereoCurve GreatCircle(const StereoFrame& frame, const Vec3& normal, PoleProjection projection);

} // namespace quanvex
