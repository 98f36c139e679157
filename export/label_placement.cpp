#include "export/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quanvex {

namespace {

// Lengths below this part of a polygon's size count as none.
constexpr double Degenerate = 1e-12;
// Halvings of the scale between the least and the full size: far finer than a glyph's edge.
constexpr int ScaleHalvings = 24;
// Directions tried for a label outside: turned by this from the first, both ways, round to its back.
constexpr double TurnStep_deg = 15.0;
// Steps outwards along one direction, in label heights.
constexpr double StepOfHeight = 0.25;
constexpr double ReachOfHeight = 10.0;
// Of a leader's length for each step a direction is turned from straight
// outwards: of two nearly equal ways out, the straighter.
constexpr double TurnWeight = 0.05;

FlatPoint Minus(const FlatPoint& a, const FlatPoint& b) { return {a.x - b.x, a.y - b.y}; }
FlatPoint Plus(const FlatPoint& a, const FlatPoint& b) { return {a.x + b.x, a.y + b.y}; }
FlatPoint Times(const FlatPoint& a, double f) { return {a.x * f, a.y * f}; }
double Dot(const FlatPoint& a, const FlatPoint& b) { return a.x * b.x + a.y * b.y; }
double Cross(const FlatPoint& a, const FlatPoint& b) { return a.x * b.y - a.y * b.x; }
double Length(const FlatPoint& a) { return std::hypot(a.x, a.y); }

// n.q >= offset: the side of an edge where the polygon lies.
struct HalfPlane {
    FlatPoint normal;   // unit, inwards
    double offset = 0;
};

double TwiceSignedArea(const FlatPolygon& polygon)
{
    double area = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k)
        area += Cross(polygon[k], polygon[(k + 1) % polygon.size()]);
    return area;
}

double Size(const FlatPolygon& polygon)
{
    double size = 0;
    for (const FlatPoint& p : polygon)
        size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
    return size;
}

// The inward half-planes of a convex polygon's edges; none for a polygon without area.
std::vector<HalfPlane> Edges(const FlatPolygon& polygon)
{
    std::vector<HalfPlane> edges;
    const double area = TwiceSignedArea(polygon);
    const double size = Size(polygon);
    if (polygon.size() < 3 || !(std::fabs(area) > Degenerate * size * size))
        return edges;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const FlatPoint& a = polygon[k];
        const FlatPoint d = Minus(polygon[(k + 1) % polygon.size()], a);
        const double length = Length(d);
        if (!(length > Degenerate * size))
            continue;
        // The inside is on the left of each edge when the corners run counter-clockwise.
        const FlatPoint normal = area > 0 ? FlatPoint{-d.y / length, d.x / length} : FlatPoint{d.y / length, -d.x / length};
        edges.push_back({normal, Dot(normal, a)});
    }
    return edges;
}

// The part of a convex polygon where n.q >= offset (Sutherland and Hodgman).
FlatPolygon Clip(const FlatPolygon& polygon, const FlatPoint& normal, double offset)
{
    FlatPolygon kept;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const FlatPoint& a = polygon[k];
        const FlatPoint& b = polygon[(k + 1) % polygon.size()];
        const double sa = Dot(normal, a) - offset, sb = Dot(normal, b) - offset;
        if (sa >= 0)
            kept.push_back(a);
        if ((sa >= 0) != (sb >= 0))
            kept.push_back(Plus(a, Times(Minus(b, a), sa / (sa - sb))));
    }
    return kept;
}

FlatPoint Mean(const FlatPolygon& polygon)
{
    FlatPoint sum;
    for (const FlatPoint& p : polygon)
        sum = Plus(sum, p);
    return polygon.empty() ? sum : Times(sum, 1.0 / static_cast<double>(polygon.size()));
}

// The centre of area; the mean of the corners for a polygon without area.
FlatPoint Centroid(const FlatPolygon& polygon)
{
    double area = 0;
    FlatPoint sum;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const FlatPoint& a = polygon[k];
        const FlatPoint& b = polygon[(k + 1) % polygon.size()];
        const double cross = Cross(a, b);
        area += cross;
        sum = Plus(sum, Times(Plus(a, b), cross));
    }
    const double size = Size(polygon);
    if (!(std::fabs(area) > Degenerate * size * size))
        return Mean(polygon);
    return Times(sum, 1.0 / (3.0 * area));
}

FlatPolygon Box(const FlatPoint& centre, double width, double height)
{
    const double w = width / 2, h = height / 2;
    return {{centre.x - w, centre.y - h}, {centre.x + w, centre.y - h}, {centre.x + w, centre.y + h},
            {centre.x - w, centre.y + h}};
}

// The centres at which a box of half sizes w and h lies inside the face, at
// least inset from every edge: the face cut by each edge moved inwards by the
// box's reach across it.
FlatPolygon FittingCentres(const FlatPolygon& face, const std::vector<HalfPlane>& edges, double w, double h,
                           double inset)
{
    FlatPolygon region = face;
    for (const HalfPlane& edge : edges) {
        region = Clip(region, edge.normal,
                      edge.offset + inset + std::fabs(edge.normal.x) * w + std::fabs(edge.normal.y) * h);
        if (region.empty())
            break;
    }
    return region;
}

