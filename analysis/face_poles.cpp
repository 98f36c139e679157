#include "analysis/face_poles.h"

#include <algorithm>
#include <cmath>

#include "analysis/directions.h"

namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double RadiansPerDegree = Pi / 180;

// The cell edges as rows (a, b, c) in the model's frame, in double: c along
// z, b in the y-z plane, as the construction builds them.
std::array<Direction, 3> CellEdges(const Cell& cell)
{
    const double alpha = cell.alpha * RadiansPerDegree, beta = cell.beta * RadiansPerDegree;
    const double gamma = cell.gamma * RadiansPerDegree;
    const double sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    const double sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const double skew = std::cos(gamma) - cosAlpha * cosBeta;
    const double a = cell.a, b = cell.b, c = cell.c;
    const double radicand = std::max(0.0, a * a * (sinBeta * sinBeta - skew * skew / (sinAlpha * sinAlpha)));
    return {{{std::sqrt(radicand), a * skew / sinAlpha, a * cosBeta},
             {0, b * sinAlpha, b * cosAlpha},
             {0, 0, c}}};
}

} // namespace

StereoFrame StandardStereoFrame()
{
    return {};
}

StereoFrame ScreenStereoFrame()
{
    // The eye is on the side of -x; screen rows run down along z.
    return {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
}

SpherePoint ProjectPole(const StereoFrame& frame, const Direction& direction, PoleProjection projection)
{
    const Direction n = Unit(direction);
    SpherePoint point;
    const double x = Dot(n, frame.right), y = Dot(n, frame.up);
    double t = Dot(n, frame.toward);
    // A pole within rounding of the primitive lies on it, in both hemispheres:
    // within a microradian, as the 32-bit planes of a turned crystal give it.
    constexpr double OnPrimitive = 1e-6;
    point.onPrimitive = std::abs(t) <= OnPrimitive;
    point.upper = t >= -OnPrimitive;
    t = std::abs(t);
    if (projection == PoleProjection::Stereographic) {
        point.x = x / (1 + t);
        point.y = y / (1 + t);
    } else {
        // Lambert's equal-area projection scaled to the unit primitive: r = sqrt(1 - t).
        const double across = std::sqrt(x * x + y * y);
        const double r = std::sqrt(std::max(0.0, 1 - t));
        point.x = across > 0 ? x / across * r : 0;
        point.y = across > 0 ? y / across * r : 0;
    }
    return point;
}

Direction FaceNormal(const CrystalModel& model, int face)
{
    const std::array<Direction, 3> edges = CellEdges(model.cell);
    // The normal of (hkl) is h a* + k b* + l c*, with the reciprocal edges from the cross products.
    const Direction aStar = Cross(edges[1], edges[2]), bStar = Cross(edges[2], edges[0]), cStar = Cross(edges[0], edges[1]);
    const MillerFace& indices = model.faceList[face];
    Direction n{};
    for (int i = 0; i < 3; ++i)
        n[i] = indices.h * aStar[i] + indices.k * bStar[i] + indices.l * cStar[i];
    // The volume's sign would turn every normal inwards in a left-handed cell.
    if (Dot(edges[0], Cross(edges[1], edges[2])) < 0)
        n = {-n[0], -n[1], -n[2]};
    return Unit(n);
}

GoniometerAngles AnglesOfFace(const CrystalModel& model, int face)
{
    const Direction n = FaceNormal(model, face);
    const std::array<Direction, 3> edges = CellEdges(model.cell);
    GoniometerAngles angles;
    angles.rho = std::acos(std::clamp(n[2], -1.0, 1.0)) / RadiansPerDegree;
    // The pole of (010) is b* = c x a, in the x-y plane; clockwise seen from +z
    // runs from it towards -(c x b*), which is the side of a.
    const Direction b0 = Unit(Cross(edges[2], edges[0]));
    const Direction clockwise = Cross(b0, {0, 0, 1});
    const double along = Dot(n, b0), across = Dot(n, clockwise);
    if (std::hypot(along, across) < 1e-12)
        return angles;   // on the c axis: phi is not defined, 0
    double phi = std::atan2(across, along) / RadiansPerDegree;
    if (phi < 0)
        phi += 360;
    angles.phi = phi >= 360 ? 0 : phi;
    return angles;
}

Direction LatticeDirection(const CrystalModel& model, const std::array<double, 3>& uvw)
{
    const std::array<Direction, 3> edges = CellEdges(model.cell);
    Direction r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[j] += uvw[static_cast<std::size_t>(i)] * edges[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return r;
}

} // namespace quanvex
