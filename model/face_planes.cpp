#include "model/face_planes.h"

#include <cmath>

#include "model/text_stream.h"

namespace quanvex {
namespace {

using Real = long double;

constexpr Real MinimumRelativeVolume = 1e-4L;

// The cofactor of row r and column s (0-based): the rows and columns after r
// and s, counted cyclically, supply the sign.
Real Cofactor(const Matrix3& m, int r, int s)
{
    const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
    const int s1 = (s + 1) % 3, s2 = (s + 2) % 3;
    return Real{m[r1][s1]} * m[r2][s2] - Real{m[r1][s2]} * m[r2][s1];
}

// Builds both matrices, or says why the cell cannot have them. Every test
// comes before the division or root it protects.
CellCheck BuildAxes(const Cell& cell, Matrix3& axes, Matrix3& reciprocal)
{
    const float values[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    const char* const names[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(values[i]))
            return {std::string("the cell ") + (i < 3 ? "edge " : "angle ") + names[i] +
                    " is not a finite number"};
    for (int i = 0; i < 3; ++i)
        if (!(values[i] > 0))
            return {std::string("the cell edge ") + names[i] + " must be greater than 0, found " +
                    GeneralNumber(values[i])};
    for (int i = 3; i < 6; ++i)
        if (!(values[i] > 0 && values[i] < 180))
            return {std::string("the cell angle ") + names[i] +
                    " must lie between 0 and 180 degrees, found " + GeneralNumber(values[i])};

    const Real alpha = cell.alpha * RadiansPerDegree;
    const Real beta = cell.beta * RadiansPerDegree;
    const Real gamma = cell.gamma * RadiansPerDegree;
    const Real sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    const Real sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const Real cosGamma = std::cos(gamma);
    if (sinAlpha == 0)
        return {"the cell angle alpha makes the cell flat"};

    const Real a = cell.a, b = cell.b, c = cell.c;
    const Real skew = cosGamma - cosAlpha * cosBeta;
    const Real radicand = a * a * (sinBeta * sinBeta - skew * skew / (sinAlpha * sinAlpha));
    if (radicand < 0)
        return {"the cell angles alpha, beta and gamma cannot close a cell "
                "(negative radicand in the a edge)"};

    Matrix3 m{};
    m[0] = {static_cast<float>(std::sqrt(radicand)), static_cast<float>(a * skew / sinAlpha),
            static_cast<float>(a * cosBeta)};
    m[1] = {0.0f, static_cast<float>(b * sinAlpha), static_cast<float>(b * cosAlpha)};
    m[2] = {0.0f, 0.0f, static_cast<float>(c)};

    // The volume of the cell relative to that of a cube of its edges; the
    // rounded radian factor keeps a truly flat cell from giving exactly 0.
    const float determinant = MatrixDeterminant(m);
    if (determinant == 0 || std::fabs(determinant / (a * b * c)) < MinimumRelativeVolume)
        return {"the cell is flat: its axes have a zero determinant"};
    const std::optional<Matrix3> inverse = InvertMatrix(m);
    if (!std::isfinite(determinant) || !inverse)
        return {"the cell's volume is too large or too small to compute with"};
    axes = m;
    reciprocal = *inverse;
    return {};
}

} // namespace

CellCheck CheckCell(const Cell& cell)
{
    Matrix3 axes{}, reciprocal{};
    return BuildAxes(cell, axes, reciprocal);
}

CellCheck ComputeCellAxes(CrystalModel& model)
{
    return BuildAxes(model.cell, model.cellAxes, model.reciprocalAxes);
}

float MatrixDeterminant(const Matrix3& m)
{
    const Real value = m[0][0] * (Real{m[1][1]} * m[2][2] - Real{m[2][1]} * m[1][2]) -
                       m[0][1] * (Real{m[1][0]} * m[2][2] - Real{m[2][0]} * m[1][2]) +
                       m[0][2] * (Real{m[1][0]} * m[2][1] - Real{m[2][0]} * m[1][1]);
    return static_cast<float>(value);
}

std::optional<Matrix3> InvertMatrix(const Matrix3& m)
{
    const float determinant = MatrixDeterminant(m);
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    const float factor = static_cast<float>(1.0L / determinant);
    if (!std::isfinite(factor) || factor == 0)
        return std::nullopt;
    Matrix3 inverse{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[i][j] = static_cast<float>(factor * Cofactor(m, j, i));
    return inverse;
}

Vector3 MillerToCartesian(const CrystalModel& model, const Vector3& miller)
{
    Vector3 result{};
    for (int i = 0; i < 3; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j)
            sum = static_cast<float>(sum + Real{model.reciprocalAxes[i][j]} * miller[j]);
        result[i] = sum;
    }
    return result;
}

float VectorLength(const Vector3& v)
{
    return static_cast<float>(
        std::sqrt(Real{v[0]} * v[0] + Real{v[1]} * v[1] + Real{v[2]} * v[2]));
}

Vector3 ScaleVector(const Vector3& v, float factor)
{
    return {static_cast<float>(Real{factor} * v[0]), static_cast<float>(Real{factor} * v[1]),
            static_cast<float>(Real{factor} * v[2])};
}

NormalizedVector NormalizeVector(const Vector3& v)
{
    NormalizedVector result;
    result.length = VectorLength(v);
    if (result.length == 0.0f)
        return result;
    const float factor = static_cast<float>(1.0L / result.length);
    // A length so small that its reciprocal overflows has no usable direction.
    if (std::isfinite(factor))
        result.unit = ScaleVector(v, factor);
    return result;
}

void FacePlaneFromMiller(CrystalModel& model, int face)
{
    const MillerFace& miller = model.faceList[face];
    const Vector3 direction = MillerToCartesian(model, {miller.h, miller.k, miller.l});
    const Vector3 u = NormalizeVector(direction).unit;
    model.planeList[face] = FacePlane{-u[0], u[1], -u[2], miller.distance};
}

} // namespace quanvex
