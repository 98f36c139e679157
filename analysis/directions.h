// Directions in space in double, for the geometry of poles and stereograms.
//
//   Direction n = Unit(Cross(u, v));   // (0, 0, 0) stays (0, 0, 0)
//   double c = Dot(n, w);
#pragma once

#include <array>
#include <cmath>

namespace quanvex {

using Direction = std::array<double, 3>;

// Not in headers that files with helpers of their own by these names include.

inline double Dot(const Direction& u, const Direction& v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

inline Direction Cross(const Direction& u, const Direction& v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

inline Direction Unit(const Direction& u)
{
    const double length = std::sqrt(Dot(u, u));
    return length > 0 ? Direction{u[0] / length, u[1] / length, u[2] / length} : Direction{0, 0, 0};
}

inline Direction Scaled(const Direction& u, double s)
{
    return {u[0] * s, u[1] * s, u[2] * s};
}

inline Direction Sum(const Direction& u, const Direction& v)
{
    return {u[0] + v[0], u[1] + v[1], u[2] + v[2]};
}

} // namespace quanvex
