#include "model/triple_pruning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quanvex {
namespace {

using Vec = std::array<double, 3>;

Vec Cross(const Vec& u, const Vec& v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double Dot(const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

Vec Along(const Vec& from, const Vec& to, double t)
{
    return {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2])};
}

// One unit of the last place of a 32-bit float, relative.
constexpr double FloatRounding = 0x1p-24;
// A normal may be longer than 1 by its own rounding, never by more.
constexpr double LongestNormalSquared = 1.0002;
// Past this the roundings of double precision would eat the margins below.
constexpr double LargestDistance = 1e12;
// Margins that keep the decisions on the safe side of the double roundings.
constexpr double Relative = 1e-6;
constexpr double ClipSlack = 1e-9;

// The determinant threshold of the exact arithmetic, lowered by more than
// the difference between a double determinant and the 32-bit one.
constexpr double SurelySingular = 1e-5 * (1 - Relative);
constexpr double SurelyWellConditioned = WellConditionedDeterminant * (1 + Relative);

struct Plane {
    Vec normal;
    double distance = 0;
    bool bounds = false;   // a zero normal bounds nothing and is in no triple
};

// A convex polygon and a ball about it, so that most planes can be seen to
// miss it (or keep it whole) with one product instead of one per corner.
struct Polygon {
    std::vector<Vec> corners;
    Vec centre{0, 0, 0};
    double radius = 0;

    void Bound()
    {
        centre = {0, 0, 0};
        for (const Vec& c : corners)
            for (int q = 0; q < 3; ++q)
                centre[q] += c[q];
        const double share = corners.empty() ? 0 : 1.0 / double(corners.size());
        for (int q = 0; q < 3; ++q)
            centre[q] *= share;
        double farthest = 0;
        for (const Vec& c : corners) {
            const Vec d{c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]};
            farthest = std::max(farthest, Dot(d, d));
        }
        // Widened by more than the roundings of the products above.
        radius = std::sqrt(farthest) * (1 + Relative) + Relative * std::sqrt(Dot(centre, centre));
    }

    // The range of normal.x - limit over the polygon lies within
    // [middle - reachOf, middle + reachOf].
    double Middle(const Vec& normal, double limit) const { return Dot(normal, centre) - limit; }
    double Reach(const Vec& normal) const { return radius * std::sqrt(Dot(normal, normal)); }
};

// Keeps the part of a convex polygon with normal.x <= limit.
void Clip(Polygon& polygon, const Vec& normal, double limit, std::vector<Vec>& kept, std::vector<double>& sides)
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
        const Vec& p = polygon.corners[a];
        const Vec& q = polygon.corners[(a + 1) % m];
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
    for (const Vec& corner : polygon.corners) {
        const double side = Dot(plane.normal, corner) - plane.distance;
        lowest = std::min(lowest, side);
        highest = std::max(highest, side);
    }
    return lowest <= slack && highest >= -slack;
}

// A square in the plane of face i about the foot of the origin, with half
// side halfSide.
std::vector<Vec> SquareInPlane(const Plane& face, double halfSide)
{
    const Vec& n = face.normal;
    const double lengthSquared = Dot(n, n);
    int smallest = 0;
    for (int q = 1; q < 3; ++q)
        if (std::fabs(n[q]) < std::fabs(n[smallest]))
            smallest = q;
    Vec axis{0, 0, 0};
    axis[smallest] = 1;
    Vec e1 = Cross(n, axis);
    const double l1 = std::sqrt(Dot(e1, e1));
    e1 = {e1[0] / l1, e1[1] / l1, e1[2] / l1};
    Vec e2 = Cross(n, e1);
    const double l2 = std::sqrt(Dot(e2, e2));
    e2 = {e2[0] / l2, e2[1] / l2, e2[2] / l2};
    const double foot = face.distance / lengthSquared;
    const Vec centre{n[0] * foot, n[1] * foot, n[2] * foot};
    std::vector<Vec> square;
    for (const auto& [u, v] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
        square.push_back({centre[0] + halfSide * (u * e1[0] + v * e2[0]), centre[1] + halfSide * (u * e1[1] + v * e2[1]),
                          centre[2] + halfSide * (u * e1[2] + v * e2[2])});
    return square;
}

} // namespace

