/*
 * Turns a crystal's 32-bit description numbers into double-precision face planes and edge
 * directions. Each number first becomes its shortest decimal; the cell's edge matrix is then built
 * and inverted in long double, and each face's indices are multiplied by that inverse to give its
 * normal. Rounding to double comes last, in the step that scales a vector to unit length and turns
 * it into the model frame.
 */
#include "analysis/exact_planes.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace quanvex {
namespace {

using LongMatrix = std::array<std::array<long double, 3>, 3>;

// The cell's frame from the decimals of its description, with the true pi.
CellFrame<long double> ExactCellFrame(const Cell& cell)
{
    const long double perDegree = std::numbers::pi_v<long double> / 180.0L;
    return CellFrameOf<long double>(DecimalValue(cell.a), DecimalValue(cell.b), DecimalValue(cell.c),
                                    DecimalValue(cell.alpha) * perDegree, DecimalValue(cell.beta) * perDegree,
                                    DecimalValue(cell.gamma) * perDegree);
}

// Columns of the inverse: the reciprocal axes a*, b*, c*.
LongMatrix Inverse(const LongMatrix& m)
{
    const LongMatrix cofactors = CofactorRows(m);
    const long double determinant = Determinant(m);
    LongMatrix inverse{};
    // Cofactors go in transposed, so column s of the result has dot product 1 with row s of m and
    // 0 with its other rows.
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            inverse[s][r] = cofactors[r][s] / determinant;
    return inverse;
}

// A cell-frame vector as a unit vector of the model frame, or 0 for the zero vector.
Vec3 ModelFrameUnit(long double x, long double y, long double z)
{
    const long double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return {0, 0, 0};
    return {double(-x / length), double(y / length), double(-z / length)};
}

} // namespace

double DecimalValue(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // from_chars leaves its target untouched on failure, so the plainly widened float is the
    // fallback.
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

ExactPlanes ComputeExactPlanes(const CrystalModel& model)
{
    ExactPlanes exact;
    const LongMatrix edges = ExactCellFrame(model.cell).edges;
    const LongMatrix reciprocal = Inverse(edges);
    for (int e = 0; e < 3; ++e)
        exact.edgeDirections[e] = ModelFrameUnit(edges[e][0], edges[e][1], edges[e][2]);
    // A negative faceCount is clamped to 0, which still leaves the unused entry 0.
    exact.faces.resize(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1);
    for (int i = 1; i <= model.faceCount; ++i) {
        const MillerFace& face = model.faceList[i];
        const long double hkl[3] = {DecimalValue(face.h), DecimalValue(face.k), DecimalValue(face.l)};
        long double normal[3] = {0, 0, 0};
        // Indices (2 0 0) give twice the vector of (1 0 0), hence the same unit normal; the
        // distance is taken as given, not scaled by the indices.
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                normal[r] += reciprocal[r][s] * hkl[s];
        exact.faces[static_cast<std::size_t>(i)] = {ModelFrameUnit(normal[0], normal[1], normal[2]),
                                                    DecimalValue(face.distance)};
    }
    return exact;
}

Mat33 CellEdgeVectors(const Cell& cell)
{
    return CellEdges(ExactCellFrame(cell));
}

} // namespace quanvex
