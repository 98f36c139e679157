/*
 * Turns the surface of a twin into a solid that keeps the twin's vertices and their numbering. A
 * facet with no corner in line with its neighbours is copied whole; another becomes triangles
 * about a new vertex, appended after the twin's own so that the facets' indices stay valid.
 * Scaling comes last, so that it reaches the added vertices too.
 */
#include "export/twin_model.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"

namespace quanvex {

namespace {

constexpr int CompositionColour = 7;

// Whether the corner between its neighbours is no corner: the three lie on a line.
bool Straight(const Vec3& before, const Vec3& at, const Vec3& after, double tolerance)
{
    const Vec3 turn = Cross(Sub(at, before), Sub(after, at));
    // The cross product is the product of both lengths and the sine of the turn, so the bound
    // works as a distance, not an angle. A corner that coincides with a neighbour counts as
    // straight too.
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
    const std::vector<Vec3>& points = twin.surface.vertices;
    Solid solid;
    solid.vertices = points;
    const double tolerance = 1.0e-9 * twin.scale;
    for (const SolidFace& facet : twin.surface.faces) {
        SolidFace face = facet;
        face.colour = TwinFacetColour(model, facet.Label());
        const std::size_t n = facet.corners.size();
        bool straightCorner = false;
        for (std::size_t k = 0; k < n && !straightCorner; ++k)
            straightCorner = Straight(points[facet.corners[(k + n - 1) % n]], points[facet.corners[k]],
                                      points[facet.corners[(k + 1) % n]], tolerance);
        if (!straightCorner) {
            solid.faces.push_back(std::move(face));
            continue;
        }
        Vec3 middle{0, 0, 0};
        for (std::uint32_t v : facet.corners)
            middle = Add(middle, Scaled(points[v], 1.0 / static_cast<double>(n)));
        const auto centre = static_cast<std::uint32_t>(solid.vertices.size());
        solid.vertices.push_back(middle);
        // A facet of 5 corners gives 5 triangles. The mean of the corners lies in the facet's
        // plane, so the normal copied with the face still holds.
        for (std::size_t k = 0; k < n; ++k) {
            SolidFace triangle = face;
            triangle.corners = {centre, facet.corners[k], facet.corners[(k + 1) % n]};
            solid.faces.push_back(std::move(triangle));
        }
    }
    if (modelSize > 0.0)
        ScaleToSize(solid, modelSize);
    return solid;
}

} // namespace quanvex
