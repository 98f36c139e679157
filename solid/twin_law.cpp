/*
 * Turns a twin operation into a matrix, a phrase and a verdict on whether the lattice permits it.
 * Matrices and verdicts start from a direction in the crystal's frame: a mirror's indices pass
 * through the reciprocal axes to give a normal, an axis's indices through the cell edges to give a
 * row. LatticeAllows then takes one of two routes: mirrors and half turns are judged by the angle
 * to the nearest lattice line, other turns by applying OperationMatrix to the cell edges. Nothing
 * is kept between calls.
 */
#include "solid/twin_law.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/exact_planes.h"
#include "model/text_stream.h"

namespace quanvex {

namespace {

constexpr double LargestObliquity = 6.0;   // degrees
constexpr int LargestIndex = 6;
constexpr double SublatticeSlack = 0.1;    // of a step of the sublattice

// Columns: the reciprocal axes a*, b*, c* of the edge rows.
Mat33 ReciprocalColumns(const Mat33& edges)
{
    // Divided by the determinant, the cofactor rows become dual to the edges: a . a* = 1 and a .
    // b* = 0. The edges must therefore span a volume, or the division below has no finite result.
    const Mat33 cofactors = CofactorRows(edges);
    const double inverseVolume = 1.0 / Determinant(edges);
    return Transposed({Scaled(cofactors[0], inverseVolume), Scaled(cofactors[1], inverseVolume),
                       Scaled(cofactors[2], inverseVolume)});
}

Vec3 ReciprocalVector(const std::array<double, 3>& hkl, const Cell& cell)
{
    const Mat33 columns = ReciprocalColumns(CellEdgeVectors(cell));
    return Apply(columns, {hkl[0], hkl[1], hkl[2]});
}

// The unit vector along v, (0, 0, 0) for v = 0, rounded as the twins' figures
// have always been: v times the reciprocal of its length.
Vec3 UnitTimesReciprocal(const Vec3& v)
{
    const double length = Length(v);
    return length > 0 ? Scaled(v, 1.0 / length) : Vec3{0, 0, 0};
}

std::string IndexText(const std::array<double, 3>& indices)
{
    std::string text;
    for (double index : indices)
        text += (text.empty() ? "" : " ") + GeneralNumber(index);
    return text;
}

double DegreesBetweenLines(const Vec3& u, const Vec3& v)
{
    // The absolute value makes opposite vectors the same line, so the result lies in 0..90; the
    // cap at 1 keeps a rounded-up cosine inside the domain of acos.
    const double cosine = std::min(1.0, std::fabs(Dot(Normalized(u), Normalized(v))));
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

// The smallest angle between the line along target and a lattice line made
// from the rows with indices up to LargestIndex.
double NearestLatticeLine(const Mat33& rows, const Vec3& target)
{
    double best = 90.0;
    // w starts at 0 because [u v w] and its negative are one line, so half of the index cube
    // covers every line.
    for (int u = -LargestIndex; u <= LargestIndex; ++u)
        for (int v = -LargestIndex; v <= LargestIndex; ++v)
            for (int w = 0; w <= LargestIndex; ++w) {
                if (u == 0 && v == 0 && w == 0)
                    continue;
                const Vec3 line = LatticeDirection(rows, {double(u), double(v), double(w)});
                best = std::min(best, DegreesBetweenLines(line, target));
            }
    return best;
}

} // namespace

Vec3 PlaneNormal(const std::array<double, 3>& hkl, const Cell& cell)
{
    return UnitTimesReciprocal(ReciprocalVector(hkl, cell));
}

Mat33 OperationMatrix(const TwinOperation& operation, const Cell& cell)
{
    if (operation.element == TwinElement::Mirror) {
        // The matrix is the identity less twice the product of n with itself: n = (0, 0, 1) gives
        // diag(1, 1, -1), which turns only z over.
        const Vec3 n = PlaneNormal(operation.indices, cell);
        Mat33 m{};
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                m[r][s] = (r == s ? 1.0 : 0.0) - 2.0 * n[r] * n[s];
        return m;
    }
    // Rotation by the axis-angle formula, which needs u of unit length. For u = (0, 0, 1) and 90
    // degrees, c = 0 and s = 1, so x goes to y: a positive angle turns counter-clockwise seen
    // against the axis.
    const Vec3 u = UnitTimesReciprocal(LatticeDirection(CellEdgeVectors(cell), operation.indices));
    const double angle = operation.angle * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    return {Vec3{t * u[0] * u[0] + c, t * u[0] * u[1] - s * u[2], t * u[0] * u[2] + s * u[1]},
            Vec3{t * u[0] * u[1] + s * u[2], t * u[1] * u[1] + c, t * u[1] * u[2] - s * u[0]},
            Vec3{t * u[0] * u[2] - s * u[1], t * u[1] * u[2] + s * u[0], t * u[2] * u[2] + c}};
}

std::string DescribeOperation(const TwinOperation& operation)
{
    const std::string indices = IndexText(operation.indices);
    if (operation.element == TwinElement::Mirror)
        return "the mirror across (" + indices + ")";
    // 120 degrees gives 3 and is named a 3-fold axis. A negative angle, or 0 with its infinite
    // quotient, fails the test below and is worded as a turn in degrees.
    const double order = 360.0 / operation.angle;
    const double whole = std::round(order);
    if (std::fabs(order - whole) < 1e-9 && (whole == 2 || whole == 3 || whole == 4 || whole == 6)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::round(order)));
        return "the " + std::string(text) + "-fold axis [" + indices + "]";
    }
    return "the turn of " + GeneralNumber(operation.angle) + " degrees about [" + indices + "]";
}

bool LatticeAllows(const TwinOperation& operation, const Cell& cell)
{
    const Mat33 edges = CellEdgeVectors(cell);
    if (operation.element == TwinElement::Mirror)
        return NearestLatticeLine(edges, ReciprocalVector(operation.indices, cell)) <= LargestObliquity;
    // -180 and 540 both reduce to 180 and count as half turns; the other turns go on with their
    // angle as given.
    const double angle = std::fmod(std::fabs(operation.angle), 360.0);
    if (std::fabs(angle - 180.0) < 1e-9) {
        // Here the roles swap: with a*, b*, c* as rows, the lines tried are normals of lattice
        // planes, and the twin axis must lie close to one.
        const Mat33 columns = ReciprocalColumns(edges);
        return NearestLatticeLine(Transposed(columns), LatticeDirection(edges, operation.indices)) <= LargestObliquity;
    }
    // The turned edges in the cell's own axes: whole numbers over a common
    // denominator up to LargestIndex when the turn keeps a sublattice.
    const Mat33 turn = OperationMatrix(operation, cell);
    const Mat33 columns = ReciprocalColumns(edges);   // fractional coordinates: x . a*, ...
    // One denominator has to suit all nine coordinates. A cubic cell turned 60 degrees about [1 1
    // 1] takes a to (2/3, 2/3, -1/3): denominators 1 and 2 miss by 1/3, and 3 makes every
    // coordinate whole.
    for (int denominator = 1; denominator <= LargestIndex; ++denominator) {
        bool whole = true;
        for (int e = 0; e < 3 && whole; ++e) {
            const Vec3 turned = Apply(turn, edges[e]);
            for (int axis = 0; axis < 3 && whole; ++axis) {
                const Vec3 star{columns[0][axis], columns[1][axis], columns[2][axis]};
                const double fraction = Dot(turned, star) * denominator;
                whole = std::fabs(fraction - std::round(fraction)) <= SublatticeSlack;
            }
        }
        if (whole)
            return true;
    }
    return false;
}

} // namespace quanvex
