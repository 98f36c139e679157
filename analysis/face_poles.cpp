#include "analysis/face_poles.h"

#include <algorithm>
#include <cmath>


namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double RadiansPerDegree = Pi / 180;

} // namespace

Mat33 PoleCellEdges(const Cell& cell)
{
    return CellEdges(CellFrameOf<double>(cell.a, cell.b, cell.c, cell.alpha * RadiansPerDegree,
                                         cell.beta * RadiansPerDegree, cell.gamma * RadiansPerDegree));
}

StereoFrame StandardStereoFrame()
{
    return {};
}

StereoFrame ScreenStereoFrame()
{
    // The eye is on the side of -x; screen rows run down along z.
    return {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
}

SpherePoint ProjectPole(const StereoFrame& frame, const Vec3& direction, PoleProjection projection)
{
    const Vec3 n = Normalized(direction);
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

Vec3 FaceNormal(const CrystalModel& model, int face)
{
    const Mat33 edges = PoleCellEdges(model.cell);
    // The normal of (hkl) is h a* + k b* + l c*, with the reciprocal edges
    // b x c, c x a, a x b (not divided by the volume).
    const Mat33 stars = CofactorRows(edges);
    const MillerFace& indices = model.faceList[face];
    Vec3 n{};
    for (int i = 0; i < 3; ++i)
        n[i] = indices.h * stars[0][i] + indices.k * stars[1][i] + indices.l * stars[2][i];
    // The volume's sign would turn every normal inwards in a left-handed cell.
    if (Dot(edges[0], Cross(edges[1], edges[2])) < 0)
        n = {-n[0], -n[1], -n[2]};
    return Normalized(n);
}

GoniometerAngles AnglesOfFace(const CrystalModel& model, int face)
{
    const Vec3 n = FaceNormal(model, face);
    const Mat33 edges = PoleCellEdges(model.cell);
    GoniometerAngles angles;
    angles.rho = std::acos(std::clamp(n[2], -1.0, 1.0)) / RadiansPerDegree;
    // The pole of (010) is b* = c x a, in the x-y plane; clockwise seen from +z
    // runs from it towards -(c x b*), which is the side of a.
    const Vec3 b0 = Normalized(Cross(edges[2], edges[0]));
    const Vec3 clockwise = Cross(b0, {0, 0, 1});
    const double along = Dot(n, b0), across = Dot(n, clockwise);
    if (std::hypot(along, across) < 1e-12)
        return angles;   // on the c axis: phi is not defined, 0
    double phi = std::atan2(across, along) / RadiansPerDegree;
    if (phi < 0)
        phi += 360;
    angles.phi = phi >= 360 ? 0 : phi;
    return angles;
}

Vec3 LatticeDirection(const CrystalModel& model, const std::array<double, 3>& uvw)
{
    return LatticeDirection(PoleCellEdges(model.cell), uvw);
}

} // namespace quanvex
