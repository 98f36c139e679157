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
#include <string_view>
#include <vector>

#include "crystallography/point_group.h"
#include "model/crystal_model.h"

namespace quanvex {

std::optional<std::string> LatticeFitWarning(const Cell& cell, const PointGroup& group);

// Whether every rotation keeps the cell's lengths and angles (R^T G R = G for
// the metric G, within the tolerances above): the cell fits the setting,
// whichever it is.
bool CellKeptByRotations(const Cell& cell, const std::vector<IntMatrix3>& rotations);

// The holohedry the cell's shape fits, within the tolerances above, highest
// first: "m-3m", "6/mmm", "4/mmm", "mmm", "2/m" or "-1", in the settings of
// the classes (c unique for the tetragonal and hexagonal lattices, b for the
// monoclinic one).
const char* HolohedryOf(const Cell& cell);

// a = b = c and alpha = beta = gamma, not all 90 degrees.
bool IsRhombohedralAxes(const Cell& cell);

// A trigonal setting on the wrong axes, which makes wrong forms, so callers
// refuse it: a rhombohedral cell with the operations of hexagonal axes, or
// the reverse. The line names the fix; symbol is the class or space group as
// the user gave it.
std::optional<std::string> AxesProblem(const Cell& cell, const PointGroup& group, std::string_view symbol);

} // namespace quanvex
