#include "export/net_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <tuple>

#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int SearchSteps = 50;
// The free ends tried, as a part of the edge, for a tab raised to NetTabLowest.
constexpr double RaisedFreeEnds[] = {0.0, 0.12, 0.25};

struct Turned {
    double angle = 0;
    double width = 0, height = 0;   // mm
    bool fits = false;
};

struct Area {
    double width = 0, height = 0;
};

std::size_t PieceOf(const PaperNet& net, int face) { return static_cast<std::size_t>(net.faces[static_cast<std::size_t>(face)].piece); }

// Each cut's tab as it is printed at scale (mm per unit of the net): one
// higher than NetTabHighest made lower (its sides kept, so it stays inside
// the higher one); one lower than NetTabLowest raised to it on its copy of
// the edge where it has room and a base of NetTabShortestBase, else left out.
std::vector<NetCut> CutsAtScale(const PaperNet& net, double scale)
{
    std::vector<NetCut> cuts = net.cuts;
    const double tolerance = 1e-7 * net.width;
    std::vector<std::vector<std::vector<Point2>>> obstacles(static_cast<std::size_t>(net.pieces));
    for (const NetFace& face : net.faces)
        obstacles[static_cast<std::size_t>(face.piece)].push_back(face.at);
    std::vector<std::size_t> low;
    for (std::size_t c = 0; c < cuts.size(); ++c) {
        NetCut& cut = cuts[c];
        if (cut.hasTab && TabHeight(cut) * scale >= NetTabLowest * (1 - 1e-9)) {
            LowerTab(cut, NetTabHighest / scale);
            obstacles[PieceOf(net, cut.tabFace)].push_back({cut.tab.begin(), cut.tab.end()});
        } else {
            low.push_back(c);
        }
    }
    for (std::size_t c : low) {
        NetCut& cut = cuts[c];
        const auto [p, q] = EdgeOf(net.faces[static_cast<std::size_t>(cut.tabFace)], cut.from, cut.to);
        std::vector<std::vector<Point2>>& near = obstacles[PieceOf(net, cut.tabFace)];
        cut.hasTab = false;
        cut.tab = {p, q, q, p};
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        for (double freeEnds : RaisedFreeEnds) {
            if ((1 - 2 * freeEnds) * length * scale < NetTabShortestBase)
                break;
            const std::array<Point2, 4> tab = TabAlong(p, q, NetTabLowest / scale, freeEnds);
            std::vector<Point2> outline(tab.begin(), tab.end());
            if (std::none_of(near.begin(), near.end(), [&](const std::vector<Point2>& other) {
                    return ConvexPolygonsOverlap(other, outline, tolerance);
                })) {
                cut.tab = tab;
                cut.hasTab = true;
                near.push_back(std::move(outline));
                break;
            }
        }
    }
    return cuts;
}

// The points of each piece as printed: its faces' corners and its tabs, in the net's units.
std::vector<std::vector<Point2>> PiecePoints(const PaperNet& net, const std::vector<NetCut>& cuts)
{
    std::vector<std::vector<Point2>> points(static_cast<std::size_t>(net.pieces));
    for (const NetFace& face : net.faces)
        points[static_cast<std::size_t>(face.piece)].insert(points[static_cast<std::size_t>(face.piece)].end(),
                                                            face.at.begin(), face.at.end());
    for (const NetCut& cut : cuts)
        if (cut.hasTab)
            points[PieceOf(net, cut.tabFace)].insert(points[PieceOf(net, cut.tabFace)].end(), cut.tab.begin(), cut.tab.end());
    return points;
}

std::array<double, 4> TurnedBox(const std::vector<Point2>& points, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const Point2& p : points) {
        const double x = c * p[0] - s * p[1], y = s * p[0] + c * p[1];
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    return {left, bottom, right, top};
}

// The turns worth trying: one every 5 degrees (those a face alone is judged
// by, LargestSplit), and those that lay an edge of the points' convex hull
// along x.
std::vector<double> TurnsWorthTrying(std::vector<Point2> points)
{
    std::vector<double> angles;
    for (int d = 0; d < 180; d += 5)
        angles.push_back(d * Pi / 180);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return angles;
    std::vector<Point2> hull(2 * points.size());
    std::size_t k = 0;
    const auto turn = [](const Point2& o, const Point2& a, const Point2& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Point2& p = hull[i];
        const Point2& q = hull[(i + 1) % hull.size()];
        // Turning by minus the edge's angle lays it along x.
        angles.push_back(-std::atan2(q[1] - p[1], q[0] - p[0]));
    }
    return angles;
}

