#include "export/paper_net.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <utility>

namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TabSideAngle = 50.0 * Pi / 180.0;
// A tab's height is at most this part of its edge and of the crystal's width.
constexpr double TabPartOfEdge = 0.3;
constexpr double TabPartOfWidth = 0.08;
// Edges shorter than this part of the crystal's width are folded last.
constexpr double ShortestFold = 0.01;
// The shapes a tab tries, in turn: its height as a part of the highest, and
// the part of its edge left free at each end, where another tab or a face
// may come near the corner.
struct TabShape {
    double height, freeEnds;
};
constexpr TabShape TabShapes[] = {{1.0, 0.0}, {1.0, 0.12}, {0.6, 0.12}, {0.6, 0.25}, {0.35, 0.25}, {0.2, 0.3}};


struct Box2 {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool Meets(const Box2& o, double tolerance) const
    {
        return left < o.right - tolerance && o.left < right - tolerance && bottom < o.top - tolerance &&
               o.bottom < top - tolerance;
    }
};

Box2 BoxOf(const std::vector<Point2>& polygon)
{
    Box2 box{polygon[0][0], polygon[0][1], polygon[0][0], polygon[0][1]};
    for (const Point2& p : polygon) {
        box.left = std::min(box.left, p[0]);
        box.right = std::max(box.right, p[0]);
        box.bottom = std::min(box.bottom, p[1]);
        box.top = std::max(box.top, p[1]);
    }
    return box;
}

// An edge of the crystal between faces a and b: face a runs from -> to at
// its corner cornerA, face b to -> from at cornerB.
struct Edge {
    int a = 0, b = 0;
    std::size_t cornerA = 0, cornerB = 0;
    std::uint32_t from = 0, to = 0;
    double length = 0;
};

// The crystal's faces in their own plane frames and how they meet.
struct FaceGraph {
    std::vector<std::vector<Point2>> local;   // each face in its plane, counter-clockwise
    std::vector<double> area;
    std::vector<Edge> edges;
    std::vector<std::vector<int>> edgesOf;    // edge numbers at each face
    double width = 0;                         // the crystal's largest width
};

std::string BuildGraph(const Solid& solid, FaceGraph& graph)
{
    const std::size_t count = solid.faces.size();
    graph.local.resize(count);
    graph.area.resize(count);
    graph.edgesOf.resize(count);
    graph.width = LargestWidth(solid);
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<int, std::size_t>> open;   // directed edge -> face, corner
    for (std::size_t f = 0; f < count; ++f) {
        const SolidFace& face = solid.faces[f];
        const std::size_t n = face.corners.size();
        if (n < 3)
            return "a face has fewer than three corners";
        // The plane frame: u towards the corner farthest from the first (a
        // short edge's direction is rounded), in the plane; v = normal x u, so
        // the corners run counter-clockwise.
        const Vec3& origin = solid.vertices[face.corners[0]];
        Vec3 along{0, 0, 0};
        for (std::uint32_t corner : face.corners)
            if (Length(Sub(solid.vertices[corner], origin)) > Length(along))
                along = Sub(solid.vertices[corner], origin);
        const double off = Dot(along, face.normal);
        along = {along[0] - off * face.normal[0], along[1] - off * face.normal[1], along[2] - off * face.normal[2]};
        const double length = Length(along);
        if (!(length > 0))
            return "a face has all its corners in one place";
        const Vec3 u = {along[0] / length, along[1] / length, along[2] / length};
        const Vec3 v = Cross(face.normal, u);
        double area = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const Vec3 d = Sub(solid.vertices[face.corners[k]], origin);
            graph.local[f].push_back({Dot(d, u), Dot(d, v)});
        }
        for (std::size_t k = 0; k < n; ++k) {
            const Point2& p = graph.local[f][k];
            const Point2& q = graph.local[f][(k + 1) % n];
            area += p[0] * q[1] - q[0] * p[1];
        }
        graph.area[f] = area / 2;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t from = face.corners[k], to = face.corners[(k + 1) % n];
            const auto partner = open.find({to, from});
            if (partner == open.end()) {
                if (!open.emplace(std::pair{from, to}, std::pair{static_cast<int>(f), k}).second)
                    return "the faces do not meet edge to edge";
                continue;
            }
            Edge edge;
            edge.a = partner->second.first;
            edge.cornerA = partner->second.second;
            edge.b = static_cast<int>(f);
            edge.cornerB = k;
            edge.from = to;
            edge.to = from;
            edge.length = Length(Sub(solid.vertices[to], solid.vertices[from]));
            graph.edgesOf[static_cast<std::size_t>(edge.a)].push_back(static_cast<int>(graph.edges.size()));
            graph.edgesOf[f].push_back(static_cast<int>(graph.edges.size()));
            graph.edges.push_back(edge);
            open.erase(partner);
        }
    }
    if (!open.empty())
        return "the faces do not meet edge to edge";
    return {};
}

