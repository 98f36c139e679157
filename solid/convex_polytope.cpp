#include "solid/convex_polytope.h"

#include <algorithm>
#include <cmath>

namespace quanvex {

namespace {

constexpr double BoxOfScale = 1.0e3;

// Two unit vectors u, v in the plane with u x v along the normal, so that
// angles measured from u towards v run counter-clockwise seen from outside.
std::array<Vec3, 2> PlaneAxes(const Vec3& normal)
{
    const Vec3 helper = std::fabs(normal[0]) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 u = Normalized(Cross(helper, normal));
    return {u, Cross(normal, u)};
}

// The point where the segment from p to q meets the plane, computed from the
// endpoint that sorts first, so that the two faces sharing an edge find the
// same point.
Vec3 Crossing(const Vec3& p, double sp, const Vec3& q, double sq)
{
    if (q < p)
        return Crossing(q, sq, p, sp);
    const double t = sp / (sp - sq);
    return Add(p, Scaled(Sub(q, p), t));
}

// Drops corners that repeat their predecessor (closer than the tolerance).
std::vector<Vec3> WithoutRepeats(std::vector<Vec3> corners, double tolerance)
{
    std::vector<Vec3> kept;
    for (const Vec3& c : corners)
        if (kept.empty() || Length(Sub(c, kept.back())) > tolerance)
            kept.push_back(c);
    while (kept.size() > 1 && Length(Sub(kept.front(), kept.back())) <= tolerance)
        kept.pop_back();
    return kept;
}

// A face worth keeping: at least three corners and wider than the tolerance.
bool HasArea(const std::vector<Vec3>& corners, double tolerance)
{
    if (corners.size() < 3)
        return false;
    double longest = 0;
    for (std::size_t k = 0; k < corners.size(); ++k)
        longest = std::max(longest, Length(Sub(corners[(k + 1) % corners.size()], corners[k])));
    return PolygonArea(corners) > tolerance * longest;
}

// The cap a cut leaves on the plane: the points found on it, in order about
// their middle, counter-clockwise seen from outside.
std::vector<Vec3> CapCorners(std::vector<Vec3> points, const Vec3& normal, double tolerance)
{
    std::vector<Vec3> distinct;
    for (const Vec3& p : points)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Vec3& q) { return Length(Sub(p, q)) <= tolerance; }))
            distinct.push_back(p);
    if (distinct.size() < 3)
        return {};
    Vec3 middle{0, 0, 0};
    for (const Vec3& p : distinct)
        middle = Add(middle, p);
    middle = Scaled(middle, 1.0 / static_cast<double>(distinct.size()));
    const std::array<Vec3, 2> axes = PlaneAxes(normal);
    const Vec3 u = axes[0], v = axes[1];
    std::sort(distinct.begin(), distinct.end(), [&](const Vec3& a, const Vec3& b) {
        const Vec3 da = Sub(a, middle), db = Sub(b, middle);
        return std::atan2(Dot(da, v), Dot(da, u)) < std::atan2(Dot(db, v), Dot(db, u));
    });
    return distinct;
}

} // namespace

double PolygonArea(std::span<const Vec3> corners)
{
    Vec3 sum{0, 0, 0};
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
        sum = Add(sum, Cross(Sub(corners[k], corners[0]), Sub(corners[k + 1], corners[0])));
    return Length(sum) / 2.0;
}

ConvexPolytope PolytopeFromPlanes(std::span<const LabelledPlane> planes, double scale)
{
    const double half = BoxOfScale * scale;
    ConvexPolytope box;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {1.0, -1.0}) {
            Vec3 normal{0, 0, 0};
            normal[axis] = side;
            const auto [u, v] = PlaneAxes(normal);
            PolytopeFace face{{normal, half, IndividualFace{-1, 0}}, {}};
            const Vec3 centre = Scaled(normal, half);
            for (const auto& [du, dv] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}})
                face.corners.push_back(Add(centre, Add(Scaled(u, du * half), Scaled(v, dv * half))));
            box.faces.push_back(std::move(face));
        }
    const double tolerance = 1.0e-9 * scale;
    for (const LabelledPlane& plane : planes)
        if (Length(plane.normal) > 0)
            box = ClipPolytope(box, plane, tolerance);
    return box;
}

