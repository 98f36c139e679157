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
//
// A twin (request.twin) adds the poles of its individuals after the first,
// each present face's normal turned by the individual's turn. Its symmetry
// elements are those of the class's operations that every individual shares
// (SharedOperations, crystallography/symmetry_elements.h), not the class's;
// its twin elements (the planes and axes of the law) are laid out on their
// own. A pole of an individual after the first that lies within
// CoincidentPoles of a pole of an earlier individual is not labelled: the
// earlier one's label stands for both. With forms, each individual's form is
// labelled once, on its first face whose pole is not such a pole.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/face_poles.h"
#include "crystallography/symmetry_operation.h"
#include "model/crystal_model.h"

namespace quanvex {

// A twin law's plane or axis, as given.
struct StereoTwinElement {
    bool plane = true;                 // a twin plane; else a twin axis
    Vec3 direction{};                  // the plane's normal or the axis, in the poles' frame
    std::array<double, 3> indices{};   // (hkl) of the plane, [uvw] of the axis
    double angle = 180;                // the axis's turn, degrees
};

struct StereoTwin {
    std::vector<Mat33> turns;          // of each individual (solid/twin_solid.h), the first the identity
    std::vector<StereoTwinElement> elements;
};

// Poles of two individuals closer than this are one pole for the labels:
// their marks, about 2.3 degrees across at the centre, overlap by more than half.
constexpr double CoincidentPoles = 1.0;   // degrees

struct StereogramRequest {
    PoleProjection projection = PoleProjection::Stereographic;
    bool zones = false;
    bool forms = false;          // one label per form, {hkl}, on its first face
    double netStep = 0;          // degrees between the net's circles; 0 for no net
    const std::vector<IntMatrix3>* rotations = nullptr;   // the class's, or none
    const StereoTwin* twin = nullptr;                     // a twin's individuals and law, or none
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

struct StereoTwinMark {
    StereoTwinElement element;
    StereoCurve trace;                 // a twin plane's great circle
    std::vector<SpherePoint> ends;     // a twin axis's end facing the viewer; both when on the primitive
};

struct Stereogram {
    std::vector<StereoPole> poles;
    std::vector<StereoZone> zones;
    std::vector<StereoAxis> axes;
    std::vector<StereoCurve> mirrors;
    bool centre = false;
    std::vector<StereoCurve> net;
    std::vector<StereoTwinMark> twinElements;   // each plane or axis of the law once
};

// The frame in which the model is seen: StandardStereoFrame for c at the
// centre and b to the right, or the frame of a turned copy (TurnedFrame).
Stereogram LayOutStereogram(const CrystalModel& model, const StereoFrame& frame, const StereogramRequest& request);

// The class's rotations, which act on fractional coordinates, as operations
// in the poles' frame: E R E^-1, the cell's edges the columns of E.
std::vector<Mat33> ClassOperations(const CrystalModel& model, const std::vector<IntMatrix3>& rotations);

// The frame, in the model's frame as built, in which a turned copy of it is
// seen on the screen: worked out from the faces' planes before and after.
// Nothing when the planes span no three directions.
std::optional<StereoFrame> TurnedFrame(const CrystalModel& built, const CrystalModel& turned);

// The upper half of the great circle at right angles to the direction.
StereoCurve GreatCircle(const StereoFrame& frame, const Vec3& normal, PoleProjection projection);

} // namespace quanvex