// The face c laid against its copy of edge e, whose other copy lies at (p, q)
// in the net (p the corner the edge starts from on the placed face).
std::vector<Point2> LayAgainst(const std::vector<Point2>& local, std::size_t cornerOfC, const Point2& p,
                               const Point2& q)
{
    // Face c runs q -> p at cornerOfC: its corner cornerOfC goes to q, the next to p.
    const std::size_t n = local.size();
    const Point2& lq = local[cornerOfC];
    const Point2& lp = local[(cornerOfC + 1) % n];
    const double lx = lp[0] - lq[0], ly = lp[1] - lq[1], nx = p[0] - q[0], ny = p[1] - q[1];
    const double ll = std::hypot(lx, ly), nl = std::hypot(nx, ny);
    const double cosine = (lx * nx + ly * ny) / (ll * nl), sine = (lx * ny - ly * nx) / (ll * nl);
    std::vector<Point2> placed(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = local[k][0] - lq[0], y = local[k][1] - lq[1];
        placed[k] = {q[0] + cosine * x - sine * y, q[1] + sine * x + cosine * y};
    }
    // The shared corners exactly where the other copy has them, so the two meet along the fold.
    placed[cornerOfC] = q;
    placed[(cornerOfC + 1) % n] = p;
    return placed;
}

// What one spanning tree makes of the crystal.
struct Attempt {
    std::vector<int> piece;                      // per face
    std::vector<std::vector<Point2>> at;         // per face
    std::vector<Box2> box;                       // per face
    std::vector<std::pair<int, int>> folds;      // (edge, parent face)
    int pieces = 0;
};

} // namespace

std::array<Point2, 4> TabAlong(const Point2& edgeFrom, const Point2& edgeTo, double height, double freeEnds)
{
    const Point2 p = {edgeFrom[0] + freeEnds * (edgeTo[0] - edgeFrom[0]), edgeFrom[1] + freeEnds * (edgeTo[1] - edgeFrom[1])};
    const Point2 q = {edgeTo[0] + freeEnds * (edgeFrom[0] - edgeTo[0]), edgeTo[1] + freeEnds * (edgeFrom[1] - edgeTo[1])};
    const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
    const double tx = (q[0] - p[0]) / length, ty = (q[1] - p[1]) / length;
    const double nx = ty, ny = -tx;   // to the right of p -> q: away from a counter-clockwise face
    const double inset = std::min(height / std::tan(TabSideAngle), 0.45 * length);
    return {p, q, Point2{q[0] - inset * tx + height * nx, q[1] - inset * ty + height * ny},
            Point2{p[0] + inset * tx + height * nx, p[1] + inset * ty + height * ny}};
}

