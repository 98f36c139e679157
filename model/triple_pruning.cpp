#include "model/triple_pruning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/geometry.h"

namespace quanvex {
namespace {

Vec3 Along(const Vec3& from, const Vec3& to, double t)
{
    return {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2])};
}

// A normal may be longer than 1 by its own rounding, never by more.
constexpr double LongestNormalSquared = 1.0002;
// Past this the roundings of double precision would eat the margins below.
constexpr double LargestDistance = 1e12;
// Margins that keep the decisions on the safe side of the double roundings.
constexpr double Relative = 1e-6;
constexpr double ClipSlack = 1e-9;
// The determinant threshold of the corner search, lowered by more than the
// difference between a double determinant and an extended one.
constexpr double SurelySingular = double(SingularDeterminant) * (1 - Relative);

struct Plane {
    Vec3 normal;
    double distance = 0;
    bool bounds = false;   // a zero normal bounds nothing and is in no triple
};

// A convex polygon and a ball about it, so that most planes can be seen to
// miss it (or keep it whole) with one product instead of one per corner.
struct Polygon {
    std::vector<Vec3> corners;
    Vec3 centre{0, 0, 0};
    double radius = 0;

    void Bound()
    {
        centre = {0, 0, 0};
        for (const Vec3& c : corners)
            for (int q = 0; q < 3; ++q)
                centre[q] += c[q];
        const double share = corners.empty() ? 0 : 1.0 / double(corners.size());
        for (int q = 0; q < 3; ++q)
            centre[q] *= share;
        double farthest = 0;
        for (const Vec3& c : corners) {
            const Vec3 d{c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]};
            farthest = std::max(farthest, Dot(d, d));
        }
        // Widened by more than the roundings of the products above.
        radius = std::sqrt(farthest) * (1 + Relative) + Relative * std::sqrt(Dot(centre, centre));
    }

    // The range of normal.x - limit over the polygon lies within
    // [middle - reachOf, middle + reachOf].
    double Middle(const Vec3& normal, double limit) const { return Dot(normal, centre) - limit; }
    double Reach(const Vec3& normal) const { return radius * std::sqrt(Dot(normal, normal)); }
};

// Keeps the part of a convex polygon with normal.x <= limit.
void Clip(Polygon& polygon, const Vec3& normal, double limit, std::vector<Vec3>& kept, std::vector<double>& sides)
{
    // The whole polygon on the kept side: nothing to cut.
    if (polygon.Middle(normal, limit) + polygon.Reach(normal) <= 0)
        return;
    const std::size_t m = polygon.corners.size();
    sides.resize(m);
    double highest = -INFINITY;
    for (std::size_t a = 0; a < m; ++a) {
        sides[a] = Dot(normal, polygon.corners[a]) - limit;
        highest = std::max(highest, sides[a]);
    }
    if (highest <= 0)
        return;
    kept.clear();
    for (std::size_t a = 0; a < m; ++a) {
        const Vec3& p = polygon.corners[a];
        const Vec3& q = polygon.corners[(a + 1) % m];
        const double sp = sides[a];
        const double sq = sides[(a + 1) % m];
        if (sp <= 0)
            kept.push_back(p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0))
            kept.push_back(Along(p, q, sp / (sp - sq)));
    }
    polygon.corners.swap(kept);
    polygon.Bound();
}

// True when the plane passes within slack of the polygon (some corners on
// each side of it, or on it).
bool Crosses(const Polygon& polygon, const Plane& plane, double slack)
{
    if (polygon.corners.empty() ||
        std::fabs(polygon.Middle(plane.normal, plane.distance)) > polygon.Reach(plane.normal) + slack)
        return false;
    double lowest = INFINITY, highest = -INFINITY;
    for (const Vec3& corner : polygon.corners) {
        const double side = Dot(plane.normal, corner) - plane.distance;
        lowest = std::min(lowest, side);
        highest = std::max(highest, side);
    }
    return lowest <= slack && highest >= -slack;
}

