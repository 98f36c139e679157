#include "analysis/exact_planes.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace quanvex {
namespace {

using LongMatrix = std::array<std::array<long double, 3>, 3>;

// Rows: the a, b and c edges in the cell frame, c along z and b in the y-z plane.
LongMatrix CellEdges(const Cell& cell)
{
    const long double perDegree = std::numbers::pi_v<long double> / 180.0L;
    const long double a = DecimalValue(cell.a), b = DecimalValue(cell.b), c = DecimalValue(cell.c);
    const long double alpha = DecimalValue(cell.alpha) * perDegree;
    const long double beta = DecimalValue(cell.beta) * perDegree;
    const long double gamma = DecimalValue(cell.gamma) * perDegree;
    const long double sinAlpha = std::sin(alpha);
    const long double across = (std::cos(gamma) - std::cos(alpha) * std::cos(beta)) / sinAlpha;
    const long double sinBeta = std::sin(beta);
    return {{{a * std::sqrt(std::max(0.0L, sinBeta * sinBeta - across * across)), a * across, a * std::cos(beta)},
             {0.0L, b * sinAlpha, b * std::cos(alpha)},
             {0.0L, 0.0L, c}}};
}

// Columns of the inverse: the reciprocal axes a*, b*, c*.
LongMatrix Inverse(const LongMatrix& m)
{
    LongMatrix inverse{};
    const long double determinant = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                                    m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2]) +
                                    m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, s1 = (s + 1) % 3, s2 = (s + 2) % 3;
            inverse[s][r] = (m[r1][s1] * m[r2][s2] - m[r1][s2] * m[r2][s1]) / determinant;
        }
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
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

ExactPlanes ComputeExactPlanes(const CrystalModel& model)
{
    ExactPlanes exact;
    const LongMatrix edges = CellEdges(model.cell);
    const LongMatrix reciprocal = Inverse(edges);
    for (int e = 0; e < 3; ++e)
        exact.edgeDirections[e] = ModelFrameUnit(edges[e][0], edges[e][1], edges[e][2]);
    exact.faces.resize(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1);
    for (int i = 1; i <= model.faceCount; ++i) {
        const MillerFace& face = model.faceList[i];
        const long double hkl[3] = {DecimalValue(face.h), DecimalValue(face.k), DecimalValue(face.l)};
        long double normal[3] = {0, 0, 0};
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                normal[r] += reciprocal[r][s] * hkl[s];
        exact.faces[static_cast<std::size_t>(i)] = {ModelFrameUnit(normal[0], normal[1], normal[2]),
                                                    DecimalValue(face.distance)};
    }
    return exact;
}

std::array<Vec3, 3> CellEdgeVectors(const Cell& cell)
{
    const LongMatrix edges = CellEdges(cell);
    std::array<Vec3, 3> vectors{};
    for (int e = 0; e < 3; ++e)
        for (int x = 0; x < 3; ++x)
            vectors[e][x] = static_cast<double>(edges[e][x]);
    return vectors;
}

} // namespace quanvex
