// The atoms of a crystal structure that lie inside a crystal's polyhedron:
// the lattice of the structure's cell filled with the atoms of one cell,
// kept where the shape, scaled about its centre, holds them.
//
//   CellContents cell{edges, fractional, centre};      // rows a, b, c in Angstrom, in the planes' frame
//   std::vector<HalfSpace> planes = ...;               // n.x <= d of every face (outward unit normals)
//   PlacedAtoms inside = AtomsInsideShape(planes, 12.5, cell, 10'000'000);
//   if (inside.tooMany) refuse();                      // stopped at the limit
//   CountedScale reach = ScaleReachingCount(planes, 500, cell, 10'000'000, 9.0);   // at least 500 atoms
//   std::vector<bool> surface = SurfaceAtoms(planes, reach.scale, reach.atoms, 2.82);
//
// The shape at scale s is the points x with n.x <= s d for every plane: the
// crystal magnified s times about its centre O, the origin of the planes'
// frame. O sits at cell.centre, fractional coordinates of the lattice (0, 0, 0
// for a lattice point, or an atom's place), so an atom at fractional f of the
// lattice lies at x = (f - centre) a + ... An atom is inside when every plane
// holds it to within InsideTolerance: n.x <= s d + 1e-9 s dmax, dmax the
// largest plane distance, so that atoms on a face (a lattice plane through the
// corners of a cube) are kept whatever the rounding. Everything here is
// stateless and in double precision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/support_value.h"
#include "model/geometry.h"

namespace quanvex {

struct CellContents {
    Mat33 edges{};                                   // the cell's edges as rows, in the planes' frame
    std::vector<std::array<double, 3>> fractional;   // each atom of one cell, in [0, 1)
    std::array<double, 3> centre{};                  // where the shape's centre sits, fractional
};

struct PlacedAtom {
    std::uint32_t atom = 0;   // which atom of the cell
    Vec3 position{};          // from the shape's centre, in the edges' unit
};

struct PlacedAtoms {
    std::vector<PlacedAtom> atoms;   // by lattice translation, then by atom of the cell
    bool tooMany = false;            // more than the limit: the search stopped there
};

// The slack of the inside test at a scale, as a fraction of s dmax.
inline constexpr double InsideToleranceFraction = 1e-9;
double InsideTolerance(std::span<const HalfSpace> planes, double scale);

// Every atom of the lattice inside the shape at scale, at most `most` of them
// (tooMany when there are more). The planes must enclose a bounded region.
PlacedAtoms AtomsInsideShape(std::span<const HalfSpace> planes, double scale, const CellContents& cell,
                             std::size_t most);

struct CountedScale {
    double scale = 0;
    PlacedAtoms atoms;   // inside at that scale: at least the count asked for
};

// The smallest scale at which at least count atoms are inside, found by
// bisection: the scale is doubled from a first guess until count atoms are
// inside, then halved back between the last two; each atom inside the larger
// of the two enters the shape at its own scale (the largest n.x / d of the
// planes), and the bisection runs on how many have entered until the bracket
// is a few roundings wide. The scale is then widened by InsideToleranceFraction
// of itself, so that atoms that enter with the last one needed (a shell of
// symmetry-equivalent atoms, whose entries differ by rounding) all come in:
// there may be more than count.
// Every plane distance must be above 0 (the centre inside the crystal), and
// count at most `most`; firstGuess is where the doubling starts (the scale
// whose volume holds count atoms is a good one; 0 for 1).
CountedScale ScaleReachingCount(std::span<const HalfSpace> planes, std::size_t count, const CellContents& cell,
                                std::size_t most, double firstGuess);

// Whether each atom lies within distance of a plane of the shape at scale:
// its depth below the nearest plane less than distance by more than
// InsideTolerance, so that the layer of atoms exactly one distance deep (the
// second layer of a simple cubic {100} face) is not counted.
std::vector<bool> SurfaceAtoms(std::span<const HalfSpace> planes, double scale, std::span<const PlacedAtom> atoms,
                               double distance);

} // namespace quanvex