namespace {

double HighestTab(const FaceGraph& graph, const Edge& edge)
{
    return std::min(TabPartOfEdge * edge.length, TabPartOfWidth * graph.width);
}

// Prim's growth by edge weights from the largest faces; weight(edge, towards face) says how much an edge is wanted.
template <typename Weight>
Attempt Grow(const FaceGraph& graph, const std::vector<int>& seeds, const Weight& weight, double tolerance)
{
    const std::size_t count = graph.local.size();
    Attempt attempt;
    attempt.piece.assign(count, -1);
    attempt.at.resize(count);
    attempt.box.resize(count);
    using Entry = std::tuple<double, int, int>;   // weight, edge, face it leads from
    for (int seed : seeds) {
        if (attempt.piece[static_cast<std::size_t>(seed)] >= 0)
            continue;
        const int piece = attempt.pieces++;
        std::vector<int> members{seed};
        attempt.piece[static_cast<std::size_t>(seed)] = piece;
        attempt.at[static_cast<std::size_t>(seed)] = graph.local[static_cast<std::size_t>(seed)];
        attempt.box[static_cast<std::size_t>(seed)] = BoxOf(attempt.at[static_cast<std::size_t>(seed)]);
        std::priority_queue<Entry> frontier;
        const auto offer = [&](int face) {
            for (int e : graph.edgesOf[static_cast<std::size_t>(face)]) {
                const Edge& edge = graph.edges[static_cast<std::size_t>(e)];
                const int other = edge.a == face ? edge.b : edge.a;
                // An edge too short to crease is folded only where nothing else joins the face.
                if (attempt.piece[static_cast<std::size_t>(other)] < 0)
                    frontier.emplace(weight(e, other) - (edge.length < ShortestFold * graph.width ? 1e9 : 0.0), e, face);
            }
        };
        offer(seed);
        while (!frontier.empty()) {
            const auto [w, e, from] = frontier.top();
            frontier.pop();
            const Edge& edge = graph.edges[static_cast<std::size_t>(e)];
            const int to = edge.a == from ? edge.b : edge.a;
            if (attempt.piece[static_cast<std::size_t>(to)] >= 0)
                continue;
            const std::size_t cornerFrom = edge.a == from ? edge.cornerA : edge.cornerB;
            const std::size_t cornerTo = edge.a == from ? edge.cornerB : edge.cornerA;
            const std::vector<Point2>& fromAt = attempt.at[static_cast<std::size_t>(from)];
            std::vector<Point2> placed = LayAgainst(graph.local[static_cast<std::size_t>(to)], cornerTo,
                                                    fromAt[cornerFrom], fromAt[(cornerFrom + 1) % fromAt.size()]);
            const Box2 box = BoxOf(placed);
            bool overlaps = std::any_of(members.begin(), members.end(), [&](int m) {
                return attempt.box[static_cast<std::size_t>(m)].Meets(box, tolerance) &&
                       ConvexPolygonsOverlap(attempt.at[static_cast<std::size_t>(m)], placed, tolerance);
            });
            // An edge the new face closes against a face of the piece is cut:
            // the least tab must find room on one of its copies, else the
            // two copies lie too near (around a corner whose faces nearly
            // close a full turn) and the face is left for another edge.
            for (std::size_t k = 0; !overlaps && k < graph.edgesOf[static_cast<std::size_t>(to)].size(); ++k) {
                const int closing = graph.edgesOf[static_cast<std::size_t>(to)][k];
                const Edge& other = graph.edges[static_cast<std::size_t>(closing)];
                const int neighbour = other.a == to ? other.b : other.a;
                if (closing == e || attempt.piece[static_cast<std::size_t>(neighbour)] != piece)
                    continue;
                const TabShape& least = TabShapes[std::size(TabShapes) - 1];
                bool room = false;
                for (int side = 0; side < 2 && !room; ++side) {
                    const int face = side == 0 ? other.a : other.b;
                    const std::size_t corner = side == 0 ? other.cornerA : other.cornerB;
                    const std::vector<Point2>& at = face == to ? placed : attempt.at[static_cast<std::size_t>(face)];
                    const std::array<Point2, 4> tab = TabAlong(at[corner], at[(corner + 1) % at.size()],
                                                            HighestTab(graph, other) * least.height, least.freeEnds);
                    const std::vector<Point2> outline(tab.begin(), tab.end());
                    const Box2 tabBox = BoxOf(outline);
                    room = !(box.Meets(tabBox, tolerance) && ConvexPolygonsOverlap(placed, outline, tolerance)) &&
                           std::none_of(members.begin(), members.end(), [&](int m) {
                               return attempt.box[static_cast<std::size_t>(m)].Meets(tabBox, tolerance) &&
                                      ConvexPolygonsOverlap(attempt.at[static_cast<std::size_t>(m)], outline, tolerance);
                           });
                }
                overlaps = !room;
            }
            if (overlaps)
                continue;   // the face may still join by another edge, or start a piece of its own
            attempt.piece[static_cast<std::size_t>(to)] = piece;
            attempt.at[static_cast<std::size_t>(to)] = std::move(placed);
            attempt.box[static_cast<std::size_t>(to)] = box;
            attempt.folds.emplace_back(e, from);
            members.push_back(to);
            offer(to);
        }
    }
    return attempt;
}


// The faces and tabs of each piece, that a new tab must not overlap.
class PieceObstacles {
public:
    PieceObstacles(int pieces, double tolerance)
        : polygons_(static_cast<std::size_t>(pieces)), boxes_(static_cast<std::size_t>(pieces)), tolerance_(tolerance)
    {
    }
    void Add(int piece, std::vector<Point2> polygon)
    {
        boxes_[static_cast<std::size_t>(piece)].push_back(BoxOf(polygon));
        polygons_[static_cast<std::size_t>(piece)].push_back(std::move(polygon));
    }
    bool Free(int piece, const std::vector<Point2>& polygon) const
    {
        const Box2 box = BoxOf(polygon);
        const std::size_t p = static_cast<std::size_t>(piece);
        for (std::size_t k = 0; k < polygons_[p].size(); ++k)
            if (boxes_[p][k].Meets(box, tolerance_) && ConvexPolygonsOverlap(polygons_[p][k], polygon, tolerance_))
                return false;
        return true;
    }

private:
    std::vector<std::vector<std::vector<Point2>>> polygons_;
    std::vector<std::vector<Box2>> boxes_;
    double tolerance_;
};

// One copy of an edge: the face it lies on, its piece, and the edge's ends
// there, counter-clockwise round the face.
struct EdgeCopy {
    int face = 0, piece = 0;
    Point2 from{}, to{};
};

// A tab for the edge: the first of the tab shapes, tried on the one copy and
// then on the other, that overlaps nothing of its piece; it is added to the
// obstacles. The side it stands on (0 or 1), or -1 when none finds room.
int PlaceTab(const std::array<EdgeCopy, 2>& copies, double height, PieceObstacles& obstacles, std::array<Point2, 4>& tab)
{
    for (const TabShape& shape : TabShapes)
        for (int side = 0; side < 2; ++side) {
            const EdgeCopy& copy = copies[static_cast<std::size_t>(side)];
            tab = TabAlong(copy.from, copy.to, height * shape.height, shape.freeEnds);
            std::vector<Point2> outline(tab.begin(), tab.end());
            if (obstacles.Free(copy.piece, outline)) {
                obstacles.Add(copy.piece, std::move(outline));
                return side;
            }
        }
    return -1;
}

// Tabs for every cut edge of the attempt, or false when one finds no place.
bool PlaceTabs(const FaceGraph& graph, const Attempt& attempt, double tolerance, std::vector<NetCut>& cuts)
{
    std::vector<bool> folded(graph.edges.size(), false);
    for (const auto& [e, parent] : attempt.folds)
        folded[static_cast<std::size_t>(e)] = true;
    PieceObstacles obstacles(attempt.pieces, tolerance);
    for (std::size_t f = 0; f < attempt.piece.size(); ++f)
        obstacles.Add(attempt.piece[f], attempt.at[f]);
    cuts.clear();
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        if (folded[e])
            continue;
        const Edge& edge = graph.edges[e];
        std::array<EdgeCopy, 2> copies;
        for (int side = 0; side < 2; ++side) {
            const int face = side == 0 ? edge.a : edge.b;
            const std::size_t corner = side == 0 ? edge.cornerA : edge.cornerB;
            const std::vector<Point2>& at = attempt.at[static_cast<std::size_t>(face)];
            copies[static_cast<std::size_t>(side)] = {face, attempt.piece[static_cast<std::size_t>(face)], at[corner],
                                                      at[(corner + 1) % at.size()]};
        }
        NetCut cut;
        const int side = PlaceTab(copies, HighestTab(graph, edge), obstacles, cut.tab);
        if (side < 0)
            return false;
        cut.tabFace = side == 0 ? edge.a : edge.b;
        cut.otherFace = side == 0 ? edge.b : edge.a;
        cut.from = side == 0 ? edge.from : edge.to;
        cut.to = side == 0 ? edge.to : edge.from;
        cuts.push_back(cut);
    }
    for (std::size_t n = 0; n < cuts.size(); ++n)
        cuts[n].number = static_cast<int>(n + 1);
    return true;
}

