/*
 * Turns a crystal model into a renumbered solid with outward-wound faces. MakeSolid refuses an
 * open crystal, then takes each face's ring from OutwardCorners, skips repeated corner sets and
 * adds vertices as faces first use them. Model faces, corners and vertex numbers count from 1,
 * while positions in the solid count from 0. ShadeOf and MaterialName stand apart and work from a
 * colour and an individual alone.
 */
#include "export/solid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "model/crystal_closure.h"
#include "platform/graphics.h"
#include "view/view_settings.h"

namespace quanvex {

namespace {

Vec3 At(const Vertex& v)
{
    return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

// The area vector of a polygon (Newell's method): it points to the side from
// which the polygon runs counter-clockwise.
Vec3 AreaVector(const CrystalModel& model, const std::vector<int>& corners)
{
    Vec3 sum{0.0, 0.0, 0.0};
    // The modulo brings in the closing edge. For the unit square (0,0,0), (1,0,0), (1,1,0),
    // (0,1,0) the third edge adds (1 - 0) * (1 + 1) to z and the others add 0, giving (0, 0, 2):
    // twice the area, along +z.
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Vec3 a = At(model.vertexTable[static_cast<std::size_t>(corners[k])]);
        const Vec3 b = At(model.vertexTable[static_cast<std::size_t>(corners[(k + 1) % corners.size()])]);
        sum[0] += (a[1] - b[1]) * (a[2] + b[2]);
        sum[1] += (a[2] - b[2]) * (a[0] + b[0]);
        sum[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return sum;
}

} // namespace

std::array<double, 3> ShadeOf(int colour, int individual)
{
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(colour))];
    std::array<double, 3> shade{rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
    if (individual <= 0)
        return shade;
    // A channel of 0.4 becomes 0.4 + 0.6 / 3 = 0.6 for an odd individual and about 0.27 for an
    // even one.
    for (double& c : shade)
        c = individual % 2 == 1 ? c + (1.0 - c) / 3.0 : c * 2.0 / 3.0;
    return shade;
}

std::string MaterialName(int colour, int individual)
{
    return "colour_" + std::to_string(colour) + (individual > 0 ? "_twin_" + std::to_string(individual) : "");
}

std::vector<int> OutwardCorners(const CrystalModel& model, int face)
{
    // The range test has to stand before faceVisible is read, since it guards that index.
    if (face < 1 || face > std::min<int>(model.faceCount, MaxFaces) || !model.faceVisible[face])
        return {};
    const CornerList& list = model.cornerLists[static_cast<std::size_t>(face)];
    if (list.count < 3 || list.count > MaxCornersPerFace)
        return {};
    const int vertexCount = std::clamp<int>(model.vertexCount, 0, MaxVertices);
    std::vector<int> corners;
    for (int k = 1; k <= list.count; ++k) {
        const int v = list.corner[static_cast<std::size_t>(k)];
        // One bad corner drops the whole face, as a ring with a gap would have another shape.
        if (v < 1 || v > vertexCount)
            return {};
        corners.push_back(v);
    }
    const FacePlane& plane = model.planeList[static_cast<std::size_t>(face)];
    const Vec3 area = AreaVector(model, corners);
    // Just the sign counts, so the plane's normal need not have unit length. A product of exactly
    // 0 keeps the listed order.
    if (area[0] * plane.nx + area[1] * plane.ny + area[2] * plane.nz < 0.0)
        std::reverse(corners.begin(), corners.end());
    return corners;
}

SolidResult MakeSolid(const CrystalModel& model, bool vertexTableScaled, double modelSize)
{
    SolidResult result;
    if (const std::optional<std::string> open = OpenCrystalWarning(model)) {
        result.problem = *open;
        return result;
    }
    const double unit = vertexTableScaled ? 1.0 / static_cast<double>(ModelMagnification) : 1.0;
    std::map<int, std::uint32_t> index;   // vertex number -> position in the solid
    // A face line given twice (the same plane, or planes a rounding apart)
    // gives two faces with the same corners: the solid has the face once.
    std::set<std::vector<int>> cornerSets;
    const int faceCount = std::clamp<int>(model.faceCount, 0, MaxFaces);
    for (int f = 1; f <= faceCount; ++f) {
        const std::vector<int> corners = OutwardCorners(model, f);
        if (corners.empty())
            continue;
        // Sorting a copy makes rings equal whatever their start or direction: 5, 2, 9 and 9, 5, 2
        // both become 2, 5, 9. The corners themselves keep their winding.
        std::vector<int> cornerSet = corners;
        std::sort(cornerSet.begin(), cornerSet.end());
        if (!cornerSets.insert(std::move(cornerSet)).second)
            continue;
        SolidFace face;
        face.face = f;
        face.colour = PaletteIndex(model.faceColour[static_cast<std::size_t>(f)]);
        const FacePlane& plane = model.planeList[static_cast<std::size_t>(f)];
        const double length = std::sqrt(static_cast<double>(plane.nx) * plane.nx +
                                         static_cast<double>(plane.ny) * plane.ny +
                                         static_cast<double>(plane.nz) * plane.nz);
        // A half turn is a rotation, so the winding stays counter-clockwise about the turned
        // normal. Normals and vertices must be turned alike.
        if (length > 0.0)
            face.normal = HalfTurnAboutY({plane.nx / length, plane.ny / length, plane.nz / length});
        for (int v : corners) {
            // The size before the push is the new vertex's position: a first face 7, 3, 9 gets 0,
            // 1, 2, and a later face naming 3 reuses 1.
            auto [at, added] = index.try_emplace(v, static_cast<std::uint32_t>(result.solid.vertices.size()));
            if (added) {
                const Vec3 p = HalfTurnAboutY(At(model.vertexTable[static_cast<std::size_t>(v)]));
                result.solid.vertices.push_back({p[0] * unit, p[1] * unit, p[2] * unit});
            }
            face.corners.push_back(at->second);
        }
        result.solid.faces.push_back(std::move(face));
    }
    if (result.solid.faces.empty()) {
        result.problem = "the crystal has no faces with corners";
        return result;
    }
    if (modelSize > 0.0)
        ScaleToSize(result.solid, modelSize);
    return result;
}

} // namespace quanvex
