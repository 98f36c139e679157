// The symmetry elements of a crystal class: its rotation and rotoinversion
// axes with their order, its mirror planes and its centre of symmetry, from
// the class's operations as they act in a Cartesian frame.
//
//   // A class's rotations R act on fractional coordinates; with the cell's
//   // edges as the columns of E, each acts in space as E R E^-1.
//   SymmetryElements elements = SymmetryElementsOf(operations);
//   for (const SymmetryAxis& axis : elements.axes) ...   // axis.direction, axis.order, axis.rotoinversion
//   elements.mirrorNormals.size();                       // 9 for m-3m
//   elements.centre;                                     // true for m-3m
//
// An operation of determinant +1 is a rotation, its order from its trace
// (1 + 2 cos(2 pi / n)); one of -1 is the rotation -R followed by the
// inversion: -1 the centre, -2 a mirror at right angles to the axis of -R,
// -3, -4 and -6 rotoinversions. Operations about one line are one axis, of
// its highest element: a rotoinversion where it is above the rotations about
// the line (-4 over 2, -6 over 3) and -3 where 3 and the centre are both there;
// else the highest rotation. An operation whose trace is none of a
// crystallographic rotation's (1 + 2 cos(2 pi / n) for n = 1, 2, 3, 4, 6) is
// left out; the trace does not depend on the cell. The directions are the
// axes' and the mirrors' where the cell fits the class (the operations are
// then orthogonal).
#pragma once

#include <array>
#include <vector>

namespace quanvex {

using CartesianOperation = std::array<std::array<double, 3>, 3>;   // [row][column]

struct SymmetryAxis {
    std::array<double, 3> direction{};   // a unit vector along the line, either sense
    int order = 2;                       // 2, 3, 4, 6
    bool rotoinversion = false;          // -3, -4, -6
};

struct SymmetryElements {
    std::vector<SymmetryAxis> axes;                     // each line once, in the order the operations give them
    std::vector<std::array<double, 3>> mirrorNormals;   // unit, one a mirror, in the operations' order
    bool centre = false;
};

// Each operation of the class once (PointGroup::rotations taken to space).
SymmetryElements SymmetryElementsOf(const std::vector<CartesianOperation>& operations);

// The operations of a class that every individual of a twin shares: the
// individual turned by T has the class T G T^-1, and g of G is kept when
// T^-1 g T is in G for every turn T (each entry within 1e-6), which is the
// intersection of the turned classes. In the operations' order; the turns are
// orthogonal matrices of the same frame, the first individual's the identity.
std::vector<CartesianOperation> SharedOperations(const std::vector<CartesianOperation>& operations,
                                                 const std::vector<CartesianOperation>& turns);

} // namespace quanvex
