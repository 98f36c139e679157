/*
 * Sorts the matrices of a crystal class into axes, mirror planes and a centre, and finds which
 * operations of a class survive a set of turns. For the sorting, each matrix is reduced to a
 * proper rotation, whose trace gives the order and whose entries give the axis. Operations about
 * one line are gathered before any axis is reported, since the line's symbol depends on them
 * together. The test for shared operations compares conjugated matrices and needs none of this
 * sorting.
 */
#include "crystallography/symmetry_elements.h"

#include <algorithm>
#include <cmath>

namespace quanvex {
namespace {

using Vector = std::array<double, 3>;

double Determinant(const CartesianOperation& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double Dot(const Vector& u, const Vector& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

Vector Unit(const Vector& u)
{
    // A zero vector comes back as zero instead of being divided by its length.
    const double length = std::sqrt(Dot(u, u));
    return length > 0 ? Vector{u[0] / length, u[1] / length, u[2] / length} : Vector{0, 0, 0};
}

// Order of a proper rotation from its trace: 1 + 2 cos(2 pi / n).
int OrderOf(const CartesianOperation& proper)
{
    const double trace = proper[0][0] + proper[1][1] + proper[2][2];
    // Rounding absorbs the floating-point error of a matrix taken to space: 0.9999999 becomes 1,
    // order 4. A result outside -1 to 3 gives order 0, which the caller passes over.
    const int rounded = static_cast<int>(std::lround(trace));
    switch (rounded) {
    case 3: return 1;
    case -1: return 2;
    case 0: return 3;
    case 1: return 4;
    case 2: return 6;
    default: return 0;
    }
}

// The axis of a proper rotation of order 2 or more.
Vector AxisOf(const CartesianOperation& r, int order)
{
    // A half turn has a symmetric matrix, so the antisymmetric part used for the other orders
    // would be zero.
    if (order == 2) {
        // R + I has the axis in each non-zero column.
        Vector best{};
        for (int j = 0; j < 3; ++j) {
            const Vector column = {r[0][j] + (j == 0), r[1][j] + (j == 1), r[2][j] + (j == 2)};
            if (Dot(column, column) > Dot(best, best))
                best = column;
        }
        return Unit(best);
    }
    // The antisymmetric part gives the axis with its sense.
    return Unit({r[2][1] - r[1][2], r[0][2] - r[2][0], r[1][0] - r[0][1]});
}

// m^T, the inverse of an orthogonal matrix.
CartesianOperation Transposed(const CartesianOperation& m)
{
    CartesianOperation t{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            t[i][j] = m[j][i];
    return t;
}

CartesianOperation Product(const CartesianOperation& a, const CartesianOperation& b)
{
    CartesianOperation p{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k)
                p[i][j] += a[i][k] * b[k][j];
    return p;
}

bool SameOperation(const CartesianOperation& a, const CartesianOperation& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (std::abs(a[i][j] - b[i][j]) > 1e-6)
                return false;
    return true;
}

struct AxisLine {
    Vector direction;
    int properOrder = 1;
    int improperOrder = 0;   // the N of the rotoinversion -N along it, the largest
};

} // namespace

SymmetryElements SymmetryElementsOf(const std::vector<CartesianOperation>& operations)
{
    SymmetryElements elements;
    std::vector<AxisLine> lines;
    for (CartesianOperation operation : operations) {
        // Negating a 3 by 3 matrix flips the sign of its determinant, so an improper operation
        // becomes proper below. The loop works on a copy, which leaves the caller's list
        // unchanged.
        const bool proper = Determinant(operation) > 0;
        if (!proper)
            for (auto& row : operation)
                for (double& value : row)
                    value = -value;
        const int order = OrderOf(operation);
        if (order == 0)
            continue;
        if (order == 1) {
            elements.centre = elements.centre || !proper;
            continue;
        }
        const Vector axis = AxisOf(operation, order);
        if (!proper && order == 2) {
            // A mirror is one operation: each is found once.
            elements.mirrorNormals.push_back(axis);
            continue;
        }
        // The absolute value joins opposite senses: a quarter turn and its inverse give axes whose
        // dot product is -1, yet they share one line.
        auto line = std::find_if(lines.begin(), lines.end(), [&](const AxisLine& l) {
            return std::abs(std::abs(Dot(l.direction, axis)) - 1) < 1e-6;
        });
        if (line == lines.end()) {
            lines.push_back({axis, 1, 0});
            line = lines.end() - 1;
        }
        if (proper)
            line->properOrder = std::max(line->properOrder, order);
        else
            line->improperOrder = std::max(line->improperOrder, order);
    }
    for (const AxisLine& line : lines) {
        // A rotoinversion axis shows when it is the axis's highest element:
        // -4 over 2, -6 over 3, and -3 (3 with the centre).
        const bool rotoinversion = line.improperOrder > line.properOrder ||
                                   (line.improperOrder == 3 && line.properOrder == 3);
        // In 4/m both orders are 4, so the axis is reported as a plain 4; a line with 2 and -4 is
        // reported as -4.
        const int order = rotoinversion ? line.improperOrder : line.properOrder;
        if (order >= 2)
            elements.axes.push_back({line.direction, order, rotoinversion});
    }
    return elements;
}

std::vector<CartesianOperation> SharedOperations(const std::vector<CartesianOperation>& operations,
                                                 const std::vector<CartesianOperation>& turns)
{
    std::vector<CartesianOperation> shared;
    for (const CartesianOperation& g : operations) {
        // With no turns this holds for each operation, and the whole class is returned.
        const bool kept = std::all_of(turns.begin(), turns.end(), [&](const CartesianOperation& turn) {
            // Transposing stands in for inverting only while the turn is orthogonal. For a quarter
            // turn about z, a half turn about x becomes one about y, so it is kept only if the
            // class has that one too.
            const CartesianOperation back = Product(Product(Transposed(turn), g), turn);
            return std::any_of(operations.begin(), operations.end(),
                               [&](const CartesianOperation& h) { return SameOperation(back, h); });
        });
        if (kept)
            shared.push_back(g);
    }
    return shared;
}

} // namespace quanvex
