/*
 * Measures a twin from its joined surface, apart from the volumes of the single individuals, which
 * come from their own polytopes. A first pass over the facets sums area and volume; a second
 * records which facet runs each directed edge, and a third pairs opposite runs into edges. The
 * pairing relies on facets sharing vertex indices and meeting edge to edge, as JoinSurface leaves
 * them.
 */
#include "solid/twin_measures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace quanvex {

namespace {

// Facets whose normals are this close lie in one plane: no edge between them.
constexpr double FlatCosine = 1.0 - 1.0e-12;

std::vector<Vec3> Corners(const TwinSolid& solid, const SolidFace& facet)
{
    std::vector<Vec3> corners;
    for (std::uint32_t v : facet.corners)
        corners.push_back(solid.surface.vertices[v]);
    return corners;
}

Vec3 Middle(const std::vector<Vec3>& corners)
{
    Vec3 sum{0, 0, 0};
    for (const Vec3& c : corners)
        sum = Add(sum, c);
    return Scaled(sum, 1.0 / static_cast<double>(corners.size()));
}

} // namespace

TwinMeasures MeasureTwin(const TwinSolid& solid)
{
    TwinMeasures measures;
    measures.individuals = static_cast<int>(solid.individuals.size());
    for (const ConvexPolytope& individual : solid.individuals)
        measures.individualVolumes.push_back(PolytopeVolume(individual));

    std::map<IndividualFace, double> areas;
    double sixfold = 0;
    for (const SolidFace& facet : solid.surface.faces) {
        const std::vector<Vec3> corners = Corners(solid, facet);
        const double area = PolygonArea(corners);
        // A face cut into several pieces by the other individuals adds up under its one label.
        areas[facet.Label()] += area;
        measures.surfaceArea += area;
        // The facet is fanned into triangles from corner 0, each giving six times the signed
        // volume of its tetrahedron with the origin. Outward winding sets the signs: a cube of
        // side 2 about the origin gives 8 per face, 48 in all, so 8 after the division.
        for (std::size_t k = 1; k + 1 < corners.size(); ++k)
            sixfold += Dot(corners[0], Cross(corners[k], corners[k + 1]));
    }
    measures.volume = sixfold / 6.0;
    for (const auto& [label, area] : areas)
        measures.faces.push_back({label, area});

    // Each edge of the surface, found from the facet that runs it forwards.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> runs;
    for (std::size_t f = 0; f < solid.surface.faces.size(); ++f) {
        const auto& corners = solid.surface.faces[f].corners;
        for (std::size_t k = 0; k < corners.size(); ++k)
            runs[{corners[k], corners[(k + 1) % corners.size()]}] = f;
    }
    const double tolerance = 1.0e-9 * solid.scale;
    std::map<std::tuple<IndividualFace, IndividualFace, bool>, TwinEdge> edges;
    for (const auto& [edge, f] : runs) {
        // An edge stands in the map once for each direction; taking only the run from lower to
        // higher index counts its length once.
        if (edge.first > edge.second)
            continue;
        const auto back = runs.find({edge.second, edge.first});
        if (back == runs.end())
            continue;
        const SolidFace& one = solid.surface.faces[f];
        const SolidFace& other = solid.surface.faces[back->second];
        const double cosine = Dot(one.normal, other.normal);
        // Pieces of one cut face, or coplanar faces of two individuals, meet here without a fold.
        if (cosine > FlatCosine)
            continue;
        // Re-entrant where the other facet rises above this one's plane.
        const bool reentrant = Dot(one.normal, Middle(Corners(solid, other))) - one.offset > tolerance;
        const bool ordered = one.Label() < other.Label();
        // The key includes the fold's direction, so two faces that meet both ways get two entries;
        // separate stretches of the same kind add their lengths.
        TwinEdge& entry = edges[{ordered ? one.Label() : other.Label(), ordered ? other.Label() : one.Label(), reentrant}];
        entry.a = ordered ? one.Label() : other.Label();
        entry.b = ordered ? other.Label() : one.Label();
        entry.reentrant = reentrant;
        entry.angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
        entry.length += Length(Sub(solid.surface.vertices[edge.second], solid.surface.vertices[edge.first]));
    }
    for (const auto& [key, edge] : edges)
        if (!edge.reentrant)
            measures.edges.push_back(edge);
    for (const auto& [key, edge] : edges)
        if (edge.reentrant)
            measures.edges.push_back(edge);
    return measures;
}

} // namespace quanvex
