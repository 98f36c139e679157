// Vectors, 3 x 3 matrices and the cell's axes: the one vocabulary of the
// program's geometry in space.
//
//   Vec3 n = Normalized(Cross(Sub(q, p), Sub(r, p)));   // (0, 0, 0) stays (0, 0, 0)
//   double height = Dot(n, Sub(x, p));
//   Mat33 turn = MatrixProduct(first, second);                // rows; Apply(turn, v) is turn v
//   CellFrame<double> frame = CellFrameOf<double>(a, b, c, alpha, beta, gamma);   // radians
//   Vec3 row = LatticeDirection(CellEdges(frame), {1, 1, 0});                     // a + b
//
// Points and directions are doubles. The model stores its planes and corners
// as 32-bit floats (Vec3f) computed in long double (model/face_planes.h):
// the cell's frame is therefore a template on the precision, written once and
// evaluated in the precision each caller has always used, so that every
// stored float and every printed figure keeps its rounding.
//
// The cell's frame: c along +z, b in the y-z plane, a completing the
// right-handed frame (along +x when beta and gamma are 90 degrees). The
// model frame of a built crystal is this frame turned half a turn about y
// (HalfTurnAboutY).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace quanvex {

using Vec3 = std::array<double, 3>;
using Vec3f = std::array<float, 3>;   // as the model stores vectors
using Mat33 = std::array<Vec3, 3>;    // rows

inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Scaled(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// Each coordinate divided by the length; (0, 0, 0) for the zero vector.
inline Vec3 Normalized(const Vec3& a)
{
    const double length = Length(a);
    return length > 0 ? Vec3{a[0] / length, a[1] / length, a[2] / length} : Vec3{0, 0, 0};
}

// From the cell's frame to the model frame and back: x and z change sign. A
// turn, not a mirror, so outward windings stay outward.
inline Vec3 HalfTurnAboutY(const Vec3& a) { return {-a[0], a[1], -a[2]}; }

// The unit vector of the coordinate axis along which a has its smallest part
// (the first of equal ones): far from parallel to a, to build axes square to it.
inline Vec3 LeastAlignedAxis(const Vec3& a)
{
    int axis = 0;
    for (int q = 1; q < 3; ++q)
        if (std::fabs(a[q]) < std::fabs(a[axis]))
            axis = q;
    Vec3 e{0, 0, 0};
    e[axis] = 1;
    return e;
}

inline Vec3 Apply(const Mat33& m, const Vec3& v) { return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)}; }

inline Mat33 MatrixProduct(const Mat33& a, const Mat33& b)
{
    Mat33 m{};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            m[r][s] = a[r][0] * b[0][s] + a[r][1] * b[1][s] + a[r][2] * b[2][s];
    return m;
}

inline Mat33 IdentityMatrix() { return {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}; }

inline Mat33 Transposed(const Mat33& m)
{
    return {Vec3{m[0][0], m[1][0], m[2][0]}, Vec3{m[0][1], m[1][1], m[2][1]}, Vec3{m[0][2], m[1][2], m[2][2]}};
}

// The cell's edges a, b, c as the rows of its frame, in the precision Real.
template <typename Real>
struct CellFrame {
    std::array<std::array<Real, 3>, 3> edges{};
    // The square of a's x part before its root: below 0 when the angles
    // close no cell (the root is then taken of 0).
    Real squaredAx = 0;
    bool flat = false;   // sin alpha is 0: nothing else is computed
};

// The frame of a cell with edges a, b, c and angles alpha, beta, gamma in
// radians. The only division is by sin alpha, made only when it is not 0.
template <typename Real>
CellFrame<Real> CellFrameOf(Real a, Real b, Real c, Real alpha, Real beta, Real gamma)
{
    CellFrame<Real> frame;
    const Real sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    if (sinAlpha == 0) {
        frame.flat = true;
        return frame;
    }
    const Real sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const Real skew = std::cos(gamma) - cosAlpha * cosBeta;
    frame.squaredAx = a * a * (sinBeta * sinBeta - skew * skew / (sinAlpha * sinAlpha));
    frame.edges = {{{std::sqrt(std::max(Real(0), frame.squaredAx)), a * skew / sinAlpha, a * cosBeta},
                    {Real(0), b * sinAlpha, b * cosAlpha},
                    {Real(0), Real(0), c}}};
    return frame;
}

// The edge rows as doubles.
template <typename Real>
Mat33 CellEdges(const CellFrame<Real>& frame)
{
    Mat33 rows{};
    for (int e = 0; e < 3; ++e)
        for (int x = 0; x < 3; ++x)
            rows[e][x] = static_cast<double>(frame.edges[e][x]);
    return rows;
}

// The cofactors of the edge rows, as rows: b x c, c x a, a x b, the
// reciprocal axes a*, b*, c* times the cell's volume (their determinant).
template <typename Real>
std::array<std::array<Real, 3>, 3> CofactorRows(const std::array<std::array<Real, 3>, 3>& m)
{
    std::array<std::array<Real, 3>, 3> cofactors{};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, s1 = (s + 1) % 3, s2 = (s + 2) % 3;
            cofactors[r][s] = m[r1][s1] * m[r2][s2] - m[r1][s2] * m[r2][s1];
        }
    return cofactors;
}

// The determinant of the rows: the cell's volume for its edges.
template <typename Real>
Real Determinant(const std::array<std::array<Real, 3>, 3>& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) - m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2]) +
           m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
}

// The lattice vector u a + v b + w c of the edge rows (not made a unit vector).
inline Vec3 LatticeDirection(const Mat33& edges, const std::array<double, 3>& uvw)
{
    return Add(Add(Scaled(edges[0], uvw[0]), Scaled(edges[1], uvw[1])), Scaled(edges[2], uvw[2]));
}

// The reciprocal axes of edge rows a, b, c, as rows: (b x c) / V, (c x a) / V,
// (a x b) / V, so that row k dotted with x a + y b + z c gives the k-th of
// x, y, z. The edges must make a cell (V not 0).
inline Mat33 ReciprocalRows(const Mat33& edges)
{
    const Vec3 bc = Cross(edges[1], edges[2]), ca = Cross(edges[2], edges[0]), ab = Cross(edges[0], edges[1]);
    const double volume = Dot(edges[0], bc);
    return {Scaled(bc, 1 / volume), Scaled(ca, 1 / volume), Scaled(ab, 1 / volume)};
}

} // namespace quanvex
