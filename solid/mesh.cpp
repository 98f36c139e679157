/*
 * Measures a solid, scales it, turns it to stand on the plane z = 0, and makes faces that meet
 * along an edge list the same corners there. All of this changes the caller's solid in place.
 * Vertices are moved but never added, removed or renumbered, so the indices held by the faces stay
 * valid.
 */
#include "solid/mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quanvex {

// The extent along the axes, which changes as the solid turns: an upright unit cube gives 1 here,
// but about 1.73 in Diameter.
double LargestWidth(const Solid& solid)
{
    if (solid.vertices.empty())
        return 0;
    Vec3 low = solid.vertices.front(), high = low;
    for (const Vec3& p : solid.vertices)
        for (std::size_t i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

// Compares every pair of vertices, so the time grows with the square of their number; fewer than
// two give 0.
double Diameter(const Solid& solid)
{
    double largest = 0;
    for (std::size_t v = 0; v < solid.vertices.size(); ++v)
        for (std::size_t w = v + 1; w < solid.vertices.size(); ++w)
            largest = std::max(largest, Length(Sub(solid.vertices[v], solid.vertices[w])));
    return largest;
}

void ScaleToSize(Solid& solid, double size)
{
    const double now = Diameter(solid);
    // With no vertices, or all in one point, the diameter is 0 and the division below must not
    // happen.
    if (now > 0.0)
        for (Vec3& p : solid.vertices)
            for (double& c : p)
                c *= size / now;
}

void StandOn(Solid& solid, const Vec3& down)
{
    // The turn that takes down onto -z: about down x (-z) by the angle between them.
    const Vec3 target{0, 0, -1};
    const Vec3 n = Normalized(down);
    const double cosine = Dot(n, target);
    Mat33 turn = IdentityMatrix();
    // When down is nearly +z the divisor 1 + cosine below vanishes and the cross product gives no
    // axis.
    if (cosine < -1 + 1e-12) {
        turn = {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{0, 0, -1}};   // half a turn about x
    } else {
        const Vec3 v = Cross(n, target);
        const double k = 1 / (1 + cosine);
        const Mat33 cross{Vec3{0, -v[2], v[1]}, Vec3{v[2], 0, -v[0]}, Vec3{-v[1], v[0], 0}};
        const Mat33 square = MatrixProduct(cross, cross);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                turn[r][c] += cross[r][c] + k * square[r][c];
    }
    // Without vertices a lowest of INFINITY would spoil the face offsets below.
    double lowest = solid.vertices.empty() ? 0 : INFINITY;
    for (Vec3& p : solid.vertices) {
        p = Apply(turn, p);
        lowest = std::min(lowest, p[2]);
    }
    for (Vec3& p : solid.vertices)
        p[2] -= lowest;
    for (SolidFace& face : solid.faces) {
        face.normal = Apply(turn, face.normal);
        // The turn about the origin leaves offsets alone; only the lift changes them. With lowest
        // -2, a top face with normal (0, 0, 1) and offset 3 gets 5.
        face.offset -= face.normal[2] * lowest;
    }
}

void PutCornersOnEdges(Solid& solid, double tolerance)
{
    const std::vector<Vec3>& points = solid.vertices;
    // Vertices that no face uses must not become corners.
    std::vector<bool> used(points.size(), false);
    for (const SolidFace& face : solid.faces)
        for (std::uint32_t v : face.corners)
            used[v] = true;
    for (SolidFace& face : solid.faces) {
        std::vector<std::uint32_t> corners;
        const std::size_t n = face.corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t a = face.corners[k], b = face.corners[(k + 1) % n];
            corners.push_back(a);
            const Vec3 edge = Sub(points[b], points[a]);
            const double length = Length(edge);
            if (length == 0)
                continue;
            const Vec3 along = Scaled(edge, 1.0 / length);
            std::vector<std::pair<double, std::uint32_t>> between;
            for (std::uint32_t v = 0; v < points.size(); ++v) {
                if (!used[v] || v == a || v == b)
                    continue;
                const Vec3 offset = Sub(points[v], points[a]);
                const double t = Dot(offset, along);
                if (t <= tolerance || t >= length - tolerance)
                    continue;
                if (Length(Sub(offset, Scaled(along, t))) <= tolerance)
                    between.emplace_back(t, v);
            }
            // Order from a towards b: finds at 3 and 1 on an edge of length 4 go in as 1, 3.
            std::sort(between.begin(), between.end());
            for (const auto& [t, v] : between)
                corners.push_back(v);
        }
        face.corners = std::move(corners);
    }
}

} // namespace quanvex
