#include "analysis/support_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quanvex {
namespace {

double LargestCoordinate(const Vec3& u) { return std::max({std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])}); }

// The six sides of the box come first in every problem.
constexpr int BoxSides = 6;
// A box this many times the region's scale holds every answer of an ordinary crystal.
constexpr double BoxGrowth = 1e4;
// Past this many times the scale the region counts as reaching without end.
constexpr double FarthestBox = 1e16;
// A point violates a side when it lies farther outside than this, relative to
// the larger of the scale and the point's distance: well above the rounding
// of corners computed from three planes, well below any face a build keeps.
constexpr double RelativeTolerance = 1e-11;
// Products of unit vectors below this count as 0: parallel planes, or a line
// square to a direction of the objective.
constexpr double Parallel = 1e-12;

struct Problem {
    std::vector<HalfSpace> sides;   // unit normals; the box first
    std::array<Vec3, 3> objective;  // orthonormal; the first decides, the others break ties
    double scale = 1;

    double Tolerance(const Vec3& at) const { return RelativeTolerance * std::max(scale, LargestCoordinate(at)); }

    bool Violates(int side, const Vec3& at) const
    {
        const HalfSpace& s = sides[static_cast<std::size_t>(side)];
        return Dot(s.normal, at) > s.offset + Tolerance(at);
    }

    // True when a is better than b in the objective's order.
    bool Better(const Vec3& a, const Vec3& b) const
    {
        const double tie = Parallel * std::max({scale, LargestCoordinate(a), LargestCoordinate(b)});
        for (const Vec3& c : objective) {
            const double gain = Dot(c, a) - Dot(c, b);
            if (gain > tie)
                return true;
            if (gain < -tie)
                return false;
        }
        return false;
    }
};

struct Line {
    Vec3 point{};
    Vec3 direction{};   // unit
};

// The line where the planes of two sides meet; nothing when they are parallel.
std::optional<Line> Meeting(const HalfSpace& h, const HalfSpace& g)
{
    const Vec3 u = Cross(h.normal, g.normal);
    const double uu = Dot(u, u);
    if (uu < Parallel * Parallel)
        return std::nullopt;
    const Vec3 point = Scaled(Add(Scaled(Cross(g.normal, u), h.offset), Scaled(Cross(u, h.normal), g.offset)), 1.0 / uu);
    return Line{point, Scaled(u, 1.0 / std::sqrt(uu))};
}

// The best point of the line inside sides 0 .. count - 1 (less the two that
// define the line), or nothing when none is inside.
std::optional<Vec3> BestOnLine(const Problem& problem, const Line& line, int count, int skipA, int skipB)
{
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    const double tolerance = problem.Tolerance(line.point);
    for (int j = 0; j < count; ++j) {
        if (j == skipA || j == skipB)
            continue;
        const HalfSpace& s = problem.sides[static_cast<std::size_t>(j)];
        const double along = Dot(s.normal, line.direction);
        const double room = s.offset - Dot(s.normal, line.point);
        if (std::fabs(along) <= Parallel) {
            if (room < -tolerance)
                return std::nullopt;
            continue;
        }
        if (along > 0)
            high = std::min(high, room / along);
        else
            low = std::max(low, room / along);
    }
    if (low > high) {
        if (low - high > problem.Tolerance(Add(line.point, Scaled(line.direction, low))))
            return std::nullopt;
        high = low = (low + high) / 2;
    }
    double t = low;
    for (const Vec3& c : problem.objective) {
        const double slope = Dot(c, line.direction);
        if (std::fabs(slope) > Parallel) {
            t = slope > 0 ? high : low;
            break;
        }
    }
    return Add(line.point, Scaled(line.direction, t));
}

