// The numbers of a built crystal: volume, surface area, sphericity, widths
// along the cell edges, the area of every face and form, every edge with its
// length and interfacial angle, and where each face and form vanishes.
//
//   BuildCrystalAt(model, "SHAPE/QUARTZ.IND");                  // or ReadShapeFileAt
//   MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
//   if (!measured.ok()) tell(measured.problem);   // "the faces do not close the crystal towards [0 0 1]"
//   use(measured.measures.volume);
//
// Figures are computed in double precision from the description's numbers
// (ExactPlanes), not from the 32-bit vertex table: each corner is the point
// that best fits the planes of the faces whose corner lists hold it, which for
// a well-formed crystal is their exact meeting point. The corner lists say
// which faces meet where, so the counts agree with what the build shows;
// where they leave it open (a segment of them on more than two faces), each
// face is cut from its plane by the others' half-spaces instead; a
// shape file is measured as the crystal of its description lines, whatever
// turn and magnification its planes and vertices were written with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/face_forms.h"
#include "analysis/face_poles.h"
#include "model/crystal_model.h"

namespace quanvex {

struct FaceMeasures {
    std::array<double, 3> hkl{};
    double distance = 0;
    int colour = 0;
    bool present = false;
    int corners = 0;                    // as the corner list counts them
    // A face on the plane of an earlier face (a plane given twice, or two
    // planes within the construction's tolerance of each other) is present as
    // the construction shows it, with that face's area, and counts once in the
    // surface, the volume and its form.
    int samePlaneAs = 0;                // that earlier face (1-based), or 0
    double area = 0;
    SpherePoint pole;                   // on the standard stereogram (analysis/face_poles.h)
    GoniometerAngles angles;            // phi and rho
    // The largest central distance at which the face still touches the crystal
    // the other faces enclose; nothing when that crystal is unbounded its way.
    std::optional<double> vanishesAt;
};

struct FormMeasures {
    int firstFace = 0;                  // 1-based; its indices name the form
    int faces = 0;
    int present = 0;
    double area = 0;
    double areaFraction = 0;            // of the whole surface
    // The same with all faces of the form at one central distance: the largest
    // at which any of them still touches the crystal the other faces enclose.
    std::optional<double> vanishesAt;
};

struct EdgeMeasures {
    int faceA = 0, faceB = 0;           // 1-based, faceA < faceB
    double length = 0;
    double angle = 0;                   // between the outward normals, degrees (0 is flat)
};

struct CrystalMeasures {
    int faceCount = 0, presentCount = 0, vertexCount = 0;
    double volume = 0;
    double surfaceArea = 0;
    double sphericity = 0;              // pi^(1/3) (6 V)^(2/3) / A, 1 for a sphere
    std::array<double, 3> widths{};     // along the cell edges a, b, c
    std::vector<FaceMeasures> faces;    // in file order
    std::vector<FormMeasures> forms;    // in the order of their first faces
    std::vector<EdgeMeasures> edges;    // by their faces
};

struct MeasureResult {
    CrystalMeasures measures;
    std::string problem;                // empty when the crystal could be measured
    bool ok() const { return problem.empty(); }
};

// The crystal must be built or read from a shape file. An open crystal, one
// without faces or corners, or corner lists that do not fit the faces' planes
// give a problem and no figures.
MeasureResult MeasureCrystal(const CrystalModel& model, const FaceForms& forms);

} // namespace quanvex
