#include "export/twin_model.h"

#include <algorithm>
#include <cmath>

namespace quanvex {

namespace {

constexpr int CompositionColour = 7;

// Whether the corner between its neighbours is no corner: the three lie on a line.
bool Straight(const Vec3& before, const Vec3& at, const Vec3& after, double tolerance)
{
    const Vec3 turn = Cross(Sub(at, before), Sub(after, at));
    return Length(turn) <= tolerance * (Length(Sub(at, before)) + Length(Sub(after, at)));
}

} // namespace

int TwinFacetColour(const CrystalModel& model, const IndividualFace& label)
{
    if (label.face < 1 || label.face > model.faceCount)
        return CompositionColour;
    return PaletteIndex(model.faceColour[static_cast<std::size_t>(label.face)]);
}

Solid TwinModelSolid(const TwinSolid& twin, const CrystalModel& model, double modelSize)
{
    Solid solid;
    solid.vertices = twin.vertices;
    const double tolerance = 1.0e-9 * twin.scale;
    for (const TwinFacet& facet : twin.facets) {
        SolidFace face;
        face.face = facet.label.face;
        face.individual = facet.label.individual;
        face.colour = TwinFacetColour(model, facet.label);
        face.normal = facet.normal;
        const std::size_t n = facet.corners.size();
        bool straightCorner = false;
        for (std::size_t k = 0; k < n && !straightCorner; ++k)
            straightCorner = Straight(twin.vertices[facet.corners[(k + n - 1) % n]], twin.vertices[facet.corners[k]],
                                      twin.vertices[facet.corners[(k + 1) % n]], tolerance);
        if (!straightCorner) {
            face.corners = facet.corners;
            solid.faces.push_back(std::move(face));
            continue;
        }
        Vec3 middle{0, 0, 0};
        for (std::uint32_t v : facet.corners)
            middle = Add(middle, Scaled(twin.vertices[v], 1.0 / static_cast<double>(n)));
        const auto centre = static_cast<std::uint32_t>(solid.vertices.size());
        solid.vertices.push_back(middle);
        for (std::size_t k = 0; k < n; ++k) {
            SolidFace triangle = face;
            triangle.corners = {centre, facet.corners[k], facet.corners[(k + 1) % n]};
            solid.faces.push_back(std::move(triangle));
        }
    }
    if (modelSize > 0.0 && !solid.vertices.empty()) {
        Vec3 low = solid.vertices.front(), high = low;
        for (const Vec3& p : solid.vertices)
            for (std::size_t i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
        const double width = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
        if (width > 0.0)
            for (Vec3& p : solid.vertices)
                for (double& c : p)
                    c *= modelSize / width;
    }
    return solid;
}

} // namespace quanvex
