#include "solid/mesh.h"

#include <algorithm>
#include <utility>

namespace quanvex {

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
    if (now > 0.0)
        for (Vec3& p : solid.vertices)
            for (double& c : p)
                c *= size / now;
}

void PutCornersOnEdges(Solid& solid, double tolerance)
{
    const std::vector<Vec3>& points = solid.vertices;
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
            std::sort(between.begin(), between.end());
            for (const auto& [t, v] : between)
                corners.push_back(v);
        }
        face.corners = std::move(corners);
    }
}

} // namespace quanvex