// A square in the plane of face i about the foot of the origin, with half
// side halfSide.
std::vector<Vec3> SquareInPlane(const Plane& face, double halfSide)
{
    const Vec3& n = face.normal;
    const double lengthSquared = Dot(n, n);
    const Vec3 e1 = Normalized(Cross(n, LeastAlignedAxis(n)));
    const Vec3 e2 = Normalized(Cross(n, e1));
    const double foot = face.distance / lengthSquared;
    const Vec3 centre{n[0] * foot, n[1] * foot, n[2] * foot};
    std::vector<Vec3> square;
    for (const auto& [u, v] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
        square.push_back({centre[0] + halfSide * (u * e1[0] + v * e2[0]), centre[1] + halfSide * (u * e1[1] + v * e2[1]),
                          centre[2] + halfSide * (u * e1[2] + v * e2[2])});
    return square;
}

// The planes as doubles, or nothing when a number is not finite, a normal is
// longer than a unit vector or a distance too large for the margins above.
std::optional<std::vector<Plane>> ReadPlanes(const CrystalModel& model, double& largestDistance)
{
    std::vector<Plane> planes(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1);
    largestDistance = 0;
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        Plane& plane = planes[f];
        plane.normal = {p.nx, p.ny, p.nz};
        plane.distance = p.distance;
        if (!std::isfinite(p.nx) || !std::isfinite(p.ny) || !std::isfinite(p.nz) || !std::isfinite(p.distance))
            return std::nullopt;
        const double lengthSquared = Dot(plane.normal, plane.normal);
        if (lengthSquared > LongestNormalSquared)
            return std::nullopt;
        plane.bounds = lengthSquared > 0;
        largestDistance = std::max(largestDistance, std::fabs(plane.distance));
    }
    if (largestDistance > LargestDistance)
        return std::nullopt;
    return planes;
}

// Clips polygons of faces by the half-spaces n.x <= limit of all other faces.
class FaceClipper {
public:
    FaceClipper(const std::vector<Plane>& planes, const std::vector<double>& limits) : planes_(planes), limits_(limits) {}

    // Face i's polygon: the square about its foot point, clipped.
    const Polygon& Clipped(int i, double halfSide)
    {
        const Plane& pi = planes_[i];
        polygon_.corners = SquareInPlane(pi, halfSide);
        polygon_.Bound();
        // Clipping by the planes most like face i first shrinks its polygon to
        // about its final size at once; most later planes then keep it whole.
        byLikeness_.clear();
        for (std::size_t f = 1; f < planes_.size(); ++f)
            if (int(f) != i && (planes_[f].bounds || limits_[f] < 0))
                byLikeness_.push_back({-Dot(pi.normal, planes_[f].normal), int(f)});
        // Only the most alike need to come first; their order does not matter.
        const std::size_t first = std::min<std::size_t>(byLikeness_.size(), 16);
        std::nth_element(byLikeness_.begin(), byLikeness_.begin() + first, byLikeness_.end());
        for (const auto& [likeness, f] : byLikeness_) {
            Clip(polygon_, planes_[f].normal, limits_[f], kept_, sides_);
            if (polygon_.corners.empty())
                break;
        }
        return polygon_;
    }

    std::vector<Vec3>& kept() { return kept_; }
    std::vector<double>& sides() { return sides_; }

private:
    const std::vector<Plane>& planes_;
    const std::vector<double>& limits_;
    Polygon polygon_;
    std::vector<std::pair<double, int>> byLikeness_;
    std::vector<Vec3> kept_;
    std::vector<double> sides_;
};

// Crystals reaching farther than this many times their largest distance are
// treated as unbounded: their triples are all tried.
constexpr double FarthestReach = 1e4;

} // namespace