// The turn that fits the area with the least box, or the one that comes
// nearest when none fits; points in the net's units.
Turned BestTurn(const std::vector<Point2>& points, double scale, const Area& area)
{
    std::vector<Point2> scaled;
    scaled.reserve(points.size());
    for (const Point2& p : points)
        scaled.push_back({p[0] * scale, p[1] * scale});
    Turned best;
    double bestMeasure = INFINITY;
    for (double angle : TurnsWorthTrying(scaled)) {
        const auto [left, bottom, right, top] = TurnedBox(scaled, angle);
        const double w = right - left, h = top - bottom;
        const bool fits = w <= area.width && h <= area.height;
        // Among turns that fit the least box; else the least overreach.
        const double measure = fits ? w * h : std::max(w / area.width, h / area.height);
        if ((fits && !best.fits) || (fits == best.fits && measure < bestMeasure)) {
            best = {angle, w, h, fits};
            bestMeasure = measure;
        }
    }
    return best;
}

bool AllFit(const PaperNet& net, double scale, const Area& area)
{
    const std::vector<std::vector<Point2>> points = PiecePoints(net, CutsAtScale(net, scale));
    return std::all_of(points.begin(), points.end(),
                       [&](const std::vector<Point2>& piece) { return BestTurn(piece, scale, area).fits; });
}

double RoundedDown(double size) { return size >= 10 ? std::floor(size) : std::floor(size * 10) / 10; }

// The largest model size, mm, at which every piece fits, rounded down.
double LargestFit(const PaperNet& net, const Area& area)
{
    // Tabs only add, so the pieces without them bound the scale from above.
    std::vector<std::vector<Point2>> corners(static_cast<std::size_t>(net.pieces));
    for (const NetFace& face : net.faces)
        corners[static_cast<std::size_t>(face.piece)].insert(corners[static_cast<std::size_t>(face.piece)].end(),
                                                             face.at.begin(), face.at.end());
    double high = INFINITY;
    for (const std::vector<Point2>& piece : corners) {
        double most = 0;
        for (double angle : TurnsWorthTrying(piece)) {
            const auto [left, bottom, right, top] = TurnedBox(piece, angle);
            most = std::max(most, std::min(area.width / (right - left), area.height / (top - bottom)));
        }
        high = std::min(high, most);
    }
    double low = 0;
    if (AllFit(net, high, area))
        low = high;
    for (int step = 0; step < SearchSteps && low < high; ++step) {
        const double middle = (low + high) / 2;
        (AllFit(net, middle, area) ? low : high) = middle;
    }
    return RoundedDown(low * net.width);
}

// The largest model size, mm, at which every face fits alone with tabs as
// high as they are printed on all its edges, rounded down: the net can be cut
// into pieces that fit up to this size.
double LargestSplit(const PaperNet& net, const Area& area)
{
    double scale = INFINITY;
    for (const NetFace& face : net.faces) {
        double most = 0;
        for (int d = 0; d < 180; d += 5) {
            const auto [left, bottom, right, top] = TurnedBox(face.at, d * Pi / 180);
            most = std::max(most, std::min((area.width - 2 * NetTabHighest) / (right - left),
                                           (area.height - 2 * NetTabHighest) / (top - bottom)));
        }
        scale = std::min(scale, most);
    }
    return RoundedDown(scale * net.width);
}