// The edges a steepest-edge unfolding cuts towards direction: from every
// corner but the highest, the edge that climbs most steeply.
std::vector<bool> SteepestCuts(const Solid& solid, const FaceGraph& graph, const Vec3& direction)
{
    std::vector<int> steepest(solid.vertices.size(), -1);
    std::vector<double> slope(solid.vertices.size(), 0.0);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        const Edge& edge = graph.edges[e];
        const Vec3 d = Sub(solid.vertices[edge.to], solid.vertices[edge.from]);
        const double rise = Dot(d, direction) / edge.length;
        for (const auto& [corner, climb] : {std::pair{edge.from, rise}, std::pair{edge.to, -rise}})
            if (climb > slope[corner]) {
                slope[corner] = climb;
                steepest[corner] = static_cast<int>(e);
            }
    }
    std::vector<bool> cut(graph.edges.size(), false);
    for (int e : steepest)
        if (e >= 0)
            cut[static_cast<std::size_t>(e)] = true;
    return cut;
}

// The edges at each corner of the solid, by number.
std::vector<std::vector<int>> EdgesAtCorners(const FaceGraph& graph, std::size_t corners)
{
    std::vector<std::vector<int>> edgesAt(corners);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        edgesAt[graph.edges[e].from].push_back(static_cast<int>(e));
        edgesAt[graph.edges[e].to].push_back(static_cast<int>(e));
    }
    return edgesAt;
}

std::uint32_t OtherEnd(const Edge& edge, std::uint32_t corner) { return edge.from == corner ? edge.to : edge.from; }

// The angle deficit at each corner of the solid: a full turn less the angles
// its faces have there. Where it is small the faces nearly close a full turn,
// and the two copies of a cut edge that ends there alone lie too near for a tab.
std::vector<double> AngleDeficits(const Solid& solid, const FaceGraph& graph)
{
    std::vector<double> deficit(solid.vertices.size(), 2 * Pi);
    for (std::size_t f = 0; f < solid.faces.size(); ++f) {
        const std::vector<Point2>& p = graph.local[f];
        const std::size_t n = p.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Point2& before = p[(k + n - 1) % n];
            const Point2& here = p[k];
            const Point2& after = p[(k + 1) % n];
            const double ax = before[0] - here[0], ay = before[1] - here[1];
            const double bx = after[0] - here[0], by = after[1] - here[1];
            deficit[solid.faces[f].corners[k]] -= std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
        }
    }
    return deficit;
}

