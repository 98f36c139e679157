// The cell and the face planes of a crystal in double precision, computed from
// the numbers of its description rather than taken from the model's 32-bit
// planes.
//
//   ExactPlanes exact = ComputeExactPlanes(model);   // model read from a description or shape file
//   const ExactFace& f = exact.faces[i];             // i from 1 to model.faceCount
//   inside: Dot(f.normal, x) <= f.distance
//
// The frame is the model frame of the built crystal (the cell frame turned
// half a turn about y), not turned or magnified by a view, so the vertex table
// of a freshly built description lies in it. Angles go to radians with the
// true pi. A number the description gave and the model keeps as a 32-bit float
// is taken at the shortest decimal that gives the same float: 0.80 counts as
// 0.8, not as 0.800000011920929.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/support_value.h"
#include "model/crystal_model.h"
#include "model/geometry.h"

namespace quanvex {

struct ExactFace {
    Vec3 normal{};        // outward unit normal; (0, 0, 0) for the indices (0 0 0)
    double distance = 0;  // central distance
};

struct ExactPlanes {
    std::array<Vec3, 3> edgeDirections{};   // unit vectors along the cell edges a, b, c
    std::vector<ExactFace> faces;            // entry 0 unused, as in the model
};

// The shortest decimal that reads back as the same float, as a double.
double DecimalValue(float value);

// The model's cell must be one the readers accept (they check it).
ExactPlanes ComputeExactPlanes(const CrystalModel& model);

// The a, b and c edges of the cell (rows), full length, in the cell's own frame
// (model/geometry.h), from the decimals of the description.
Mat33 CellEdgeVectors(const Cell& cell);

} // namespace quanvex
