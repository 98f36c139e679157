/*
 * Builds the matrices of the unit cell and uses them to turn each face's Miller indices into a
 * plane with a unit normal. The cell is tested step by step and its matrices are handed over only
 * when every test has passed, so checking a cell and setting up a model share one path. The
 * reciprocal matrix must be in the model before planes are made, since every normal is computed
 * through it. Sums and products run in long double and are rounded to float at fixed points, so
 * moving a cast can change results.
 */
#include "model/face_planes.h"

#include <cmath>

#include "model/text_stream.h"

namespace quanvex {
namespace {

using Real = long double;

// The relative volume is 1 for a cell with right angles and shrinks as it flattens. With alpha and
// beta at 90 degrees it equals sin gamma, so gamma = 0.005 degrees gives about 0.000087 and is
// refused.
constexpr Real MinimumRelativeVolume = 1e-4L;

// The float matrix's entries, exact in long double.
std::array<std::array<Real, 3>, 3> Widened(const Matrix3& m)
{
    std::array<std::array<Real, 3>, 3> wide{};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            wide[r][s] = m[r][s];
    return wide;
}

// Builds both matrices, or says why the cell cannot have them. Every test
// comes before the division or root it protects.
CellCheck BuildAxes(const Cell& cell, Matrix3& axes, Matrix3& reciprocal)
{
    // Values and names run in the same order, edges at 0 to 2 and angles at 3 to 5; the loops
    // below rely on that split.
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

    const Real a = cell.a, b = cell.b, c = cell.c;
    const CellFrame<Real> frame = CellFrameOf<Real>(a, b, c, cell.alpha * RadiansPerDegree,
                                                    cell.beta * RadiansPerDegree, cell.gamma * RadiansPerDegree);
    if (frame.flat)
        return {"the cell angle alpha makes the cell flat"};
    // For alpha = beta = 30 and gamma = 90 degrees, skew is -0.75 and the square comes to a * a *
    // (0.25 - 2.25), below 0: gamma may not exceed alpha + beta. The frame takes the root of 0 in
    // such a case, so this test is what stops the cell.
    if (frame.squaredAx < 0)
        return {"the cell angles alpha, beta and gamma cannot close a cell "
                "(negative radicand in the a edge)"};

    // The edges are rounded to float first, and the determinant and inverse are then taken from
    // the rounded matrix, so they match the axes that are stored.
    Matrix3 m{};
    for (int e = 0; e < 3; ++e)
        for (int x = 0; x < 3; ++x)
            m[e][x] = static_cast<float>(frame.edges[e][x]);

    // The volume of the cell relative to that of a cube of its edges; the
    // rounded radian factor keeps a truly flat cell from giving exactly 0.
    const float determinant = MatrixDeterminant(m);
    // Dividing by the product of the edges makes the limit independent of the cell's size. An
    // infinite determinant passes here and is caught by the next test.
    if (determinant == 0 || std::fabs(determinant / (a * b * c)) < MinimumRelativeVolume)
        return {"the cell is flat: its axes have a zero determinant"};
    const std::optional<Matrix3> inverse = InvertMatrix(m);
    if (!std::isfinite(determinant) || !inverse)
        return {"the cell's volume is too large or too small to compute with"};
    // Written only now, so every refusal above leaves the caller's matrices untouched.
    axes = m;
    reciprocal = *inverse;
    return {};
}

} // namespace

CellCheck CheckCell(const Cell& cell)
{
    // The matrices are scratch space and are dropped; only the verdict is returned.
    Matrix3 axes{}, reciprocal{};
    return BuildAxes(cell, axes, reciprocal);
}

CellCheck ComputeCellAxes(CrystalModel& model)
{
    return BuildAxes(model.cell, model.cellAxes, model.reciprocalAxes);
}

float MatrixDeterminant(const Matrix3& m)
{
    return static_cast<float>(Determinant(Widened(m)));
}

std::optional<Matrix3> InvertMatrix(const Matrix3& m)
{
    const float determinant = MatrixDeterminant(m);
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    const float factor = static_cast<float>(1.0L / determinant);
    // A very small determinant passes the test for 0 yet has no float reciprocal: 1e-39 would need
    // 1e39, beyond the float range.
    if (!std::isfinite(factor) || factor == 0)
        return std::nullopt;
    const std::array<std::array<Real, 3>, 3> cofactors = CofactorRows(Widened(m));
    Matrix3 inverse{};
    // The indices of the cofactors are swapped because the inverse is the transposed cofactor
    // matrix over the determinant. The reciprocal axes therefore stand in its columns, while the
    // cell's edges are rows.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[i][j] = static_cast<float>(factor * cofactors[j][i]);
    return inverse;
}

Vec3f MillerToCartesian(const CrystalModel& model, const Vec3f& miller)
{
    Vec3f result{};
    for (int i = 0; i < 3; ++i) {
        // The running sum is a float and is rounded after each term, so the order of the terms is
        // part of the result. In a right-angled cell with edges 2, 4 and 5, indices (1, 1, 0) give
        // about (0.5, 0.25, 0).
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j)
            sum = static_cast<float>(sum + Real{model.reciprocalAxes[i][j]} * miller[j]);
        result[i] = sum;
    }
    return result;
}

float VectorLength(const Vec3f& v)
{
    return static_cast<float>(
        std::sqrt(Real{v[0]} * v[0] + Real{v[1]} * v[1] + Real{v[2]} * v[2]));
}

Vec3f ScaleVector(const Vec3f& v, float factor)
{
    return {static_cast<float>(Real{factor} * v[0]), static_cast<float>(Real{factor} * v[1]),
            static_cast<float>(Real{factor} * v[2])};
}

NormalizedVector NormalizeVector(const Vec3f& v)
{
    NormalizedVector result;
    result.length = VectorLength(v);
    // Both early outcomes leave unit at (0, 0, 0), but the measured length is still reported.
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
    const Vec3f direction = MillerToCartesian(model, {miller.h, miller.k, miller.l});
    // Indices (0, 0, 0) have no direction and give a zero normal, which the in-plane projection of
    // the face assembly treats as a face without a normal.
    const Vec3f u = NormalizeVector(direction).unit;
    // In a right-angled cell, (1, 0, 0) has the unit normal (1, 0, 0) and is stored as (-1, 0, 0).
    // The distance is copied as given, not scaled by the length of the normal.
    model.planeList[face] = FacePlane{-u[0], u[1], -u[2], miller.distance};
}

} // namespace quanvex
