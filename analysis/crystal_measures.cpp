#include "analysis/crystal_measures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include "analysis/exact_planes.h"
#include "analysis/face_poles.h"
#include "analysis/vanishing_distance.h"
#include "model/corner_search.h"
#include "model/crystal_closure.h"
#include "model/face_assembly.h"
#include "model/face_planes.h"
#include "model/vertex_enumeration.h"

namespace quanvex {
namespace {

// Planes whose normals make a smaller determinant than this (about the build's
// singularity threshold, squared) do not fix a point.
constexpr long double Unfixed = 1e-12L;
// A fitted corner may lie this far off the plane of one of its faces, relative
// to the crystal's size: the build's planes are 32-bit and its corners are
// decided within rounding of them (model/corner_search.h), the planes here
// are exact.
constexpr double OffPlaneLimit = 1e-4;

// A shape file keeps each plane's distance with 3 decimals beside its
// description line; they differ by more only when one of them was edited.
constexpr double WrittenDistanceLimit = 0.001;

// The faces whose polygons make the surface: present ones with 3 corners or
// more, less any on the plane of an earlier face, whose polygon would count twice.
std::vector<bool> SurfaceFaces(const CrystalModel& model, const std::vector<int>& earlierOnPlane)
{
    std::vector<bool> surface(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1, false);
    for (int i = 1; i <= model.faceCount; ++i)
        surface[static_cast<std::size_t>(i)] = model.faceVisible[i] && model.cornerLists[i].count >= SmallestFace &&
                                               earlierOnPlane[static_cast<std::size_t>(i)] == 0;
    return surface;
}

// The corners, each the least-squares point of the planes of the faces that
// hold it: the exact meeting point where the planes meet in one point.
struct Corners {
    std::vector<Vec3> at;       // 1-based, as the vertex table
    std::vector<bool> used;     // a corner of some face's polygon
    std::string problem;
};

Corners FitCorners(const CrystalModel& model, const ExactPlanes& exact, const std::vector<bool>& surface)
{
    const std::size_t count = static_cast<std::size_t>(model.vertexCount) + 1;
    std::vector<std::array<long double, 9>> normalMatrix(count, std::array<long double, 9>{});
    std::vector<std::array<long double, 3>> rightSide(count, std::array<long double, 3>{});
    Corners corners{std::vector<Vec3>(count, Vec3{}), std::vector<bool>(count, false), {}};
    for (int i = 1; i <= model.faceCount; ++i) {
        if (!surface[static_cast<std::size_t>(i)])
            continue;
        const ExactFace& face = exact.faces[static_cast<std::size_t>(i)];
        const CornerList& list = model.cornerLists[i];
        for (int k = 1; k <= list.count; ++k) {
            const std::size_t v = list.corner[k];
            corners.used[v] = true;
            for (int r = 0; r < 3; ++r) {
                for (int s = 0; s < 3; ++s)
                    normalMatrix[v][3 * r + s] += (long double)face.normal[r] * face.normal[s];
                rightSide[v][r] += (long double)face.normal[r] * face.distance;
            }
        }
    }
    for (std::size_t v = 1; v < count; ++v) {
        if (!corners.used[v])
            continue;
        const auto& m = normalMatrix[v];
        const auto& b = rightSide[v];
        auto det = [](long double a0, long double a1, long double a2, long double a3, long double a4,
                      long double a5, long double a6, long double a7, long double a8) {
            return a0 * (a4 * a8 - a5 * a7) - a1 * (a3 * a8 - a5 * a6) + a2 * (a3 * a7 - a4 * a6);
        };
        const long double d = det(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
        if (!(d > Unfixed)) {
            corners.problem = "corner " + std::to_string(v) + " does not lie on three faces that fix it";
            return corners;
        }
        corners.at[v] = {double(det(b[0], m[1], m[2], b[1], m[4], m[5], b[2], m[7], m[8]) / d),
                         double(det(m[0], b[0], m[2], m[3], b[1], m[5], m[6], b[2], m[8]) / d),
                         double(det(m[0], m[1], b[0], m[3], m[4], b[1], m[6], m[7], b[2]) / d)};
    }
    double size = 0;
    for (std::size_t v = 1; v < count; ++v)
        if (corners.used[v])
            size = std::max(size, Length(corners.at[v]));
    for (int i = 1; i <= model.faceCount; ++i) {
        if (!surface[static_cast<std::size_t>(i)])
            continue;
        const ExactFace& face = exact.faces[static_cast<std::size_t>(i)];
        const CornerList& list = model.cornerLists[i];
        for (int k = 1; k <= list.count; ++k)
            if (std::fabs(Dot(face.normal, corners.at[list.corner[k]]) - face.distance) >
                OffPlaneLimit * (size + std::fabs(face.distance))) {
                corners.problem = "corner " + std::to_string(list.corner[k]) + " does not lie on the plane of face " +
                                  std::to_string(i);
                return corners;
            }
    }
    return corners;
}

// The faces whose polygons hold each outline segment, by its two corners.
using SegmentFaces = std::map<std::pair<int, int>, std::vector<int>>;

SegmentFaces FacesBySegment(const CrystalModel& model, const std::vector<bool>& surface)
{
    SegmentFaces faces;
    for (int i = 1; i <= model.faceCount; ++i) {
        if (!surface[static_cast<std::size_t>(i)])
            continue;
        const CornerList& list = model.cornerLists[i];
        for (int k = 1; k <= list.count; ++k) {
            const int a = list.corner[k], b = list.corner[k + 1];
            if (a != b)
                faces[{std::min(a, b), std::max(a, b)}].push_back(i);
        }
    }
    return faces;
}

// The face across the segment from face i, or 0.
int Across(const SegmentFaces& faces, int i, int a, int b)
{
    const auto found = faces.find({std::min(a, b), std::max(a, b)});
    if (found != faces.end())
        for (int f : found->second)
            if (f != i)
                return f;
    return 0;
}

// Where three planes meet, or nothing when they do not fix a point.
std::optional<Vec3> MeetingPoint(const ExactFace& a, const ExactFace& b, const ExactFace& c)
{
    const Vec3 bc = Cross(b.normal, c.normal), ca = Cross(c.normal, a.normal), ab = Cross(a.normal, b.normal);
    const double determinant = Dot(a.normal, bc);
    if (!(std::fabs(determinant) >= double(SingularDeterminant)))
        return std::nullopt;
    Vec3 p{};
    for (int q = 0; q < 3; ++q)
        p[q] = (a.distance * bc[q] + b.distance * ca[q] + c.distance * ab[q]) / determinant;
    return p;
}

// The area of face i's polygon, seen along its normal. Each corner is taken
// where face i meets the faces across its two outline segments: where more
// planes nearly meet at a corner, the polygon is then the face's own to the
// rounding of double precision, and its area too. A corner on a straight
// stretch (the same face across both segments) keeps its fitted point.
double PolygonArea(int i, const CrystalModel& model, const ExactPlanes& exact, const Corners& corners,
                   const SegmentFaces& faces)
{
    const CornerList& list = model.cornerLists[i];
    const ExactFace& face = exact.faces[static_cast<std::size_t>(i)];
    std::vector<Vec3> outline;
    for (int k = 1; k <= list.count; ++k) {
        const int before = list.corner[k == 1 ? list.count : k - 1], at = list.corner[k], after = list.corner[k + 1];
        const int g = Across(faces, i, before, at), h = Across(faces, i, at, after);
        std::optional<Vec3> p;
        if (g != 0 && h != 0 && g != h)
            p = MeetingPoint(face, exact.faces[static_cast<std::size_t>(g)], exact.faces[static_cast<std::size_t>(h)]);
        outline.push_back(p ? *p : corners.at[static_cast<std::size_t>(at)]);
    }
    Vec3 twice{0, 0, 0};
    for (std::size_t k = 1; k + 1 < outline.size(); ++k) {
        const Vec3 along = Cross(Sub(outline[k], outline[0]), Sub(outline[k + 1], outline[0]));
        for (int q = 0; q < 3; ++q)
            twice[q] += along[q];
    }
    return std::fabs(Dot(twice, face.normal)) / 2;
}

double AngleDegrees(const Vec3& u, const Vec3& v)
{
    return std::atan2(Length(Cross(u, v)), Dot(u, v)) * 180 / std::numbers::pi;
}

// The outlines of the faces cut from their planes by the other faces'
// half-spaces, in double precision: what the crystal's faces are where the
// corner lists cannot say it, because a segment of them lies on more than
// two polygons (a plane that passes within the construction's tolerance of a
// corner at a grazing angle cuts a thin face beside it).
struct Outline {
    std::vector<Vec3> corners;
    std::vector<int> across;   // across[k]: the face beyond the side from corner k to k + 1, 0 none
};

Outline CutOutline(const ExactPlanes& exact, int i, const std::vector<bool>& bounding, double reach)
{
    const ExactFace& face = exact.faces[static_cast<std::size_t>(i)];
    const Vec3 n = face.normal;
    const Vec3 helper = std::fabs(n[0]) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 u = Normalized(Cross(helper, n)), v = Cross(n, u);
    const Vec3 foot = Scaled(n, face.distance);
    const double half = 4 * (reach + std::fabs(face.distance));
    Outline outline;
    for (const auto& [a, b] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}}) {
        outline.corners.push_back(Add(foot, Add(Scaled(u, a * half), Scaled(v, b * half))));
        outline.across.push_back(0);
    }
    for (int j = 1; j < static_cast<int>(exact.faces.size()) && !outline.corners.empty(); ++j) {
        if (j == i || !bounding[static_cast<std::size_t>(j)])
            continue;
        const ExactFace& cut = exact.faces[static_cast<std::size_t>(j)];
        Outline kept;
        const std::size_t count = outline.corners.size();
        for (std::size_t k = 0; k < count; ++k) {
            const Vec3& p = outline.corners[k];
            const Vec3& q = outline.corners[(k + 1) % count];
            const double sp = Dot(cut.normal, p) - cut.distance, sq = Dot(cut.normal, q) - cut.distance;
            if (sp <= 0) {
                kept.corners.push_back(p);
                kept.across.push_back(outline.across[k]);
            }
            if ((sp <= 0) != (sq <= 0)) {
                kept.corners.push_back(Add(p, Scaled(Sub(q, p), sp / (sp - sq))));
                kept.across.push_back(sp <= 0 ? j : outline.across[k]);
            }
        }
        outline = std::move(kept);
    }
    return outline;
}

// The areas, edges and corners of the faces from their cut outlines.
struct CutSurface {
    std::vector<double> area;          // 1-based
    std::vector<EdgeMeasures> edges;
    std::vector<Vec3> corners;
};

CutSurface CutFaces(const ExactPlanes& exact, const std::vector<bool>& surface, double reach)
{
    CutSurface cut;
    cut.area.assign(exact.faces.size(), 0.0);
    std::map<std::pair<int, int>, double> lengths;
    // Sides shorter than this are where more planes meet within rounding.
    const double shortest = double(CornerTolerance) * reach;
    for (int i = 1; i < static_cast<int>(exact.faces.size()); ++i) {
        if (!surface[static_cast<std::size_t>(i)])
            continue;
        const Outline outline = CutOutline(exact, i, surface, reach);
        Vec3 twice{0, 0, 0};
        const std::size_t count = outline.corners.size();
        for (std::size_t k = 0; k < count; ++k) {
            const Vec3& p = outline.corners[k];
            const Vec3& q = outline.corners[(k + 1) % count];
            twice = Add(twice, Cross(p, q));
            cut.corners.push_back(p);
            const int j = outline.across[k];
            if (j > i && Length(Sub(q, p)) > shortest)
                lengths[{i, j}] += Length(Sub(q, p));
        }
        cut.area[static_cast<std::size_t>(i)] = std::fabs(Dot(twice, exact.faces[static_cast<std::size_t>(i)].normal)) / 2;
    }
    for (const auto& [faces, length] : lengths)
        cut.edges.push_back({faces.first, faces.second, length,
                             AngleDegrees(exact.faces[static_cast<std::size_t>(faces.first)].normal,
                                          exact.faces[static_cast<std::size_t>(faces.second)].normal)});
    return cut;
}

// Every outline segment shared by exactly two polygons is a piece of the edge
// between them; pieces of one edge (a corner on a straight stretch) are joined.
// closedSurface tells whether every segment was shared so, by four polygons or more.
// crowded tells whether some segment lies on more than two polygons.
std::vector<EdgeMeasures> Edges(const ExactPlanes& exact, const Corners& corners, const SegmentFaces& segments,
                                bool& closedSurface, bool& crowded)
{
    std::size_t sides = 0;
    closedSurface = true;
    crowded = false;
    std::vector<EdgeMeasures> pieces;
    for (const auto& [segment, faces] : segments) {
        sides += faces.size();
        closedSurface = closedSurface && faces.size() == 2;
        crowded = crowded || faces.size() > 2;
        if (faces.size() == 2)
            pieces.push_back({faces[0], faces[1],
                              Length(Sub(corners.at[static_cast<std::size_t>(segment.first)],
                                                corners.at[static_cast<std::size_t>(segment.second)])),
                              0});
    }
    closedSurface = closedSurface && sides >= 12;   // a tetrahedron's 4 triangles at least
    std::sort(pieces.begin(), pieces.end(), [](const EdgeMeasures& a, const EdgeMeasures& b) {
        return std::tie(a.faceA, a.faceB) < std::tie(b.faceA, b.faceB);
    });
    std::vector<EdgeMeasures> edges;
    for (const EdgeMeasures& piece : pieces) {
        if (!edges.empty() && edges.back().faceA == piece.faceA && edges.back().faceB == piece.faceB) {
            edges.back().length += piece.length;
            continue;
        }
        EdgeMeasures edge = piece;
        edge.angle = AngleDegrees(exact.faces[static_cast<std::size_t>(piece.faceA)].normal,
                                  exact.faces[static_cast<std::size_t>(piece.faceB)].normal);
        edges.push_back(edge);
    }
    return edges;
}

// Why the crystal is open, judged on the planes its description gives (a
// shape file's planes were turned by the view); nothing when it is closed.
std::optional<std::string> OpenProblem(const CrystalModel& model)
{
    const auto planes = std::make_unique<CrystalModel>(model);
    for (int i = 1; i <= planes->faceCount; ++i)
        FacePlaneFromMiller(*planes, i);
    return OpenCrystalWarning(*planes);
}

void MeasureForms(const FaceForms& forms, const ExactPlanes& exact, double scale, CrystalMeasures& m)
{
    std::vector<std::vector<int>> members(static_cast<std::size_t>(forms.count));
    for (int i = 1; i <= m.faceCount; ++i)
        members[static_cast<std::size_t>(forms.formOf[static_cast<std::size_t>(i)])].push_back(i);
    for (const std::vector<int>& faces : members) {
        FormMeasures form;
        form.firstFace = faces.front();
        form.faces = static_cast<int>(faces.size());
        for (int f : faces) {
            const FaceMeasures& face = m.faces[static_cast<std::size_t>(f - 1)];
            form.present += face.present ? 1 : 0;
            // A plane given twice in the form counts once.
            if (std::find(faces.begin(), faces.end(), face.samePlaneAs) == faces.end())
                form.area += face.area;
        }
        form.areaFraction = m.surfaceArea > 0 ? form.area / m.surfaceArea : 0;
        form.vanishesAt = faces.size() == 1 ? m.faces[static_cast<std::size_t>(faces.front() - 1)].vanishesAt
                                            : VanishingDistance(exact, faces, scale);
        m.forms.push_back(form);
    }
}

} // namespace