namespace {

enum class Within { Fits, ReachesOut, Nothing };

// The triples of a pass whose squares have half side halfSide: Fits when the
// widened crystal lies within a quarter of the squares, ReachesOut when a
// polygon reaches farther, Nothing when no face has a polygon in its square
// (the widened crystal is empty or lies beyond the squares).
Within TriplesWithin(const std::vector<Plane>& planes, std::span<const long double> limits, double halfSide,
                     double reach, std::vector<PlaneTriple>& triples)
{
    const int n = static_cast<int>(planes.size()) - 1;
    triples.clear();
    // The roundings of the products below grow with the squares and with the
    // largest distance; a plane that meets the widened crystal lies within a
    // quarter of the squares, so the widened crystal's own points are
    // computed to within the same margins at every size of square.
    const double slack = ClipSlack * halfSide + ClipSlack * 1e-3 * reach;
    std::vector<double> widened(planes.size());
    for (std::size_t f = 1; f < planes.size(); ++f)
        widened[f] = double(limits[f]) + Relative * std::fabs(double(limits[f]) - planes[f].distance) + slack;

    // The normals side by side, for the determinants.
    std::vector<double> nx(n + 1), ny(n + 1), nz(n + 1);
    for (int f = 1; f <= n; ++f) {
        nx[f] = planes[f].normal[0];
        ny[f] = planes[f].normal[1];
        nz[f] = planes[f].normal[2];
    }
    std::vector<double> determinants(n + 1);

    FaceClipper clipper(planes, widened);
    Polygon strip;
    bool anyPolygon = false;
    auto addTriple = [&](int i, int j, int k) {
        triples.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), static_cast<std::int16_t>(k)});
    };
    for (int i = 1; i <= n - 2; ++i) {
        const Plane& pi = planes[i];
        if (!pi.bounds)
            continue;
        // Face i's polygon in the widened crystal.
        const Polygon& polygon = clipper.Clipped(i, halfSide);
        if (polygon.corners.empty())
            continue;
        anyPolygon = true;
        for (const Vec3& corner : polygon.corners)
            if (Length(corner) > halfSide / 4)
                return Within::ReachesOut;   // unbounded, or too long for the squares

        for (int j = i + 1; j <= n - 1; ++j) {
            const Plane& pj = planes[j];
            if (!pj.bounds)
                continue;
            // The determinant of (i, j, k) is n_k . (n_i x n_j): no third
            // plane makes a pair of (nearly) parallel planes regular.
            const Vec3 line = Cross(pi.normal, pj.normal);
            if (std::sqrt(Dot(line, line)) * std::sqrt(LongestNormalSquared) < SurelySingular)
                continue;
            // The part of the polygon within rounding of plane j: the line of
            // i and j inside the widened crystal. Most lines miss the polygon.
            if (!Crosses(polygon, pj, slack))
                continue;
            strip = polygon;
            Clip(strip, pj.normal, pj.distance + slack, clipper.kept(), clipper.sides());
            if (!strip.corners.empty())
                Clip(strip, {-pj.normal[0], -pj.normal[1], -pj.normal[2]}, slack - pj.distance, clipper.kept(),
                     clipper.sides());
            if (strip.corners.empty())
                continue;

            // |determinant| of every third plane, in one pass the compiler
            // can vectorise; zero normals give 0 and are skipped.
            for (int k = j + 1; k <= n; ++k)
                determinants[k] = std::fabs(nx[k] * line[0] + ny[k] * line[1] + nz[k] * line[2]);
            for (int k = j + 1; k <= n; ++k)
                if (determinants[k] >= SurelySingular && Crosses(strip, planes[k], slack))
                    addTriple(i, j, k);
        }
    }
    return anyPolygon ? Within::Fits : Within::Nothing;
}

// Each larger square is this many times the last.
constexpr double SquareGrowth = 64;

} // namespace

std::optional<std::vector<PlaneTriple>> TriplesThatMayMeetInside(const CrystalModel& model,
                                                                 std::span<const long double> limits)
{
    std::vector<PlaneTriple> triples;
    if (model.faceCount < 3)
        return triples;
    double largestDistance = 0;
    const std::optional<std::vector<Plane>> read = ReadPlanes(model, largestDistance);
    if (!read || limits.size() != read->size())
        return std::nullopt;
    const std::vector<Plane>& planes = *read;

    // The widened crystal n.x <= limit of every plane lies within the reach
    // of the largest distance when it is bounded at all.
    double reach = largestDistance;
    std::vector<double> sizes;
    for (std::size_t f = 1; f < planes.size(); ++f) {
        if (!std::isfinite(limits[f]))
            return std::nullopt;
        reach = std::max(reach, std::fabs(double(limits[f])));
        if (planes[f].bounds)
            sizes.push_back(std::fabs(double(limits[f])));
    }
    if (reach == 0)
        return std::nullopt;
    // The squares are first sized from the planes' middle distance, so that
    // faces far from the others (which meet no corner) do not make every
    // margin large, and are made larger while the widened crystal reaches
    // past them; the largest are sized from the largest distance.
    double size = reach;
    if (!sizes.empty()) {
        std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
        if (sizes[sizes.size() / 2] > 0)
            size = std::min(reach, sizes[sizes.size() / 2]);
    }
    for (;;) {
        const Within within = TriplesWithin(planes, limits, FarthestReach * size, reach, triples);
        if (within == Within::Fits)
            return triples;
        if (size >= reach)
            return within == Within::Nothing ? std::optional(std::vector<PlaneTriple>{}) : std::nullopt;
        size = std::min(reach, size * SquareGrowth);
    }
}

} // namespace quanvex