// The cut edges changed so that cut edges end alone at sharper corners: a
// corner where only one cut edge ends takes a second (an edge to a
// neighbour), and an edge of the cut tree on the path between them is folded
// instead, when neither of its ends is then left with one cut edge unless
// that end is sharper. The cut edges stay a tree through every corner.
std::vector<bool> WithSharpLeaves(const FaceGraph& graph, const std::vector<double>& deficit, std::vector<bool> cut)
{

    const std::size_t corners = deficit.size();
    const std::vector<std::vector<int>> edgesAt = EdgesAtCorners(graph, corners);
    std::vector<int> degree(corners, 0);
    for (std::size_t e = 0; e < graph.edges.size(); ++e)
        if (cut[e]) {
            ++degree[graph.edges[e].from];
            ++degree[graph.edges[e].to];
        }
    const auto across = [&](int e, std::uint32_t v) { return OtherEnd(graph.edges[static_cast<std::size_t>(e)], v); };
    std::vector<std::uint32_t> flattestFirst(corners);
    std::iota(flattestFirst.begin(), flattestFirst.end(), 0u);
    std::stable_sort(flattestFirst.begin(), flattestFirst.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return deficit[a] < deficit[b]; });
    std::vector<int> reachedBy(corners);
    for (int round = 0; round < 40; ++round) {
        bool changed = false;
        for (std::uint32_t v : flattestFirst) {
            if (degree[v] != 1)
                continue;
            // The cut tree from v: the edge each corner is reached by.
            std::fill(reachedBy.begin(), reachedBy.end(), -2);
            reachedBy[v] = -1;
            std::vector<std::uint32_t> queue{v};
            for (std::size_t next = 0; next < queue.size(); ++next)
                for (int e : edgesAt[queue[next]])
                    if (cut[static_cast<std::size_t>(e)] && reachedBy[across(e, queue[next])] == -2) {
                        reachedBy[across(e, queue[next])] = e;
                        queue.push_back(across(e, queue[next]));
                    }
            int added = -1, folded = -1;
            for (std::size_t k = 0; k < edgesAt[v].size() && added < 0; ++k) {
                const int e = edgesAt[v][k];
                const std::uint32_t w = across(e, v);
                if (cut[static_cast<std::size_t>(e)] || reachedBy[w] == -2)
                    continue;
                // Along the tree from w back to v, the best edge to fold: its
                // ends keep two cut edges, or are sharper than v.
                double bestScore = -1;
                for (std::uint32_t x = w; reachedBy[x] >= 0;) {
                    const int f = reachedBy[x];
                    const std::uint32_t y = across(f, x);
                    const auto left = [&](std::uint32_t z) { return degree[z] - 1 + (z == w ? 1 : 0); };
                    const auto fine = [&](std::uint32_t z) { return left(z) >= 2 || (left(z) == 1 && deficit[z] > deficit[v]); };
                    if (y != v && fine(x) && fine(y)) {
                        const double score = std::min(deficit[x] + (left(x) >= 2 ? 10 : 0), deficit[y] + (left(y) >= 2 ? 10 : 0));
                        if (score > bestScore) {
                            bestScore = score;
                            folded = f;
                        }
                    }
                    x = y;
                }
                if (folded >= 0)
                    added = e;
            }
            if (added < 0)
                continue;
            for (int e : {added, folded}) {
                const Edge& edge = graph.edges[static_cast<std::size_t>(e)];
                const int change = e == added ? 1 : -1;
                cut[static_cast<std::size_t>(e)] = e == added;
                degree[edge.from] += change;
                degree[edge.to] += change;
            }
            changed = true;
        }
        if (!changed)
            break;
    }
    return cut;
}

// A cut tree grown as one long path where it can: from the sharpest corner,
// always on to the unvisited neighbour with the fewest unvisited neighbours of
// its own (Warnsdorff's rule), back along the path where it is stuck.
template <typename Random>
std::vector<bool> PathCuts(const FaceGraph& graph, const std::vector<double>& deficit, Random& random)
{
    const std::size_t corners = deficit.size();
    const std::vector<std::vector<int>> edgesAt = EdgesAtCorners(graph, corners);
    const auto across = [&](int e, std::uint32_t v) { return OtherEnd(graph.edges[static_cast<std::size_t>(e)], v); };
    std::vector<bool> visited(corners, false), cut(graph.edges.size(), false);
    std::uint32_t start = 0;
    for (std::uint32_t v = 0; v < corners; ++v)
        if (deficit[v] > deficit[start] + 1e-9 * random.Next())
            start = v;
    std::vector<std::uint32_t> path{start};
    visited[start] = true;
    while (!path.empty()) {
        const std::uint32_t v = path.back();
        int chosen = -1;
        double fewest = 1e18;
        for (int e : edgesAt[v]) {
            const std::uint32_t w = across(e, v);
            if (visited[w])
                continue;
            double onward = 0;
            for (int f : edgesAt[w])
                onward += visited[across(f, w)] ? 0 : 1;
            onward += 0.5 * random.Next() - 0.01 * deficit[w];
            if (onward < fewest) {
                fewest = onward;
                chosen = e;
            }
        }
        if (chosen < 0) {
            path.pop_back();
            continue;
        }
        cut[static_cast<std::size_t>(chosen)] = true;
        visited[across(chosen, v)] = true;
        path.push_back(across(chosen, v));
    }
    return cut;
}

