// Symmetry operations of a crystal and their action on Miller indices.
//
//   SymmetryOperation op{rotation, {0.5, 0.5, 0.5}};   // x' = R x + t, fractional
//   MillerIndex face = TransformIndices(op.rotation, {2, 1, 1});   // R^T h
//
// An operation moves a point x (fractional coordinates) to R x + t. A lattice
// plane h . x = c goes to the plane with normal (R^-1)^T h; over a whole group
// R^-1 runs through the same rotations as R, so the orbit of a face is the set
// of R^T h.
#pragma once

#include <array>
#include <compare>

namespace quanvex {

using IntMatrix3 = std::array<std::array<int, 3>, 3>;   // [row][column]
using MillerIndex = std::array<int, 3>;                 // h, k, l

// Space groups translate by whole 24ths of a cell edge, the finest they need (1/8, 1/3, 1/6).
inline constexpr int TranslationSteps = 24;

struct SymmetryOperation {
    IntMatrix3 rotation{};
    std::array<double, 3> translation{};   // fractional, as the database gives it
};

// R^T h.
inline MillerIndex TransformIndices(const IntMatrix3& rotation, const MillerIndex& h)
{
    MillerIndex result{};
    for (int i = 0; i < 3; ++i)
        result[i] = rotation[0][i] * h[0] + rotation[1][i] * h[1] + rotation[2][i] * h[2];
    return result;
}

} // namespace quanvex
