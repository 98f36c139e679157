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

// A piece's outline points: its faces' corners and its tabs, the tabs as
// base and top so they can be kept to NetTabHighest at any scale.
struct PieceShape {
    std::vector<Point2> corners;
    std::vector<std::array<Point2, 4>> tabs;
    std::vector<double> tabHeights;
    std::vector<double> angles;   // the turns worth trying
};

struct Turned {
    double angle = 0;
    double width = 0, height = 0;   // mm
    bool fits = false;
};

struct Area {
    double width = 0, height = 0;
};

// The points at scale (mm per unit), tabs kept low.
std::vector<Point2> ScaledPoints(const PieceShape& shape, double scale)
{
    std::vector<Point2> points;
    points.reserve(shape.corners.size() + 2 * shape.tabs.size());
    for (const Point2& p : shape.corners)
        points.push_back({p[0] * scale, p[1] * scale});
    for (std::size_t t = 0; t < shape.tabs.size(); ++t) {
        const double part = std::min(1.0, NetTabHighest / (shape.tabHeights[t] * scale));
        for (std::size_t k : {std::size_t{2}, std::size_t{3}}) {
            const Point2& base = shape.tabs[t][k == 2 ? 1 : 0];
            const Point2& top = shape.tabs[t][k];
            points.push_back({scale * (base[0] + part * (top[0] - base[0])), scale * (base[1] + part * (top[1] - base[1]))});
        }
    }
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

// The turn that fits the area with the least box, or the one that comes nearest when none fits.
Turned BestTurn(const PieceShape& shape, double scale, const Area& area)
{
    const std::vector<Point2> points = ScaledPoints(shape, scale);
    Turned best;
    double bestMeasure = INFINITY;
    for (double angle : shape.angles) {
        const auto [left, bottom, right, top] = TurnedBox(points, angle);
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

// The angles of the edges of the points' convex hull, and a turn every 5 degrees.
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

std::vector<PieceShape> ShapesOf(const PaperNet& net)
{
    std::vector<PieceShape> shapes(static_cast<std::size_t>(net.pieces));
    for (const NetFace& face : net.faces)
        for (const Point2& p : face.at)
            shapes[static_cast<std::size_t>(face.piece)].corners.push_back(p);
    for (const NetCut& cut : net.cuts) {
        PieceShape& shape = shapes[static_cast<std::size_t>(net.faces[static_cast<std::size_t>(cut.tabFace)].piece)];
        shape.tabs.push_back(cut.tab);
        shape.tabHeights.push_back(TabHeight(cut));
    }
    for (PieceShape& shape : shapes) {
        std::vector<Point2> all = shape.corners;
        for (const auto& tab : shape.tabs)
            all.insert(all.end(), tab.begin(), tab.end());
        shape.angles = TurnsWorthTrying(std::move(all));
    }
    return shapes;
}

bool AllFit(const std::vector<PieceShape>& shapes, double scale, const Area& area)
{
    return std::all_of(shapes.begin(), shapes.end(),
                       [&](const PieceShape& shape) { return BestTurn(shape, scale, area).fits; });
}

// The largest model width, mm, at which every piece fits, rounded down.
double LargestFit(const std::vector<PieceShape>& shapes, double width, const Area& area)
{
    // Tabs only add, so the pieces without them bound the scale from above.
    double high = INFINITY;
    for (const PieceShape& shape : shapes) {
        double piece = 0;
        for (double angle : shape.angles) {
            const auto [left, bottom, right, top] = TurnedBox(shape.corners, angle);
            piece = std::max(piece, std::min(area.width / (right - left), area.height / (top - bottom)));
        }
        high = std::min(high, piece);
    }
    double low = 0;
    if (AllFit(shapes, high, area))
        low = high;
    for (int step = 0; step < SearchSteps && low < high; ++step) {
        const double middle = (low + high) / 2;
        (AllFit(shapes, middle, area) ? low : high) = middle;
    }
    const double size = low * width;
    return size >= 10 ? std::floor(size) : std::floor(size * 10) / 10;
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
    const std::vector<PieceShape> shapes = ShapesOf(net);
    laid.largestSize = LargestFit(shapes, net.width, area);
    laid.modelSize = modelSize > 0 ? modelSize : laid.largestSize;
    const double scale = laid.modelSize / net.width;
    std::vector<Turned> turns;
    for (const PieceShape& shape : shapes)
        turns.push_back(BestTurn(shape, scale, area));
    if (!(laid.modelSize > 0) ||
        std::any_of(turns.begin(), turns.end(), [](const Turned& t) { return !t.fits; })) {
        laid.problem = "at " + Millimetres(laid.modelSize) + " a piece of the net is larger than " +
                       (paper.name == "Letter" ? "a Letter" : "an " + paper.name) +
                       " page; the largest model that fits is " + Millimetres(laid.largestSize);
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
    for (std::size_t p = 0; p < shapes.size(); ++p)
        boxes.push_back(TurnedBox(ScaledPoints(shapes[p], scale), turns[p].angle));
    const auto land = [&](int piece, const Point2& at) {
        const std::size_t p = static_cast<std::size_t>(piece);
        const double c = std::cos(turns[p].angle), s = std::sin(turns[p].angle);
        const double x = scale * (c * at[0] - s * at[1]), y = scale * (s * at[0] + c * at[1]);
        const auto& u = used[static_cast<std::size_t>(placements[p].page)];
        const double shiftX = NetMargin + (area.width - (u[2] - u[0])) / 2 - u[0];
        const double shiftY = NetMargin + NetTitleBand + (area.height - (u[3] - u[1])) / 2 - u[1];
        return Point2{shiftX + placements[p].x + (x - boxes[p][0]), shiftY + placements[p].y + (boxes[p][3] - y)};
    };
    laid.net = net;
    for (NetFace& face : laid.net.faces)
        for (Point2& p : face.at)
            p = land(face.piece, p);
    for (NetCut& cut : laid.net.cuts) {
        for (Point2& p : cut.tab)
            p = land(net.faces[static_cast<std::size_t>(cut.tabFace)].piece, p);
        LowerTab(cut, NetTabHighest);
    }
    for (int piece = 0; piece < net.pieces; ++piece)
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