// splitmix64: the same weights on every machine.
struct Random {
    std::uint64_t state;
    double Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
    }
};

Vec3 RandomDirection(Random& random)
{
    for (;;) {
        const Vec3 d = {2 * random.Next() - 1, 2 * random.Next() - 1, 2 * random.Next() - 1};
        const double length = Length(d);
        if (length > 0.1 && length <= 1)
            return {d[0] / length, d[1] / length, d[2] / length};
    }
}

PaperNet NetOf(const Solid& solid, const FaceGraph& graph, const Attempt& attempt, std::vector<NetCut> cuts)
{
    PaperNet net;
    net.pieces = attempt.pieces;
    net.width = Diameter(solid);
    for (std::size_t f = 0; f < solid.faces.size(); ++f) {
        NetFace face;
        face.face = solid.faces[f].face;
        face.colour = solid.faces[f].colour;
        face.piece = attempt.piece[f];
        face.corners = solid.faces[f].corners;
        face.at = attempt.at[f];
        net.faces.push_back(std::move(face));
    }
    for (const auto& [e, parent] : attempt.folds) {
        const Edge& edge = graph.edges[static_cast<std::size_t>(e)];
        NetFold fold;
        fold.parent = parent;
        fold.child = edge.a == parent ? edge.b : edge.a;
        fold.from = edge.a == parent ? edge.from : edge.to;
        fold.to = edge.a == parent ? edge.to : edge.from;
        net.folds.push_back(fold);
    }
    net.cuts = std::move(cuts);
    return net;
}

// The solid with each plane once: a description may name one plane twice
// (the same (hkl) twice, or (hkl) and (2h 2k 2l) at one distance), and both
// then bound the crystal in the same polygon. The faces of a convex solid
// with one outward normal are one face, so the first is kept. A face whose
// corners are all corners of a larger face lies on it and is left out too.
Solid WithEachPlaneOnce(const Solid& solid, double tolerance)
{
    Solid once = solid;
    once.faces.clear();
    for (const SolidFace& face : solid.faces) {
        const bool repeated = std::any_of(solid.faces.begin(), solid.faces.end(), [&](const SolidFace& other) {
            // Its corners all corners of a larger face of the same side: two
            // nearly parallel planes whose corners the model rounded into one.
            return &other != &face && other.corners.size() > face.corners.size() && Dot(other.normal, face.normal) > 0 &&
                   std::all_of(face.corners.begin(), face.corners.end(), [&](std::uint32_t v) {
                       return std::find(other.corners.begin(), other.corners.end(), v) != other.corners.end();
                   });
        }) || std::any_of(once.faces.begin(), once.faces.end(), [&](const SolidFace& kept) {
            if (Length(Cross(kept.normal, face.normal)) > 1e-6 || Dot(kept.normal, face.normal) < 0)
                return false;
            const Vec3& on = solid.vertices[kept.corners[0]];
            return std::all_of(face.corners.begin(), face.corners.end(), [&](std::uint32_t v) {
                return std::abs(Dot(Sub(solid.vertices[v], on), kept.normal)) < tolerance;
            });
        });
        if (!repeated)
            once.faces.push_back(face);
    }
    return once;
}

// The solid with corners nearer than tolerance made one (the model rounds
// its corners to single precision), each face's repeated corners dropped,
// and faces without area (a plane through an edge) left out.
Solid WithNearCornersMerged(const Solid& solid, double tolerance)
{
    std::vector<std::uint32_t> same(solid.vertices.size());
    for (std::uint32_t v = 0; v < solid.vertices.size(); ++v) {
        same[v] = v;
        for (std::uint32_t w = 0; w < v; ++w)
            if (same[w] == w && Length(Sub(solid.vertices[v], solid.vertices[w])) < tolerance) {
                same[v] = w;
                break;
            }
    }
    Solid merged = solid;
    merged.faces.clear();
    for (SolidFace face : solid.faces) {
        std::vector<std::uint32_t> corners;
        for (std::uint32_t v : face.corners)
            if (corners.empty() || corners.back() != same[v])
                corners.push_back(same[v]);
        while (corners.size() > 1 && corners.back() == corners.front())
            corners.pop_back();
        Vec3 twice{0, 0, 0};   // the face's area vector, twice over
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const Vec3 c = Cross(Sub(solid.vertices[corners[k]], solid.vertices[corners[0]]),
                                   Sub(solid.vertices[corners[(k + 1) % corners.size()]], solid.vertices[corners[0]]));
            twice = {twice[0] + c[0], twice[1] + c[1], twice[2] + c[2]};
        }
        // Without area: no wider than tolerance across its longest side.
        double longest = 0;
        for (std::size_t k = 0; k < corners.size(); ++k)
            longest = std::max(longest, Length(Sub(solid.vertices[corners[k]], solid.vertices[corners[(k + 1) % corners.size()]])));
        if (corners.size() < 3 || Length(twice) / 2 <= tolerance * longest)
            continue;
        face.corners = std::move(corners);
        merged.faces.push_back(std::move(face));
    }
    return merged;
}

} // namespace

