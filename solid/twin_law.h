// Twin operations: a mirror across a lattice plane (hkl) or a turn about a
// lattice direction [uvw], as matrices of the crystal's frame (c along +z,
// b in the y-z plane), and whether the lattice allows them.
//
//   TwinOperation spinel{TwinElement::Mirror, {1, 1, 1}};
//   Mat33 m = OperationMatrix(spinel, model.cell);      // x -> m x about the centre
//   std::string name = DescribeOperation(spinel);          // "the mirror across (1 1 1)"
//   if (!LatticeAllows(spinel, model.cell)) warn(...);
//
// Indices are in the cell's own axes; hexagonal cells take three indices as
// everywhere else.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/crystal_model.h"
#include "solid/convex_polytope.h"

namespace quanvex {

enum class TwinElement { Mirror, Axis };

struct TwinOperation {
    TwinElement element = TwinElement::Mirror;
    std::array<double, 3> indices{};   // (hkl) of the mirror, [uvw] of the axis
    double angle = 180.0;              // degrees, the axis's turn
};

// The unit normal of the plane (hkl) in the crystal's frame; (0, 0, 0) for
// zero indices. A lattice direction [uvw] is LatticeDirection(CellEdgeVectors(cell), uvw)
// (model/geometry.h, analysis/exact_planes.h).
Vec3 PlaneNormal(const std::array<double, 3>& hkl, const Cell& cell);

Mat33 OperationMatrix(const TwinOperation& operation, const Cell& cell);

// "the mirror across (1 1 1)", "the 2-fold axis [0 0 1]", "the turn of 90 degrees about [1 1 0]".
std::string DescribeOperation(const TwinOperation& operation);

// Whether the operation is one a lattice can twin by: a mirror whose plane
// has a lattice row nearly at right angles to it, a half turn about a row
// nearly at right angles to a lattice plane (both within 6 degrees, among
// indices up to 6), or a turn of 60, 90 or 120 degrees that takes the cell's
// edges to lattice vectors, or nearly, of a sublattice of index up to 6.
bool LatticeAllows(const TwinOperation& operation, const Cell& cell);

} // namespace quanvex