// The best point of the plane of side h inside sides 0 .. count - 1.
std::optional<Vec3> BestOnPlane(const Problem& problem, int h, int count)
{
    const HalfSpace& plane = problem.sides[static_cast<std::size_t>(h)];
    // The best point of the plane inside the box lies on one of its sides.
    std::optional<Vec3> best;
    for (int b = 0; b < BoxSides; ++b) {
        const std::optional<Line> line = Meeting(plane, problem.sides[static_cast<std::size_t>(b)]);
        if (!line)
            continue;
        const std::optional<Vec3> candidate = BestOnLine(problem, *line, BoxSides, b, -1);
        if (candidate && (!best || problem.Better(*candidate, *best)))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    for (int j = BoxSides; j < count; ++j) {
        if (!problem.Violates(j, *best))
            continue;
        const std::optional<Line> line = Meeting(plane, problem.sides[static_cast<std::size_t>(j)]);
        if (!line)
            return std::nullopt;   // a parallel side that cuts the plane away entirely
        best = BestOnLine(problem, *line, j, h, j);
        if (!best)
            return std::nullopt;
    }
    return best;
}

// The best point inside every side of the problem, or nothing for an empty region.
std::optional<Vec3> BestPoint(const Problem& problem)
{
    const double reach = problem.sides[0].offset;
    Vec3 best{reach, reach, reach};
    for (int corner = 1; corner < 8; ++corner) {
        const Vec3 candidate{corner & 1 ? -reach : reach, corner & 2 ? -reach : reach, corner & 4 ? -reach : reach};
        if (problem.Better(candidate, best))
            best = candidate;
    }
    const int count = static_cast<int>(problem.sides.size());
    for (int k = BoxSides; k < count; ++k) {
        if (!problem.Violates(k, best))
            continue;
        const std::optional<Vec3> onPlane = BestOnPlane(problem, k, k);
        if (!onPlane)
            return std::nullopt;
        best = *onPlane;
    }
    return best;
}

std::array<Vec3, 3> Objective(const Vec3& direction)
{
    const Vec3 c = Scaled(direction, 1.0 / std::sqrt(Dot(direction, direction)));
    Vec3 second = Cross(c, LeastAlignedAxis(c));
    second = Scaled(second, 1.0 / std::sqrt(Dot(second, second)));
    return {c, second, Cross(c, second)};
}

// The problem in the box of half-width reach, with the sides' normals made unit
// and their offsets multiplied by offsetFactor (0 for the recession cone).
Problem BoxedProblem(std::span<const HalfSpace> halfSpaces, const Vec3& direction, double reach,
                     double offsetFactor, double scale)
{
    Problem problem;
    problem.scale = scale;
    problem.objective = Objective(direction);
    problem.sides.reserve(halfSpaces.size() + BoxSides);
    for (int q = 0; q < 3; ++q)
        for (double sign : {1.0, -1.0}) {
            Vec3 n{0, 0, 0};
            n[q] = sign;
            problem.sides.push_back({n, reach});
        }
    for (const HalfSpace& s : halfSpaces) {
        const double length = std::sqrt(Dot(s.normal, s.normal));
        if (length == 0)
            continue;   // bounds nothing (or, with a negative offset, leaves nothing, which callers exclude)
        problem.sides.push_back({Scaled(s.normal, 1.0 / length), offsetFactor * s.offset / length});
    }
    return problem;
}

// True when some direction u with direction . u > 0 stays inside every side
// moved through the origin: the region runs on without end that way.
bool Unbounded(std::span<const HalfSpace> halfSpaces, const Vec3& direction)
{
    const Problem cone = BoxedProblem(halfSpaces, direction, 1.0, 0.0, 1.0);
    const std::optional<Vec3> best = BestPoint(cone);
    return best && Dot(cone.objective[0], *best) > 1e-9;
}

} // namespace

std::optional<double> SupportValue(std::span<const HalfSpace> halfSpaces, const Vec3& direction, double scale)
{
    scale = std::max(scale, std::numeric_limits<double>::min());
    for (double reach = BoxGrowth * scale; reach <= FarthestBox * scale; reach *= BoxGrowth) {
        const Problem problem = BoxedProblem(halfSpaces, direction, reach, 1.0, scale);
        const std::optional<Vec3> best = BestPoint(problem);
        if (!best)
            return std::nullopt;
        if (LargestCoordinate(*best) < reach * (1 - 1e-9))
            return Dot(direction, *best);
        if (Unbounded(halfSpaces, direction))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quanvex