bool ConvexPolygonsOverlap(const std::vector<Point2>& a, const std::vector<Point2>& b, double tolerance)
{
    // Separated when some edge's direction of either polygon has them apart (or only touching).
    for (const std::vector<Point2>* polygon : {&a, &b}) {
        const std::size_t n = polygon->size();
        for (std::size_t k = 0; k < n; ++k) {
            const Point2& p = (*polygon)[k];
            const Point2& q = (*polygon)[(k + 1) % n];
            double nx = q[1] - p[1], ny = p[0] - q[0];
            const double length = std::hypot(nx, ny);
            if (length == 0)
                continue;
            nx /= length;
            ny /= length;
            double lowA = INFINITY, highA = -INFINITY, lowB = INFINITY, highB = -INFINITY;
            for (const Point2& v : a) {
                lowA = std::min(lowA, v[0] * nx + v[1] * ny);
                highA = std::max(highA, v[0] * nx + v[1] * ny);
            }
            for (const Point2& v : b) {
                lowB = std::min(lowB, v[0] * nx + v[1] * ny);
                highB = std::max(highB, v[0] * nx + v[1] * ny);
            }
            if (highA <= lowB + tolerance || highB <= lowA + tolerance)
                return false;
        }
    }
    return true;
}

double TabHeight(const NetCut& cut)
{
    if (!cut.hasTab)
        return 0;
    const Point2 &p = cut.tab[0], &q = cut.tab[1], &r = cut.tab[3];
    const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
    return std::abs((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])) / length;
}

void LowerTab(NetCut& cut, double height)
{
    const double now = TabHeight(cut);
    if (!(height < now))
        return;
    const double part = height / now;
    for (std::size_t k : {std::size_t{2}, std::size_t{3}}) {
        const Point2& base = cut.tab[k == 2 ? 1 : 0];
        cut.tab[k] = {base[0] + part * (cut.tab[k][0] - base[0]), base[1] + part * (cut.tab[k][1] - base[1])};
    }
}

std::array<Point2, 2> EdgeOf(const NetFace& face, std::uint32_t from, std::uint32_t to)
{
    const std::size_t n = face.corners.size();
    for (std::size_t k = 0; k < n; ++k)
        if (face.corners[k] == from && face.corners[(k + 1) % n] == to)
            return {face.at[k], face.at[(k + 1) % n]};
    return {face.at[0], face.at[0]};
}

PaperNet CutApart(const PaperNet& net, const std::vector<int>& pieceOfFace)
{
    PaperNet apart = net;
    apart.pieces = 0;
    for (std::size_t f = 0; f < net.faces.size(); ++f) {
        apart.faces[f].piece = pieceOfFace[f];
        apart.pieces = std::max(apart.pieces, pieceOfFace[f] + 1);
    }
    PieceObstacles obstacles(apart.pieces, 1e-7 * net.width);
    for (const NetFace& face : apart.faces)
        obstacles.Add(face.piece, face.at);
    for (const NetCut& cut : apart.cuts)
        if (cut.hasTab)
            obstacles.Add(apart.faces[static_cast<std::size_t>(cut.tabFace)].piece, {cut.tab.begin(), cut.tab.end()});
    apart.folds.clear();
    for (const NetFold& fold : net.folds) {
        const NetFace& parent = apart.faces[static_cast<std::size_t>(fold.parent)];
        const NetFace& child = apart.faces[static_cast<std::size_t>(fold.child)];
        if (parent.piece == child.piece) {
            apart.folds.push_back(fold);
            continue;
        }
        // The fold runs from -> to round the parent, to -> from round the child.
        const auto [p, q] = EdgeOf(parent, fold.from, fold.to);
        const std::array<EdgeCopy, 2> copies = {EdgeCopy{fold.parent, parent.piece, p, q},
                                                EdgeCopy{fold.child, child.piece, q, p}};
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        NetCut cut;
        cut.number = static_cast<int>(apart.cuts.size()) + 1;
        int side = PlaceTab(copies, std::min(TabPartOfEdge * length, TabPartOfWidth * net.width), obstacles, cut.tab);
        if (side < 0) {
            side = 0;
            cut.hasTab = false;
            cut.tab = {p, q, q, p};
        }
        cut.tabFace = side == 0 ? fold.parent : fold.child;
        cut.otherFace = side == 0 ? fold.child : fold.parent;
        cut.from = side == 0 ? fold.from : fold.to;
        cut.to = side == 0 ? fold.to : fold.from;
        apart.cuts.push_back(cut);
    }
    return apart;
}

