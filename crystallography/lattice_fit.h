// Whether a cell has the shape the lattice of a crystal class needs.
//
//   std::optional<std::string> w = LatticeFitWarning(model.cell, *FindPointGroup("m-3m"));
//   if (w) warn(*w);   // "the cell does not fit the cubic lattice of m-3m: ..."
//
// Cubic needs a = b = c and 90 degree angles; tetragonal a = b and 90 degrees;
// hexagonal and trigonal (hexagonal axes) a = b, alpha = beta = 90 and
// gamma = 120 degrees; orthorhombic 90 degrees; monoclinic (unique axis b)
// alpha = gamma = 90 degrees. Lengths agree within 0.1 %, angles within 0.01
// degrees. Forms expanded on a cell that does not fit are not the class's
// forms, so callers warn but go on: the user may mean it.
#pragma once

#include <optional>
#include <string>

#include "crystallography/point_group.h"
#include "model/crystal_model.h"

namespace quanvex {

std::optional<std::string> LatticeFitWarning(const Cell& cell, const PointGroup& group);

} // namespace quanvex