std::optional<std::vector<PlaneTriple>> TriplesThatMayMeetInside(const CrystalModel& model)
{
    const int n = model.faceCount;
    std::vector<PlaneTriple> triples;
    if (n < 3)
        return triples;

    std::vector<Plane> planes(n + 1);
    double largestDistance = 0;
    for (int f = 1; f <= n; ++f) {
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

    // A well-conditioned triple's exact point is at most `reach` from the
    // origin in each coordinate: each of its three cofactor rows is at most 1
    // long and the determinant at least WellConditionedDeterminant. Rounding
    // the inverse's entries, the point and the inside test's sums to 32 bits
    // moves the point, seen from any plane, by less than 12 float roundings of
    // that reach; the distance and the tolerance are rounded once more.
    const double reach = 3.0003 * largestDistance / WellConditionedDeterminant;
    const double widening = 1e-4 * (1 + Relative) + FloatRounding * (2 * largestDistance + 12 * reach);
    // Every such point lies in this square about the face's foot point.
    const double halfSide = 2 * (std::sqrt(3.0) * reach + largestDistance) + 1;
    const double slack = ClipSlack * (1 + halfSide);

    // Clipping by the planes most like face i first shrinks its polygon to
    // about its final size at once; most later planes then keep it whole.
    std::vector<std::pair<double, int>> byLikeness;   // (-n_i.n_f, f)
    byLikeness.reserve(n);
    // The normals side by side, for the search of ill-conditioned triples.
    std::vector<double> nx(n + 1), ny(n + 1), nz(n + 1);
    for (int f = 1; f <= n; ++f) {
        nx[f] = planes[f].normal[0];
        ny[f] = planes[f].normal[1];
        nz[f] = planes[f].normal[2];
    }
    std::vector<double> determinants(n + 1);

    Polygon polygon, strip;
    std::vector<Vec> kept;
    std::vector<double> sides;
    auto addTriple = [&](int i, int j, int k) {
        triples.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), static_cast<std::int16_t>(k)});
    };
    for (int i = 1; i <= n - 2; ++i) {
        const Plane& pi = planes[i];
        if (!pi.bounds)
            continue;
        // Face i's polygon in the widened crystal.
        polygon.corners = SquareInPlane(pi, halfSide);
        polygon.Bound();
        byLikeness.clear();
        for (int f = 1; f <= n; ++f)
            if (f != i && planes[f].bounds)
                byLikeness.push_back({-Dot(pi.normal, planes[f].normal), f});
        // Only the most alike need to come first; their order does not matter.
        const std::size_t first = std::min<std::size_t>(byLikeness.size(), 16);
        std::nth_element(byLikeness.begin(), byLikeness.begin() + first, byLikeness.end());
        for (const auto& [likeness, f] : byLikeness) {
            Clip(polygon, planes[f].normal, planes[f].distance + widening + slack, kept, sides);
            if (polygon.corners.empty())
                break;
        }

        for (int j = i + 1; j <= n - 1; ++j) {
            const Plane& pj = planes[j];
            if (!pj.bounds)
                continue;
            // The determinant of (i, j, k) is n_k . (n_i x n_j): no third
            // plane makes a pair of (nearly) parallel planes regular.
            const Vec line = Cross(pi.normal, pj.normal);
            if (std::sqrt(Dot(line, line)) * std::sqrt(LongestNormalSquared) < SurelySingular)
                continue;
            // The part of the polygon within rounding of plane j: the line of
            // i and j inside the widened crystal.
            // Most lines miss the polygon: all its corners on one side.
            strip.corners.clear();
            if (Crosses(polygon, pj, slack)) {
                strip = polygon;
                Clip(strip, pj.normal, pj.distance + slack, kept, sides);
                if (!strip.corners.empty())
                    Clip(strip, {-pj.normal[0], -pj.normal[1], -pj.normal[2]}, slack - pj.distance, kept, sides);
            }

            // |determinant| of every third plane, in one pass the compiler
            // can vectorise; zero normals give 0 and are skipped below.
            int illConditioned = 0;
            for (int k = j + 1; k <= n; ++k) {
                determinants[k] = std::fabs(nx[k] * line[0] + ny[k] * line[1] + nz[k] * line[2]);
                illConditioned += int(determinants[k] >= SurelySingular) * int(determinants[k] < SurelyWellConditioned);
            }

            if (strip.corners.empty()) {
                // Only the triples too ill-conditioned for the bounds remain.
                for (int k = j + 1; k <= n && illConditioned > 0; ++k)
                    if (determinants[k] >= SurelySingular && determinants[k] < SurelyWellConditioned &&
                        planes[k].bounds)
                        addTriple(i, j, k);
                continue;
            }

            for (int k = j + 1; k <= n; ++k) {
                const Plane& pk = planes[k];
                const double determinant = determinants[k];
                if (!pk.bounds || determinant < SurelySingular)
                    continue;
                // Plane k must cross the strip, unless the triple is too
                // ill-conditioned for the bounds.
                if (determinant < SurelyWellConditioned || Crosses(strip, pk, slack))
                    addTriple(i, j, k);
            }
        }
    }
    return triples;
}

} // namespace quanvex