// The net with each piece that does not fit at scale cut into pieces that
// do: each grown from its largest face left, along the piece's folds, by
// every face with which it still fits with tabs as high as they are printed
// on the folds it would cut. Pieces cut apart get new tabs, which may not
// have been foreseen where a tab finds room only on a lower shape; such a
// piece is cut again. Faces that do not fit alone are left alone.
PaperNet SplitToFit(const PaperNet& net, double scale, const Area& area)
{
    PaperNet current = net;
    for (int round = 0; round < 8; ++round) {
        const std::vector<NetCut> cuts = CutsAtScale(current, scale);
        const std::vector<std::vector<Point2>> points = PiecePoints(current, cuts);
        const std::size_t count = current.faces.size();
        std::vector<std::vector<std::pair<int, std::size_t>>> foldsAt(count);   // (neighbour, fold)
        for (std::size_t k = 0; k < current.folds.size(); ++k) {
            foldsAt[static_cast<std::size_t>(current.folds[k].parent)].emplace_back(current.folds[k].child, k);
            foldsAt[static_cast<std::size_t>(current.folds[k].child)].emplace_back(current.folds[k].parent, k);
        }
        const auto area2 = [&](const NetFace& face) {
            double twice = 0;
            for (std::size_t k = 0; k < face.at.size(); ++k) {
                const Point2& p = face.at[k];
                const Point2& q = face.at[(k + 1) % face.at.size()];
                twice += p[0] * q[1] - q[0] * p[1];
            }
            return twice;
        };
        std::vector<std::size_t> largestFirst(count);
        std::iota(largestFirst.begin(), largestFirst.end(), 0);
        std::stable_sort(largestFirst.begin(), largestFirst.end(),
                         [&](std::size_t a, std::size_t b) { return area2(current.faces[a]) > area2(current.faces[b]); });
        std::vector<int> group(count, -1);
        int groups = 0;
        bool split = false;
        for (int piece = 0; piece < current.pieces; ++piece) {
            std::vector<std::size_t> faces;
            for (std::size_t f : largestFirst)
                if (current.faces[f].piece == piece)
                    faces.push_back(f);
            if (BestTurn(points[static_cast<std::size_t>(piece)], scale, area).fits) {
                for (std::size_t f : faces)
                    group[f] = groups;
                ++groups;
                continue;
            }
            split = true;
            // Whether the faces marked in fits fit as one piece.
            std::vector<bool> member(count, false);
            const auto fits = [&]() {
                std::vector<Point2> shape;
                for (std::size_t f : faces)
                    if (member[f])
                        shape.insert(shape.end(), current.faces[f].at.begin(), current.faces[f].at.end());
                for (const NetCut& cut : cuts)
                    if (cut.hasTab && member[static_cast<std::size_t>(cut.tabFace)])
                        shape.insert(shape.end(), cut.tab.begin(), cut.tab.end());
                for (std::size_t f : faces)
                    for (const auto& [neighbour, k] : foldsAt[f])
                        if (member[f] && !member[static_cast<std::size_t>(neighbour)]) {
                            const NetFold& fold = current.folds[k];
                            const bool parent = fold.parent == static_cast<int>(f);
                            const auto [p, q] = EdgeOf(current.faces[f], parent ? fold.from : fold.to, parent ? fold.to : fold.from);
                            const std::array<Point2, 4> tab = TabAlong(p, q, NetTabHighest / scale, 0);
                            shape.insert(shape.end(), tab.begin(), tab.end());
                        }
                return BestTurn(shape, scale, area).fits;
            };
            for (std::size_t seed : faces) {
                if (group[seed] >= 0)
                    continue;
                const int g = groups++;
                group[seed] = g;
                member[seed] = true;
                std::vector<bool> tried(count, false);
                std::vector<std::size_t> queue{seed};
                for (std::size_t next = 0; next < queue.size(); ++next)
                    for (const auto& [neighbour, k] : foldsAt[queue[next]]) {
                        const std::size_t n = static_cast<std::size_t>(neighbour);
                        if (group[n] >= 0 || tried[n])
                            continue;
                        tried[n] = true;
                        member[n] = true;
                        if (fits()) {
                            group[n] = g;
                            queue.push_back(n);
                        } else {
                            member[n] = false;
                        }
                    }
                for (std::size_t f : queue)
                    member[f] = false;
            }
        }
        if (!split)
            break;
        current = CutApart(current, group);
    }
    return current;
}

std::string Millimetres(double size)
{
    return GeneralNumber(size) + " mm";
}

// Where each piece goes: its page and the top left of its box in the area.
struct Placement {
    int page = 0;
    double x = 0, y = 0;
};

std::vector<Placement> Pack(const std::vector<Turned>& turns, const Area& area, int& pages)
{
    struct Shelf {
        int page;
        double y, height, used;
    };
    std::vector<Shelf> shelves;
    std::vector<double> pageFilled;   // the height taken on each page
    std::vector<std::size_t> order(turns.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return turns[a].height > turns[b].height; });
    std::vector<Placement> placements(turns.size());
    for (std::size_t p : order) {
        const Turned& t = turns[p];
        bool placed = false;
        for (Shelf& shelf : shelves)
            if (t.height <= shelf.height && shelf.used + NetGap + t.width <= area.width) {
                placements[p] = {shelf.page, shelf.used + NetGap, shelf.y};
                shelf.used += NetGap + t.width;
                placed = true;
                break;
            }
        for (std::size_t page = 0; !placed && page < pageFilled.size(); ++page)
            if (pageFilled[page] + NetGap + t.height <= area.height) {
                const double y = pageFilled[page] + NetGap;
                shelves.push_back({static_cast<int>(page), y, t.height, t.width});
                placements[p] = {static_cast<int>(page), 0, y};
                pageFilled[page] = y + t.height;
                placed = true;
            }
        if (!placed) {
            shelves.push_back({static_cast<int>(pageFilled.size()), 0, t.height, t.width});
            placements[p] = {static_cast<int>(pageFilled.size()), 0, 0};
            pageFilled.push_back(t.height);
        }
    }
    pages = static_cast<int>(pageFilled.size());
    return placements;
}

} // namespace

std::optional<NetPaper> PaperNamed(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "a4")
        return NetPaper{"A4", 210, 297};
    if (lower == "a3")
        return NetPaper{"A3", 297, 420};
    if (lower == "letter")
        return NetPaper{"Letter", 215.9, 279.4};
    return std::nullopt;
}