bool Satisfies(const std::vector<HalfPlane>& edges, const FlatPoint& q, double w, double h, double inset)
{
    for (const HalfPlane& edge : edges)
        if (Dot(edge.normal, q) - edge.offset < inset + std::fabs(edge.normal.x) * w + std::fabs(edge.normal.y) * h)
            return false;
    return true;
}

// The label inside its face at the largest scale from the least to 1 that fits.
bool FitInFace(const LabelRequest& request, const LabelRules& rules, LabelPlacement& placement)
{
    const std::vector<HalfPlane> edges = Edges(request.face);
    if (edges.empty())
        return false;
    const auto centres = [&](double scale) {
        return FittingCentres(request.face, edges, request.width * scale / 2, request.height * scale / 2, rules.inset);
    };
    double scale = 1;
    if (centres(1).empty()) {
        double low = rules.minimumScale, high = 1;
        if (centres(low).empty())
            return false;
        for (int i = 0; i < ScaleHalvings; ++i) {
            const double middle = (low + high) / 2;
            (centres(middle).empty() ? high : low) = middle;
        }
        scale = low;
    }
    // The face's own centre where the label fits there, else the middle of the room it has.
    const FlatPoint centre = Centroid(request.face);
    const double w = request.width * scale / 2, h = request.height * scale / 2;
    placement.place = LabelPlace::InFace;
    placement.scale = scale;
    placement.centre = Satisfies(edges, centre, w, h, rules.inset) ? centre : Mean(centres(scale));
    return true;
}

// Where the line from a box's centre towards a point leaves the box.
FlatPoint BoxExit(const FlatPoint& centre, double width, double height, const FlatPoint& towards)
{
    const FlatPoint u = Minus(towards, centre);
    const double fx = std::fabs(u.x) > 0 ? width / 2 / std::fabs(u.x) : HUGE_VAL;
    const double fy = std::fabs(u.y) > 0 ? height / 2 / std::fabs(u.y) : HUGE_VAL;
    const double f = std::min({fx, fy, 1.0});
    return Plus(centre, Times(u, f));
}

struct Obstacles {
    const std::vector<FlatPolygon>& outlines;
    std::vector<FlatPolygon> boxes;     // of the labels placed
    std::vector<FlatPolygon> leaders;   // of the labels placed outside
};

bool Clear(const Obstacles& obstacles, const FlatPolygon& box, const FlatPolygon& leader, double gap)
{
    for (const FlatPolygon& outline : obstacles.outlines)
        if (ConvexOverlap(outline, box, gap))
            return false;
    for (const FlatPolygon& other : obstacles.boxes)
        if (ConvexOverlap(other, box, gap) || ConvexOverlap(other, leader))
            return false;
    for (const FlatPolygon& other : obstacles.leaders)
        if (ConvexOverlap(other, box) || ConvexOverlap(other, leader))
            return false;
    return true;
}

// How far from a point inside a convex outline its edge lies along a direction.
double DistanceToEdge(const FlatPolygon& outline, const FlatPoint& from, const FlatPoint& direction)
{
    double distance = 0;
    bool found = false;
    for (const HalfPlane& edge : Edges(outline)) {
        const double along = Dot(edge.normal, direction);
        if (along < 0) {
            const double t = (Dot(edge.normal, from) - edge.offset) / -along;
            distance = found ? std::min(distance, t) : t;
            found = true;
        }
    }
    return std::max(0.0, distance);
}

// The label outside the outlines with the shortest leader line: along each
// direction (straight outwards and turned from it, at most round to its back)
// the first room within reach; a turn counts as a little longer.
bool PlaceOutside(const LabelRequest& request, const LabelRules& rules, Obstacles& obstacles,
                  LabelPlacement& placement)
{
    const FlatPoint anchor = Centroid(request.face);
    const FlatPolygon* home = nullptr;
    for (const FlatPolygon& outline : obstacles.outlines)
        if (home == nullptr || ConvexContains(outline, {anchor}))
            home = &outline;
    FlatPoint outwards = home != nullptr ? Minus(anchor, Centroid(*home)) : FlatPoint{0, -1};
    if (!(Length(outwards) > 0))
        outwards = {0, -1};
    outwards = Times(outwards, 1.0 / Length(outwards));
    const double step = StepOfHeight * request.height;
    const double reach = rules.reach > 0 ? rules.reach : ReachOfHeight * request.height;
    const double halfDiagonal = std::hypot(request.width, request.height) / 2;
    const int turns = static_cast<int>(std::lround(180.0 / TurnStep_deg));
    double best = HUGE_VAL;
    for (int k = 0; k <= 2 * turns; ++k) {
        // 0, +1, -1, +2, -2, ... steps, the back once.
        const int turn = (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2);
        if (turn == -turns)
            continue;
        const double angle = turn * TurnStep_deg * std::numbers::pi / 180.0;
        const FlatPoint direction{outwards.x * std::cos(angle) - outwards.y * std::sin(angle),
                                  outwards.x * std::sin(angle) + outwards.y * std::cos(angle)};
        const double start = home != nullptr ? DistanceToEdge(*home, anchor, direction) : 0.0;
        for (double t = start; t <= start + halfDiagonal + rules.gap + reach; t += step) {
            const FlatPoint centre = Plus(anchor, Times(direction, t));
            const FlatPolygon box = Box(centre, request.width, request.height);
            const FlatPoint end = BoxExit(centre, request.width, request.height, anchor);
            const FlatPolygon leader{anchor, end};
            if (!Clear(obstacles, box, leader, rules.gap))
                continue;
            const double length = Length(Minus(end, anchor)) * (1.0 + TurnWeight * std::abs(turn));
            if (length < best) {
                best = length;
                placement.place = LabelPlace::Outside;
                placement.scale = 1;
                placement.centre = centre;
                placement.leaderFrom = anchor;
                placement.leaderTo = end;
            }
            break;
        }
    }
    if (placement.place != LabelPlace::Outside)
        return false;
    obstacles.boxes.push_back(Box(placement.centre, request.width, request.height));
    obstacles.leaders.push_back({placement.leaderFrom, placement.leaderTo});
    return true;
}

