// Face planes: the cartesian frame of the unit cell and the outward plane of
// every face.
//
//   CellCheck check = ComputeCellAxes(model);     // cellAxes, reciprocalAxes
//   if (!check.ok()) report(check.reason);        // "the cell edge a must be ..."
//   for (int i = 1; i <= model.faceCount; ++i) FacePlaneFromMiller(model, i);
//
// Formulas are evaluated in long double; every value that is kept (a matrix
// entry, a vector component, the determinant, 1/determinant, a partial sum) is
// rounded to a 32-bit float at that point, because the scratch files and the
// pictures depend on those roundings. Angles go to radians with the factor
// 3.141592654 / 180, not the exact pi / 180.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/crystal_model.h"
#include "model/geometry.h"

namespace quanvex {

// Degrees to radians, as the cell computations have always used it.
inline constexpr long double RadiansPerDegree = 3.141592654L / 180.0L;

struct CellCheck {
    std::string reason;   // empty when the cell is fit; else what is wrong with it
    bool ok() const { return reason.empty(); }
};

// Says why a cell cannot give axes (an edge of 0 or less, an angle outside
// (0, 180) degrees, angles that close no cell, a flat cell, a number that is
// not finite), or nothing. It divides and takes roots only where that is safe.
CellCheck CheckCell(const Cell& cell);

// Sets cellAxes (rows: the a, b and c edges in the cell frame, c along z, b in
// the y-z plane) and reciprocalAxes (its inverse) from model.cell. A degenerate
// cell leaves both untouched and is reported.
CellCheck ComputeCellAxes(CrystalModel& model);

float MatrixDeterminant(const Matrix3& m);

// The adjugate inverse. Nothing when the determinant is 0 or its reciprocal
// does not fit a float.
std::optional<Matrix3> InvertMatrix(const Matrix3& m);

// reciprocalAxes times (h, k, l): the normal direction of the lattice planes
// (h k l), in the cell frame.
Vec3f MillerToCartesian(const CrystalModel& model, const Vec3f& miller);

float VectorLength(const Vec3f& v);
Vec3f ScaleVector(const Vec3f& v, float factor);

struct NormalizedVector {
    Vec3f unit{};   // (0, 0, 0) for a vector of length 0
    float length = 0;
};
NormalizedVector NormalizeVector(const Vec3f& v);

// planeList[i] from faceList[i]: the outward unit normal carried into the
// model frame (x and z change sign) and the face's central distance.
void FacePlaneFromMiller(CrystalModel& model, int face);

} // namespace quanvex