ConvexPolytope ClipPolytope(const ConvexPolytope& polytope, const LabelledPlane& plane, double tolerance)
{
    ConvexPolytope clipped;
    std::vector<Vec3> onPlane;
    bool covered = false;   // a face already lies on the plane, turned the same way
    for (const PolytopeFace& face : polytope.faces) {
        const std::size_t n = face.corners.size();
        std::vector<double> side(n);
        bool anyOut = false, anyIn = false;
        for (std::size_t k = 0; k < n; ++k) {
            side[k] = Dot(plane.normal, face.corners[k]) - plane.offset;
            anyOut = anyOut || side[k] > tolerance;
            anyIn = anyIn || side[k] < -tolerance;
        }
        if (!anyOut && !anyIn) {
            // The face lies on the plane: kept if it faces the same way, and
            // then the plane adds no face; facing the other way, the polyhedron
            // is flat against the plane's outside and nothing is left.
            if (Dot(face.plane.normal, plane.normal) < 0)
                return {};
            covered = true;
            clipped.faces.push_back(face);
            continue;
        }
        if (!anyOut) {
            for (std::size_t k = 0; k < n; ++k)
                if (std::fabs(side[k]) <= tolerance)
                    onPlane.push_back(face.corners[k]);
            clipped.faces.push_back(face);
            continue;
        }
        std::vector<Vec3> kept;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t next = (k + 1) % n;
            const Vec3& p = face.corners[k];
            const Vec3& q = face.corners[next];
            if (side[k] <= tolerance) {
                kept.push_back(p);
                if (side[k] >= -tolerance)
                    onPlane.push_back(p);
            }
            if ((side[k] < -tolerance && side[next] > tolerance) || (side[k] > tolerance && side[next] < -tolerance)) {
                const Vec3 crossing = Crossing(p, side[k], q, side[next]);
                kept.push_back(crossing);
                onPlane.push_back(crossing);
            }
        }
        kept = WithoutRepeats(std::move(kept), tolerance);
        if (HasArea(kept, tolerance))
            clipped.faces.push_back({face.plane, std::move(kept)});
    }
    if (!covered) {
        std::vector<Vec3> cap = CapCorners(std::move(onPlane), plane.normal, tolerance);
        if (HasArea(cap, tolerance))
            clipped.faces.push_back({plane, std::move(cap)});
    }
    if (clipped.Empty())
        return {};
    return clipped;
}

ConvexPolytope TransformPolytope(const ConvexPolytope& polytope, const Mat33& rotation, const Vec3& shift,
                                 int individual)
{
    const double determinant = Dot(rotation[0], Cross(rotation[1], rotation[2]));
    ConvexPolytope image;
    for (const PolytopeFace& face : polytope.faces) {
        PolytopeFace turned;
        turned.plane.normal = Apply(rotation, face.plane.normal);
        turned.plane.offset = face.plane.offset + Dot(turned.plane.normal, shift);
        turned.plane.label = {individual, face.plane.label.face};
        for (const Vec3& c : face.corners)
            turned.corners.push_back(Add(Apply(rotation, c), shift));
        // A mirror turns the winding about: put it back.
        if (determinant < 0)
            std::reverse(turned.corners.begin(), turned.corners.end());
        image.faces.push_back(std::move(turned));
    }
    return image;
}

double PolytopeVolume(const ConvexPolytope& polytope)
{
    double sixfold = 0;
    for (const PolytopeFace& face : polytope.faces)
        for (std::size_t k = 1; k + 1 < face.corners.size(); ++k)
            sixfold += Dot(face.corners[0], Cross(face.corners[k], face.corners[k + 1]));
    return sixfold / 6.0;
}

double PolytopeReach(const ConvexPolytope& polytope)
{
    double reach = 0;
    for (const PolytopeFace& face : polytope.faces)
        for (const Vec3& c : face.corners)
            reach = std::max(reach, Length(c));
    return reach;
}

} // namespace quanvex