// The axes along which two convex polygons may be told apart: their edges'
// normals, and a segment's own direction.
void AddAxes(const FlatPolygon& polygon, std::vector<FlatPoint>& axes)
{
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const FlatPoint d = Minus(polygon[(k + 1) % polygon.size()], polygon[k]);
        const double length = Length(d);
        if (!(length > 0))
            continue;
        axes.push_back({-d.y / length, d.x / length});
        if (polygon.size() == 2)
            axes.push_back({d.x / length, d.y / length});
    }
}

} // namespace

std::vector<LabelPlacement> PlaceLabels(const std::vector<LabelRequest>& requests,
                                        const std::vector<FlatPolygon>& outlines, const LabelRules& rules)
{
    std::vector<LabelPlacement> placements(requests.size());
    Obstacles obstacles{outlines, {}, {}};
    // Labels inside their faces first: the faces seen do not overlap, so
    // neither do these; the labels outside then keep clear of them all.
    std::vector<std::size_t> outside;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (FitInFace(requests[i], rules, placements[i]))
            obstacles.boxes.push_back(LabelBox(requests[i], placements[i]));
        else
            outside.push_back(i);
    }
    for (std::size_t i : outside)
        PlaceOutside(requests[i], rules, obstacles, placements[i]);
    return placements;
}

FlatPolygon LabelBox(const LabelRequest& request, const LabelPlacement& placement)
{
    if (placement.place == LabelPlace::LeftOut)
        return {};
    return Box(placement.centre, request.width * placement.scale, request.height * placement.scale);
}

FlatPolygon ConvexHull(std::vector<FlatPoint> points)
{
    std::sort(points.begin(), points.end(),
              [](const FlatPoint& a, const FlatPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
        return points;
    // Andrew's monotone chain: the lower, then the upper hull.
    FlatPolygon hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(Minus(hull[k - 1], hull[k - 2]), Minus(points[i], hull[k - 2])) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(Minus(hull[k - 1], hull[k - 2]), Minus(points[i - 1], hull[k - 2])) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

bool ConvexOverlap(const FlatPolygon& a, const FlatPolygon& b, double margin)
{
    if (a.empty() || b.empty())
        return false;
    std::vector<FlatPoint> axes;
    AddAxes(a, axes);
    AddAxes(b, axes);
    if (axes.empty())
        return Length(Minus(a.front(), b.front())) < margin;
    for (const FlatPoint& axis : axes) {
        double lowA = HUGE_VAL, highA = -HUGE_VAL, lowB = HUGE_VAL, highB = -HUGE_VAL;
        for (const FlatPoint& p : a) {
            lowA = std::min(lowA, Dot(axis, p));
            highA = std::max(highA, Dot(axis, p));
        }
        for (const FlatPoint& p : b) {
            lowB = std::min(lowB, Dot(axis, p));
            highB = std::max(highB, Dot(axis, p));
        }
        if (lowB - highA >= margin || lowA - highB >= margin)
            return false;
    }
    return true;
}

bool ConvexContains(const FlatPolygon& outer, const FlatPolygon& inner, double inset)
{
    return ConvexInside(outer).Contains(inner, inset);
}

ConvexInside::ConvexInside(const FlatPolygon& outer)
{
    for (const HalfPlane& edge : Edges(outer)) {
        normals_.push_back(edge.normal);
        offsets_.push_back(edge.offset);
    }
}

bool ConvexInside::Contains(const FlatPolygon& inner, double inset) const
{
    if (normals_.empty())
        return false;
    for (const FlatPoint& p : inner)
        for (std::size_t k = 0; k < normals_.size(); ++k)
            if (Dot(normals_[k], p) - offsets_[k] < inset)
                return false;
    return true;
}

} // namespace quanvex