PaperNet UnfoldSolid(const Solid& solid, const UnfoldOptions& options)
{
    PaperNet failed;
    if (solid.faces.empty() || solid.vertices.empty()) {
        failed.problem = "the crystal has no faces";
        return failed;
    }
    // Decisions on where corners and faces meet are made to a millionth of the
    // crystal's width: far above the model's single-precision rounding, far
    // below any edge worth folding.
    const double meets = 1e-6 * LargestWidth(solid);
    FaceGraph graph;
    Solid refined = WithEachPlaneOnce(solid, meets);
    if (!BuildGraph(refined, graph).empty()) {
        // A corner of one face on an edge of another splits the edge there.
        graph = FaceGraph();
        refined = WithNearCornersMerged(refined, meets);
        PutCornersOnEdges(refined, meets);
        if (std::string problem = BuildGraph(refined, graph); !problem.empty()) {
            failed.problem = std::move(problem);
            return failed;
        }
    }
    const double tolerance = 1e-7 * graph.width;
    std::vector<int> largestFirst(refined.faces.size());
    std::iota(largestFirst.begin(), largestFirst.end(), 0);
    std::stable_sort(largestFirst.begin(), largestFirst.end(), [&](int x, int y) {
        return graph.area[static_cast<std::size_t>(x)] > graph.area[static_cast<std::size_t>(y)];
    });

    // The directions steepest-edge unfoldings climb towards: the axes, the
    // largest faces' normals, then seeded random ones.
    std::vector<Vec3> directions = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (std::size_t n = 0; n < std::min<std::size_t>(4, largestFirst.size()); ++n)
        directions.push_back(refined.faces[static_cast<std::size_t>(largestFirst[n])].normal);
    Random random{options.seed};
    const std::vector<double> deficits = AngleDeficits(refined, graph);

    std::optional<Attempt> best;
    std::vector<NetCut> bestCuts;
    std::vector<NetCut> cuts;
    const auto consider = [&](Attempt attempt) {
        if (best && attempt.pieces >= best->pieces)
            return false;
        if (!PlaceTabs(graph, attempt, tolerance, cuts))
            return false;
        best = std::move(attempt);
        bestCuts = cuts;
        return best->pieces == 1;
    };
    std::size_t steepestTried = 0;
    // A tree of the faces that folds every edge but the cut ones, where overlaps allow.
    const auto growAlong = [&](const std::vector<bool>& cut) {
        return Grow(graph, largestFirst,
                    [&](int e, int towards) {
                        return (cut[static_cast<std::size_t>(e)] ? 0.0 : 1.0) + 1e-3 * graph.area[static_cast<std::size_t>(towards)];
                    },
                    tolerance);
    };
    for (int n = 0; n < options.attempts; ++n) {
        Attempt attempt;
        if (n == 0) {   // the largest neighbours first
            attempt = Grow(graph, largestFirst, [&](int, int towards) { return graph.area[static_cast<std::size_t>(towards)]; },
                           tolerance);
        } else if (n == 1) {   // the longest edges folded, the short ones cut
            attempt = Grow(graph, largestFirst, [&](int e, int) { return graph.edges[static_cast<std::size_t>(e)].length; },
                           tolerance);
        } else if (n % 4 != 3) {   // steepest edges; the cut edges are folded last, only where nothing else joins a face
            const std::size_t k = steepestTried++;
            const Vec3 direction = k < directions.size() ? directions[k] : RandomDirection(random);
            attempt = growAlong(SteepestCuts(refined, graph, direction));
        } else {   // cut edges along one long path, ending alone only at sharp corners where they can
            attempt = growAlong(WithSharpLeaves(graph, deficits, PathCuts(graph, deficits, random)));
        }
        if (consider(std::move(attempt)))
            break;
    }
    if (!best) {
        // Every face a piece of its own: a convex face always has room for its tabs.
        Attempt apart;
        for (int f : largestFirst) {
            apart.piece.resize(refined.faces.size(), -1);
            apart.at.resize(refined.faces.size());
            apart.box.resize(refined.faces.size());
            apart.piece[static_cast<std::size_t>(f)] = apart.pieces++;
            apart.at[static_cast<std::size_t>(f)] = graph.local[static_cast<std::size_t>(f)];
            apart.box[static_cast<std::size_t>(f)] = BoxOf(graph.local[static_cast<std::size_t>(f)]);
        }
        if (!PlaceTabs(graph, apart, tolerance, cuts)) {
            failed.problem = "a glue tab finds no place";
            return failed;
        }
        best = std::move(apart);
        bestCuts = cuts;
    }
    return NetOf(refined, graph, *best, std::move(bestCuts));
}

} // namespace quanvex