LaidOutNet LayOutNet(const PaperNet& net, const NetPaper& paper, double modelSize)
{
    LaidOutNet laid;
    laid.paper = paper;
    if (!net.ok() || net.pieces < 1 || !(net.width > 0)) {
        laid.problem = net.ok() ? "the net has no pieces" : net.problem;
        return laid;
    }
    const Area area{paper.width - 2 * NetMargin, paper.height - 2 * NetMargin - NetTitleBand};
    laid.largestSize = LargestFit(net, area);
    laid.modelSize = modelSize > 0 ? modelSize : laid.largestSize;
    const double scale = laid.modelSize / net.width;
    PaperNet fitted = net;
    if (laid.modelSize > 0 && !AllFit(net, scale, area)) {
        fitted = SplitToFit(net, scale, area);
        laid.cutApart = fitted.pieces - net.pieces;
    }
    std::vector<NetCut> cuts = CutsAtScale(fitted, scale);
    std::vector<Turned> turns;
    for (const std::vector<Point2>& points : PiecePoints(fitted, cuts))
        turns.push_back(BestTurn(points, scale, area));
    if (!(laid.modelSize > 0) ||
        std::any_of(turns.begin(), turns.end(), [](const Turned& t) { return !t.fits; })) {
        laid.problem = "at " + Millimetres(laid.modelSize) + " a piece of the net is larger than " +
                       (paper.name == "Letter" ? "a Letter" : "an " + paper.name) +
                       " page; the largest model that fits is " +
                       Millimetres(std::max(laid.largestSize, LargestSplit(net, area)));
        return laid;
    }
    const std::vector<Placement> placements = Pack(turns, area, laid.pages);

    // Each page's pieces centred in its area.
    std::vector<std::array<double, 4>> used(static_cast<std::size_t>(laid.pages), {INFINITY, INFINITY, -INFINITY, -INFINITY});
    for (std::size_t p = 0; p < placements.size(); ++p) {
        auto& u = used[static_cast<std::size_t>(placements[p].page)];
        u = {std::min(u[0], placements[p].x), std::min(u[1], placements[p].y),
             std::max(u[2], placements[p].x + turns[p].width), std::max(u[3], placements[p].y + turns[p].height)};
    }
    // Where a point of piece p lands: turned, scaled, its box moved to its place, y down the page.
    std::vector<std::array<double, 4>> boxes;
    for (std::vector<Point2>& points : PiecePoints(fitted, cuts)) {
        for (Point2& p : points)
            p = {p[0] * scale, p[1] * scale};
        boxes.push_back(TurnedBox(points, turns[boxes.size()].angle));
    }
    const auto land = [&](int piece, const Point2& at) {
        const std::size_t p = static_cast<std::size_t>(piece);
        const double c = std::cos(turns[p].angle), s = std::sin(turns[p].angle);
        const double x = scale * (c * at[0] - s * at[1]), y = scale * (s * at[0] + c * at[1]);
        const auto& u = used[static_cast<std::size_t>(placements[p].page)];
        const double shiftX = NetMargin + (area.width - (u[2] - u[0])) / 2 - u[0];
        const double shiftY = NetMargin + NetTitleBand + (area.height - (u[3] - u[1])) / 2 - u[1];
        return Point2{shiftX + placements[p].x + (x - boxes[p][0]), shiftY + placements[p].y + (boxes[p][3] - y)};
    };
    laid.net = std::move(fitted);
    laid.net.cuts = std::move(cuts);
    for (NetFace& face : laid.net.faces)
        for (Point2& p : face.at)
            p = land(face.piece, p);
    for (NetCut& cut : laid.net.cuts)
        for (Point2& p : cut.tab)
            p = land(laid.net.faces[static_cast<std::size_t>(cut.tabFace)].piece, p);
    for (int piece = 0; piece < laid.net.pieces; ++piece)
        laid.pageOfPiece.push_back(placements[static_cast<std::size_t>(piece)].page);

    // Numbers in reading order of the tabs: page by page, in bands of 10 mm down, left to right.
    std::vector<std::tuple<int, long, double, std::size_t>> reading;
    for (std::size_t c = 0; c < laid.net.cuts.size(); ++c) {
        const NetCut& cut = laid.net.cuts[c];
        const Point2 middle = {(cut.tab[0][0] + cut.tab[1][0]) / 2, (cut.tab[0][1] + cut.tab[1][1]) / 2};
        reading.emplace_back(laid.pageOfPiece[static_cast<std::size_t>(laid.net.faces[static_cast<std::size_t>(cut.tabFace)].piece)],
                             std::lround(std::floor(middle[1] / 10)), middle[0], c);
    }
    std::sort(reading.begin(), reading.end());
    for (std::size_t n = 0; n < reading.size(); ++n)
        laid.net.cuts[std::get<3>(reading[n])].number = static_cast<int>(n + 1);
    return laid;
}

} // namespace quanvex
