// The atoms of one unit cell, from the sites a structure file lists and the
// operations of its space group.
//
//   std::vector<SymmetryOperation> ops = source.choice.spaceGroup->operations;   // in the file's setting
//   Mat33 edges = CellEdgeVectors(source.cell);          // rows a, b, c in Angstrom (analysis/exact_planes.h)
//   std::vector<AtomSite> atoms = AtomsOfUnitCell(file.sites, ops, edges);
//   double nearest = ShortestAtomDistance(atoms, edges);  // 2.8201 for halite: Na to Cl
//
// Each site is moved by every operation and put back into the cell, each
// coordinate in [0, 1); the images of one site that lie within
// SameAtomDistance of each other (a site on a mirror or an axis) are one atom,
// the first kept. Images of different sites are never merged: two sites that
// share a place (a disordered structure) stay two atoms. Every atom keeps its
// site's label, element and occupancy.
#pragma once

#include <vector>

#include "crystallography/structure_file.h"
#include "crystallography/symmetry_operation.h"
#include "model/geometry.h"

namespace quanvex {

// Angstrom: images of one site nearer than this are one atom.
inline constexpr double SameAtomDistance = 1e-3;

std::vector<AtomSite> AtomsOfUnitCell(const std::vector<AtomSite>& sites,
                                      const std::vector<SymmetryOperation>& operations, const Mat33& edges);

// The shortest distance between two atoms of the crystal, over the cell's
// translations, in the unit of the edges; atoms within SameAtomDistance of
// each other (sites that share a place) do not count. 0 when there is no
// such pair (no atoms). The work grows as the square of the atoms in a cell.
double ShortestAtomDistance(const std::vector<AtomSite>& atoms, const Mat33& edges);

// Fractional coordinates put into [0, 1), a value that rounds to 1 given 0.
std::array<double, 3> IntoCell(const std::array<double, 3>& fractional);

} // namespace quanvex