MeasureResult MeasureCrystal(const CrystalModel& model, const FaceForms& forms)
{
    MeasureResult result;
    for (int i = 1; i <= model.faceCount; ++i)
        if (!(std::fabs(double(model.planeList[i].distance) - double(model.faceList[i].distance)) <=
              WrittenDistanceLimit * std::max(1.0, std::fabs(double(model.faceList[i].distance))))) {
            result.problem = "the plane of face " + std::to_string(i) + " is not at the distance its line gives";
            return result;
        }
    const ExactPlanes exact = ComputeExactPlanes(model);
    // A face on the plane of an earlier one (a plane given twice, as (1 0 0)
    // and (2 0 0), or within the construction's tolerance of another).
    std::vector<int> earlierOnPlane = EarlierFacesOnPlane(model);
    earlierOnPlane.resize(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1, 0);
    const std::vector<bool> surface = SurfaceFaces(model, earlierOnPlane);
    const Corners corners = FitCorners(model, exact, surface);
    bool closedSurface = false, crowded = false;
    const SegmentFaces segments = FacesBySegment(model, surface);
    std::vector<EdgeMeasures> edges = Edges(exact, corners, segments, closedSurface, crowded);
    // Polygons that close around the crystal show it closed; otherwise the
    // planes decide, and name the open direction if there is one.
    if (!closedSurface)
        if (std::optional<std::string> open = OpenProblem(model)) {
            result.problem = *open;
            return result;
        }
    if (!corners.problem.empty()) {
        result.problem = corners.problem;
        return result;
    }

    CrystalMeasures& m = result.measures;
    m.faceCount = model.faceCount;
    m.vertexCount = model.vertexCount;
    double scale = 0;
    for (std::size_t v = 1; v < corners.at.size(); ++v)
        if (corners.used[v])
            scale = std::max(scale, Length(corners.at[v]));
    // Where the corner lists leave it open which faces meet where, the faces
    // are cut from their planes.
    std::optional<CutSurface> cut;
    if (crowded)
        cut = CutFaces(exact, surface, scale);

    double threeVolumes = 0;
    for (int i = 1; i <= model.faceCount; ++i) {
        const ExactFace& plane = exact.faces[static_cast<std::size_t>(i)];
        FaceMeasures face;
        face.hkl = {DecimalValue(model.faceList[i].h), DecimalValue(model.faceList[i].k),
                    DecimalValue(model.faceList[i].l)};
        face.distance = plane.distance;
        face.colour = model.faceColour[i];
        face.present = model.faceVisible[i];
        face.corners = model.cornerLists[i].count;
        face.pole = ProjectPole(StandardStereoFrame(), FaceNormal(model, i), PoleProjection::Stereographic);
        face.angles = AnglesOfFace(model, i);
        face.samePlaneAs = earlierOnPlane[static_cast<std::size_t>(i)];
        const int moved[] = {i};
        face.vanishesAt = VanishingDistance(exact, moved, scale);
        m.presentCount += face.present ? 1 : 0;
        if (surface[static_cast<std::size_t>(i)]) {
            face.area = cut ? cut->area[static_cast<std::size_t>(i)] : PolygonArea(i, model, exact, corners, segments);
            m.surfaceArea += face.area;
            // The pyramid on the face with its apex at the origin.
            threeVolumes += plane.distance * face.area;
        } else if (face.samePlaneAs != 0) {
            face.area = m.faces[static_cast<std::size_t>(face.samePlaneAs - 1)].area;
        }
        m.faces.push_back(face);
    }
    m.volume = threeVolumes / 3;
    m.sphericity = m.surfaceArea > 0 ? std::cbrt(std::numbers::pi) * std::pow(6 * m.volume, 2.0 / 3.0) / m.surfaceArea : 0;

    std::vector<Vec3> points;
    for (std::size_t v = 1; v < corners.at.size(); ++v)
        if (corners.used[v])
            points.push_back(corners.at[v]);
    if (cut) {
        points = std::move(cut->corners);
        edges = std::move(cut->edges);
    }
    for (int e = 0; e < 3; ++e) {
        double low = 0, high = 0;
        bool first = true;
        for (const Vec3& p : points) {
            const double along = Dot(exact.edgeDirections[e], p);
            low = first ? along : std::min(low, along);
            high = first ? along : std::max(high, along);
            first = false;
        }
        m.widths[e] = high - low;
    }
    m.edges = std::move(edges);
    // A grouping made for another crystal is not used.
    const bool fits = forms.formOf.size() == static_cast<std::size_t>(model.faceCount) + 1;
    MeasureForms(fits ? forms : FormsByDistanceAndColour(model), exact, scale, m);
    return result;
}

} // namespace quanvex
