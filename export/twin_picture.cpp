/*
 * Projects a twin onto the picture plane, works out what hides what, and paints the result through
 * cairo. Prepare does the geometry once per call: projection, layout, painting order, outline and
 * labels, kept together in a Drawing. LayOutTwinPicture reports that Drawing and EncodeTwinPicture
 * paints it, so both give the same picture for the same input. Positions stay in model units, with
 * y downwards, until Layout::At turns them into picture units; placed labels are in picture units
 * already. The polygon helpers rely on convex outlines that run the way Outline leaves them.
 */
#include "export/twin_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include <cairo.h>

#include "export/cairo_document.h"
#include "export/cairo_paint.h"
#include "export/label_ink.h"
#include "export/solid.h"
#include "export/twin_model.h"
#include "model/miller_label.h"
#include "platform/output_file.h"
#include "view/screen_renderer.h"

namespace quanvex {

namespace {

struct Point2 {
    double x = 0, y = 0;
};
using Polygon2 = std::vector<Point2>;

// The longer side of the picture is the extent and two margins, 1.12 extents. Dividing the same
// 1.12 by 50 makes a full-size label a fiftieth of that side: 20 units on a side of 1000, where a
// line is 1.25 wide.
constexpr double MarginOfExtent = 0.06;
constexpr double LineWidthOfSize = 1.0 / 800.0;
constexpr double LabelSizeOfExtent = (1.0 + 2.0 * MarginOfExtent) / 50.0;
constexpr double SmallestLabel = 0.7;
constexpr double SeamOfLine = 1.0;    // the fill's own outline hides the seams between facets
constexpr double ShadeSaturation = 0.55, ShadeDarkest = 0.45, ShadeRange = 0.5;

// The twin seen: corners on the picture (model units), depth into it.
struct Seen {
    // Points and depths are indexed by vertex, facing by facet, in the order of the twin's
    // surface. Depth grows away from the viewer.
    std::vector<Point2> points;
    std::vector<double> depth;
    std::vector<bool> facing;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Seen Look(const TwinSolid& twin, const TwinView& view)
{
    Seen seen;
    for (const Vec3& v : twin.surface.vertices) {
        seen.points.push_back({Dot(v, view.right), -Dot(v, view.up)});
        seen.depth.push_back(-Dot(v, view.toward));
    }
    // The small threshold leaves out facets seen edge-on. DepthAt divides by this same product, so
    // it must be called for facing facets alone.
    for (const SolidFace& facet : twin.surface.faces)
        seen.facing.push_back(Dot(facet.normal, view.toward) > 1e-9);
    // The bounds start at a real point: starting from zero would stretch them to the origin for a
    // twin that lies away from it. Without vertices they stay zero, which MakeLayout copes with.
    if (!seen.points.empty()) {
        seen.minX = seen.maxX = seen.points[0].x;
        seen.minY = seen.maxY = seen.points[0].y;
    }
    for (const Point2& p : seen.points) {
        seen.minX = std::min(seen.minX, p.x);
        seen.maxX = std::max(seen.maxX, p.x);
        seen.minY = std::min(seen.minY, p.y);
        seen.maxY = std::max(seen.maxY, p.y);
    }
    return seen;
}

Polygon2 Outline(const Seen& seen, const SolidFace& facet)
{
    Polygon2 polygon;
    for (std::uint32_t v : facet.corners)
        polygon.push_back(seen.points[v]);
    // Turned to the viewer, a facet runs clockwise on the picture (y down):
    // turned about, it runs counter-clockwise, as the clipping below wants.
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// The shoelace sum, positive for polygons as Outline leaves them. The corners (0,0), (1,0), (1,1),
// (0,1) add 0 + 1 + 1 + 0 = 2, so the area is 1.
double SignedArea(const Polygon2& p)
{
    double sum = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Point2& a = p[k];
        const Point2& b = p[(k + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

// The part of a convex polygon on the left of the line from a to b.
Polygon2 ClipLeft(const Polygon2& polygon, const Point2& a, const Point2& b)
{
    Polygon2 kept;
    // Positive on the left of the line, zero on it, and proportional to the distance from it.
    const auto side = [&](const Point2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& p = polygon[k];
        const Point2& q = polygon[(k + 1) % polygon.size()];
        const double sp = side(p), sq = side(q);
        if (sp >= 0)
            kept.push_back(p);
        if ((sp >= 0) != (sq >= 0)) {
            // One of the two values is negative and the other is not, so the divisor cannot be
            // zero. With sp = 3 and sq = -1 the cut is at t = 3/4 of the way from p to q. When p
            // lies on the line and q to the right, p is added twice; callers therefore judge an
            // overlap by its area as well as by its number of corners.
            const double t = sp / (sp - sq);
            kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return kept;
}

// Where two convex polygons (counter-clockwise) overlap.
Polygon2 Overlap(const Polygon2& a, const Polygon2& b)
{
    Polygon2 common = a;
    // Clips a by the edges of b in turn and stops once fewer than three corners remain. The result
    // may then hold one or two stray corners, so callers must check the size before using it.
    for (std::size_t k = 0; k < b.size() && common.size() >= 3; ++k)
        common = ClipLeft(common, b[k], b[(k + 1) % b.size()]);
    return common;
}

// The mean of the corners, not the centre of area; for a convex polygon it still lies inside,
// which is what the depth test and the labels need. An empty polygon gives the origin.
Point2 Middle(const Polygon2& p)
{
    Point2 m;
    for (const Point2& q : p) {
        m.x += q.x / static_cast<double>(p.size());
        m.y += q.y / static_cast<double>(p.size());
    }
    return m;
}

// The depth of a facet's plane under a point of the picture.
double DepthAt(const TwinView& view, const SolidFace& facet, const Point2& at)
{
    // On the plane n . x = d, with x = X right - Y up - Z toward.
    const double nx = Dot(facet.normal, view.right), ny = -Dot(facet.normal, view.up),
                 nz = -Dot(facet.normal, view.toward);
    // The plane's equation solved for Z, with X and Y taken from the picture. This needs the
    // view's three axes to be perpendicular and of unit length.
    return (facet.offset - nx * at.x - ny * at.y) / nz;
}

// Facets turned to the viewer, back to front: the nearer of two that overlap
// comes later; the rest by their middle's depth.
std::vector<std::size_t> PaintingOrder(const TwinSolid& twin, const TwinView& view, const Seen& seen,
                                       double extent)
{
    std::vector<std::size_t> facing;
    for (std::size_t f = 0; f < twin.surface.faces.size(); ++f)
        if (seen.facing[f])
            facing.push_back(f);
    const std::size_t n = facing.size();
    std::vector<Polygon2> outlines;
    std::vector<double> meanDepth;
    for (std::size_t f : facing) {
        outlines.push_back(Outline(seen, twin.surface.faces[f]));
        double depth = 0;
        for (std::uint32_t v : twin.surface.faces[f].corners)
            depth += seen.depth[v] / static_cast<double>(twin.surface.faces[f].corners.size());
        meanDepth.push_back(depth);
    }
    // Neighbours that merely share an edge overlap in a sliver of rounding error. The limit goes
    // with the square of the extent, as areas do, so the order does not depend on the twin's size.
    const double least = 1e-10 * extent * extent;
    std::vector<std::vector<std::size_t>> later(n);   // i before each of later[i]
    std::vector<int> waiting(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const Polygon2 common = Overlap(outlines[i], outlines[j]);
            if (common.size() < 3 || SignedArea(common) <= least)
                continue;
            const Point2 at = Middle(common);
            const double di = DepthAt(view, twin.surface.faces[facing[i]], at);
            const double dj = DepthAt(view, twin.surface.faces[facing[j]], at);
            // Compared at a point inside both facets, since mean depths can mislead for long or
            // tilted ones. With di = 5 and dj = 3, i is behind: j joins later[i] and waiting[j]
            // goes up by one. At equal depths j goes first.
            const bool iBehind = di > dj;
            later[iBehind ? i : j].push_back(iBehind ? j : i);
            ++waiting[iBehind ? j : i];
        }
    std::vector<std::size_t> order;
    std::vector<bool> done(n, false);
    for (std::size_t step = 0; step < n; ++step) {
        // The furthest facet nothing must precede; in a cycle, the furthest left.
        std::size_t pick = n;
        // The first pass takes facets with nothing left to wait for; the second runs if there are
        // none and accepts any facet not yet drawn. As fewer than n are done at this point, a pick
        // is always found and the indexing below is valid.
        for (const bool free : {true, false}) {
            for (std::size_t i = 0; i < n; ++i)
                if (!done[i] && (!free || waiting[i] == 0) && (pick == n || meanDepth[i] > meanDepth[pick]))
                    pick = i;
            if (pick != n)
                break;
        }
        done[pick] = true;
        order.push_back(facing[pick]);
        // Each pair was counted once in waiting and is taken off once here, also for a facet
        // already drawn to break a cycle, so the counts end at zero and do not go below it.
        for (std::size_t j : later[pick])
            --waiting[j];
    }
    return order;
}

// The edges of the crystal: where facets of different planes meet. Per facet,
// the corner pairs of its edges that are such edges.
std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> CrystalEdges(const TwinSolid& twin)
{
    // Keyed by direction: neighbouring facets wound the same way run their common edge in opposite
    // directions, so looking up the reversed pair finds the facet on the other side.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> runs;
    for (std::size_t f = 0; f < twin.surface.faces.size(); ++f) {
        const auto& c = twin.surface.faces[f].corners;
        for (std::size_t k = 0; k < c.size(); ++k)
            runs[{c[k], c[(k + 1) % c.size()]}] = f;
    }
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> edges(twin.surface.faces.size());
    for (const auto& [run, f] : runs) {
        const auto back = runs.find({run.second, run.first});
        // Unit normals whose product is within 1e-12 of 1 differ by less than about 1.4 millionths
        // of a radian and count as one plane, even between two individuals. A run without a
        // partner is kept as an edge. An edge between two planes is listed for both facets, so
        // whichever is painted later strokes it again.
        if (back == runs.end() || Dot(twin.surface.faces[f].normal, twin.surface.faces[back->second].normal) < 1.0 - 1e-12)
            edges[f].push_back(run);
    }
    return edges;
}

Colour Fill(const CrystalModel& model, const TwinView& view, const PictureOptions& options, const SolidFace& facet,
            const Colour& paper)
{
    switch (view.mode) {
    case RenderMode::UserColours: {
        const std::array<double, 3> c = ShadeOf(TwinFacetColour(model, facet.Label()), facet.individual);
        return {c[0], c[1], c[2]};
    }
    case RenderMode::Shading: {
        // The facet's normal on the screen's axes, as the viewer's light sees it.
        const float nx = static_cast<float>(-Dot(facet.normal, view.toward));
        const float ny = static_cast<float>(Dot(facet.normal, view.right));
        const float nz = static_cast<float>(-Dot(facet.normal, view.up));
        const double cosine = LightCosine(nx, ny, nz, ScreenLight);
        // Odd individuals are a little brighter, so that parallel facets of neighbouring
        // individuals can be told apart. At cosine 0 the value is 0.45 + 0.25 = 0.7, or 0.78 for
        // an odd one; at cosine 1 an odd one would reach 1.03, hence the limit of 1.
        const double lighter = facet.individual % 2 == 1 ? 0.08 : 0.0;
        return FromHsv(options.shadeHue, ShadeSaturation,
                       std::min(1.0, ShadeDarkest + lighter + ShadeRange * (cosine + 1.0) / 2.0));
    }
    default:
        return paper;
    }
}

struct Layout {
    double scale = 1, width = 1, height = 1;
    Point2 shift;   // picture = (model - low) * scale + shift
    Point2 At(const Seen& seen, const Point2& p) const
    {
        return {(p.x - seen.minX) * scale + shift.x, (p.y - seen.minY) * scale + shift.y};
    }
};

// Fits the extent and its margins to the requested size. A twin seen 10 wide and 5 high has
// margins of 0.6 and so measures 11.2 by 6.2; at a size of 1120 the scale is 100, the picture 1120
// by 620 and the shift 60.
Layout MakeLayout(const Seen& seen, const PictureOptions& options, PictureFormat format)
{
    Layout layout;
    double extent = std::max(seen.maxX - seen.minX, seen.maxY - seen.minY);
    // Keeps the scale finite when there is nothing to see or everything falls on one point.
    if (!(extent > 0) || !std::isfinite(extent))
        extent = 1;
    const double margin = MarginOfExtent * extent;
    const double w = seen.maxX - seen.minX + 2 * margin, h = seen.maxY - seen.minY + 2 * margin;
    layout.scale = PictureSize(options, format) / std::max(w, h);
    layout.width = w * layout.scale;
    layout.height = h * layout.scale;
    // An image has whole pixels, at least one each way. The scale is left as it was, so rounding
    // changes the margin on the right and at the bottom, not the drawing.
    if (format == PictureFormat::Png) {
        layout.width = std::max(1.0, std::round(layout.width));
        layout.height = std::max(1.0, std::round(layout.height));
    }
    layout.shift = {margin * layout.scale, margin * layout.scale};
    return layout;
}

std::string Primes(int individual)
{
    std::string marks;
    for (int k = 0; k < individual; ++k)
        marks += "\u2032";
    return marks;
}

// The face number indexes the list directly, so it must be from 1 to faceCount; PlaceLabels passes
// on no others.
LabelInk Measure(cairo_t* cr, const CrystalModel& model, const IndividualFace& label)
{
    return MeasureLabelInk(cr, MillerLabel(model.faceList[static_cast<std::size_t>(label.face)], UsesFourIndices(model.cell)),
                           Primes(label.individual));
}

bool InsideConvex(const Polygon2& polygon, const Point2& p, double inset)
{
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& a = polygon[k];
        const Point2& b = polygon[(k + 1) % polygon.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0)
            continue;
        // The cross product over the edge's length is the distance from the edge, positive inside.
        // With an inset of 0 a point on the edge counts as inside; a larger inset keeps points
        // that far from the edges. Edges without length are skipped, as they have no direction to
        // measure from.
        if (((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length < inset)
            return false;
    }
    return true;
}

struct PlacedLabel {
    IndividualFace label;
    LabelInk ink;
    Point2 centre;     // picture units
    double size = 0;   // font size, picture units
    std::size_t facet = 0;
};

// Each face's label in its largest facet that no later facet overlaps.
std::vector<PlacedLabel> PlaceLabels(const TwinSolid& twin, const CrystalModel& model, const Seen& seen,
                                     const Layout& layout, const std::vector<std::size_t>& order, int& leftOut)
{
    // Outlines in picture units, in step with order: drawn[i] belongs to facet order[i]. Moving
    // and scaling keeps the sense in which they run, so Overlap and SignedArea still apply.
    std::vector<Polygon2> drawn;
    for (std::size_t f : order) {
        Polygon2 p = Outline(seen, twin.surface.faces[f]);
        for (Point2& q : p)
            q = layout.At(seen, q);
        drawn.push_back(std::move(p));
    }
    std::map<IndividualFace, std::size_t> best;   // label -> position in order
    for (std::size_t i = 0; i < order.size(); ++i) {
        const IndividualFace label = twin.surface.faces[order[i]].Label();
        if (label.face < 1 || label.face > model.faceCount)
            continue;
        bool hidden = false;
        // Facets earlier in the order are painted underneath and cannot hide this one, so the
        // search starts after i.
        for (std::size_t j = i + 1; j < order.size() && !hidden; ++j) {
            const Polygon2 common = Overlap(drawn[i], drawn[j]);
            hidden = common.size() >= 3 && SignedArea(common) > 1e-6;
        }
        if (hidden)
            continue;
        const auto known = best.find(label);
        if (known == best.end() || SignedArea(drawn[i]) > SignedArea(drawn[known->second]))
            best[label] = i;
    }
    // Gathered apart from best, so that a face with all its turned facets partly hidden still
    // counts as left out.
    std::set<IndividualFace> faces;
    for (std::size_t f : order)
        if (twin.surface.faces[f].face >= 1 && twin.surface.faces[f].face <= model.faceCount)
            faces.insert(twin.surface.faces[f].Label());
    // A surface of one pixel is enough, as text is measured on it and not drawn.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    UseUnhintedFont(cr);
    const double fullSize =
        LabelSizeOfExtent * std::max(seen.maxX - seen.minX, seen.maxY - seen.minY) * layout.scale;
    std::vector<PlacedLabel> placed;
    for (const IndividualFace& label : faces) {
        const auto chosen = best.find(label);
        bool fitted = false;
        if (chosen != best.end()) {
            const Polygon2& polygon = drawn[chosen->second];
            PlacedLabel laid{label, Measure(cr, model, label), Middle(polygon), 0, order[chosen->second]};
            // Tries 1.0, 0.9, 0.8 and 0.7 of the full size and stops at the first that fits.
            // Repeated subtraction may land just under 0.7, so the small slack keeps the last step
            // from being lost.
            for (double scale = 1.0; scale >= SmallestLabel - 1e-9 && !fitted; scale -= 0.1) {
                const double size = fullSize * scale;
                const double halfW = laid.ink.advance * size / 2, top = laid.ink.top * size,
                             bottom = laid.ink.bottom * size;
                const double middleY = (top + bottom) / 2;
                fitted = true;
                // The corners of the ink's box, centred on the facet's middle. In a convex polygon
                // the whole box is inside once its four corners are. The inset is a tenth of the
                // font size: at size 20 the corners must keep 2 units from the edges.
                for (const double dx : {-halfW, halfW})
                    for (const double dy : {top - middleY, bottom - middleY})
                        fitted = fitted && InsideConvex(polygon, {laid.centre.x + dx, laid.centre.y + dy}, 0.1 * size);
                if (fitted) {
                    laid.size = size;
                    placed.push_back(laid);
                }
            }
        }
        leftOut += fitted ? 0 : 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return placed;
}

// Where the segment from a to b meets the segment from c to d, as fractions
// along a to b: one where they cross, the ends of c to d that lie on it.
void Cuts(const Point2& a, const Point2& b, const Point2& c, const Point2& d, double slack, std::vector<double>& cuts)
{
    const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    const double abx = b.x - a.x, aby = b.y - a.y, cdx = d.x - c.x, cdy = d.y - c.y;
    const double length2 = abx * abx + aby * aby;
    if (length2 == 0)
        return;
    const double denominator = cross(abx, aby, cdx, cdy);
    const double t = cross(c.x - a.x, c.y - a.y, cdx, cdy), u = cross(c.x - a.x, c.y - a.y, abx, aby);
    // Solves a + t ab = c + u cd. For a = (0,0), b = (4,0), c = (1,-1), d = (1,1) the denominator
    // is 8, t = 2/8 and u = 4/8, so the cut is a quarter of the way along. Only u is checked: t
    // may fall outside 0 to 1, and Silhouette clamps it.
    if (std::fabs(denominator) > 1e-12 * length2 && u / denominator > -1e-9 && u / denominator < 1 + 1e-9) {
        cuts.push_back(t / denominator);
        return;
    }
    const double length = std::sqrt(length2);
    // Reached for parallel segments, and for those that miss the line through a and b. An end of c
    // to d within the slack of that line is projected onto it, so edges that partly coincide are
    // cut where the other begins and ends.
    for (const Point2& p : {c, d})
        if (std::fabs(cross(abx, aby, p.x - a.x, p.y - a.y)) <= slack * length)
            cuts.push_back(((p.x - a.x) * abx + (p.y - a.y) * aby) / length2);
}

// The outline of the picture: the pieces of the facing facets' edges beyond
// which no facing facet lies. The facing facets cover the picture of the
// closed surface (a facet seen edge-on covers nothing, and the facets beside
// it reach its line), so the pieces close round it whatever is seen edge-on.
// Each edge is cut where another facet's edge crosses it, and a piece is on
// the outline when a point a millionth of the picture's extent outside its
// middle is in no facing facet.
std::vector<std::pair<Point2, Point2>> Silhouette(const TwinSolid& twin, const Seen& seen, double extent)
{
    std::vector<Polygon2> facing;
    for (std::size_t f = 0; f < twin.surface.faces.size(); ++f)
        if (seen.facing[f])
            facing.push_back(Outline(seen, twin.surface.faces[f]));
    // One length serves three purposes: the shortest piece worth keeping, the slack for edges that
    // coincide, and the step outwards. That step takes the point past the facet's own edge, so the
    // facet does not count as covering it.
    const double probe = 1e-6 * extent;
    std::vector<std::pair<Point2, Point2>> pieces;
    for (std::size_t i = 0; i < facing.size(); ++i)
        for (std::size_t k = 0; k < facing[i].size(); ++k) {
            const Point2& a = facing[i][k];
            const Point2& b = facing[i][(k + 1) % facing[i].size()];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length <= probe)
                continue;
            std::vector<double> cuts{0.0, 1.0};
            for (std::size_t j = 0; j < facing.size(); ++j)
                for (std::size_t m = 0; j != i && m < facing[j].size(); ++m)
                    Cuts(a, b, facing[j][m], facing[j][(m + 1) % facing[j].size()], probe, cuts);
            // Sorted so that neighbouring cuts bound one piece, along which the cover outside does
            // not change.
            std::sort(cuts.begin(), cuts.end());
            // Facets lie on the left of their edges (Outline): outward is on the right.
            const Point2 outward{(b.y - a.y) / length * probe, -(b.x - a.x) / length * probe};
            bool open = false;   // whether the last piece kept ends here
            for (std::size_t n = 0; n + 1 < cuts.size(); ++n) {
                const double from = std::clamp(cuts[n], 0.0, 1.0), to = std::clamp(cuts[n + 1], 0.0, 1.0);
                // Drops repeated cuts and those clamped to an end. The open flag is left alone, so
                // a piece too short to test does not split the line running through it.
                if ((to - from) * length <= probe)
                    continue;
                const double middle = (from + to) / 2;
                const Point2 beyond{a.x + middle * (b.x - a.x) + outward.x, a.y + middle * (b.y - a.y) + outward.y};
                const bool covered = std::any_of(facing.begin(), facing.end(),
                                                 [&](const Polygon2& p) { return InsideConvex(p, beyond, 0.0); });
                if (covered) {
                    open = false;
                    continue;
                }
                const Point2 end{a.x + to * (b.x - a.x), a.y + to * (b.y - a.y)};
                // Lengthens the last piece when the line goes on: with cuts at 0, 0.4 and 1 and
                // nothing beyond either part, one segment from 0 to 1 results, not two.
                if (open)
                    pieces.back().second = end;
                else
                    pieces.push_back({{a.x + from * (b.x - a.x), a.y + from * (b.y - a.y)}, end});
                open = true;
            }
        }
    return pieces;
}

struct Drawing {
    Seen seen;
    Layout layout;
    std::vector<std::size_t> order;
    std::vector<PlacedLabel> labels;
    int labelsLeftOut = 0;
    std::vector<std::pair<Point2, Point2>> outline;
};

// The steps depend on one another: the layout needs the bounds found by Look, and the labels need
// both the layout and the painting order. The outline stays in model units and is scaled when
// drawn.
Drawing Prepare(const TwinSolid& twin, const CrystalModel& model, const TwinView& view, const PictureOptions& options,
                PictureFormat format)
{
    Drawing drawing;
    drawing.seen = Look(twin, view);
    drawing.layout = MakeLayout(drawing.seen, options, format);
    const double extent = std::max(drawing.seen.maxX - drawing.seen.minX, drawing.seen.maxY - drawing.seen.minY);
    drawing.order = PaintingOrder(twin, view, drawing.seen, extent);
    drawing.outline = Silhouette(twin, drawing.seen, extent);
    if (view.labels)
        drawing.labels = PlaceLabels(twin, model, drawing.seen, drawing.layout, drawing.order, drawing.labelsLeftOut);
    return drawing;
}

void Trace(cairo_t* cr, const Drawing& d, const SolidFace& facet)
{
    cairo_new_path(cr);
    for (std::size_t k = 0; k < facet.corners.size(); ++k) {
        const Point2 p = d.layout.At(d.seen, d.seen.points[facet.corners[k]]);
        if (k == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

void StrokeEdge(cairo_t* cr, const Drawing& d, std::uint32_t a, std::uint32_t b)
{
    const Point2 p = d.layout.At(d.seen, d.seen.points[a]);
    const Point2 q = d.layout.At(d.seen, d.seen.points[b]);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, q.x, q.y);
    cairo_stroke(cr);
}

void Draw(cairo_t* cr, const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
          const PictureOptions& options, const Drawing& d)
{
    const bool black = options.background == PictureBackground::Black;
    const Colour paper = black ? Colour{0, 0, 0} : Colour{1, 1, 1};
    const Colour ink = black ? Colour{0.9, 0.9, 0.9} : Colour{0.1, 0.1, 0.1};
    if (options.background != PictureBackground::None) {
        SetColour(cr, paper);
        cairo_paint(cr);
    }
    const double lineWidth = std::max(d.layout.width, d.layout.height) * LineWidthOfSize;
    const auto edges = CrystalEdges(twin);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (view.mode == RenderMode::Transparent) {
        // Every edge, dashed where no facet turned to the viewer has it.
        std::map<std::pair<std::uint32_t, std::uint32_t>, bool> seenEdges;
        for (std::size_t f = 0; f < twin.surface.faces.size(); ++f)
            for (const auto& [a, b] : edges[f]) {
                // The smaller index goes first, so the two facets at an edge share one entry, and
                // the edge counts as seen if either of them faces the viewer.
                bool& front = seenEdges[{std::min(a, b), std::max(a, b)}];
                front = front || d.seen.facing[f];
            }
        SetColour(cr, ink);
        cairo_set_line_width(cr, lineWidth);
        // Dashed edges first, so that full lines lie over them where they cross.
        for (const bool front : {false, true}) {
            const double dashes[2] = {4.0 * lineWidth, 3.0 * lineWidth};
            cairo_set_dash(cr, dashes, front ? 0 : 2, 0.0);
            for (const auto& [ends, isFront] : seenEdges)
                if (isFront == front)
                    StrokeEdge(cr, d, ends.first, ends.second);
        }
        // Back to a full line, or the outline below would be dashed as well.
        cairo_set_dash(cr, nullptr, 0, 0.0);
    } else {
        for (std::size_t f : d.order) {
            const SolidFace& facet = twin.surface.faces[f];
            const Colour fill = Fill(model, view, options, facet, paper);
            Trace(cr, d, facet);
            SetColour(cr, fill);
            // Keeps the path, so that the same outline can be stroked in the fill's colour. That
            // stroke clears it, which leaves StrokeEdge an empty path to start from.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, SeamOfLine * lineWidth);
            cairo_stroke(cr);
            SetColour(cr, ink);
            cairo_set_line_width(cr, lineWidth);
            for (const auto& [a, b] : edges[f])
                StrokeEdge(cr, d, a, b);
        }
    }
    // The outline last, whole: a facet painted later covers no part of it.
    SetColour(cr, ink);
    cairo_set_line_width(cr, lineWidth);
    cairo_new_path(cr);
    for (const auto& [from, to] : d.outline) {
        const Point2 p = d.layout.At(d.seen, from), q = d.layout.At(d.seen, to);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, q.x, q.y);
    }
    cairo_stroke(cr);
    // The same font setting as when PlaceLabels measured the ink, so that the text takes up the
    // room tested for it.
    UseUnhintedFont(cr);
    for (const PlacedLabel& placed : d.labels) {
        // Text is dark or white by the brightness of what lies behind it: the facet's fill, or the
        // paper where facets are not filled.
        const Colour fill = view.mode == RenderMode::Transparent
                                ? paper
                                : Fill(model, view, options, twin.surface.faces[placed.facet], paper);
        const Colour text = Luminance(fill) >= 0.5 ? Colour{0.05, 0.05, 0.05} : Colour{1, 1, 1};
        SetColour(cr, text);
        DrawLabelInk(cr, placed.ink, placed.centre.x, placed.centre.y, placed.size);
    }
}

} // namespace

TwinPictureLayout LayOutTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                                    const PictureOptions& options, PictureFormat format)
{
    const Drawing drawing = Prepare(twin, model, view, options, format);
    TwinPictureLayout layout;
    layout.width = drawing.layout.width;
    layout.height = drawing.layout.height;
    layout.scale = drawing.layout.scale;
    // Layout::At rewritten as p * scale + origin. With minX = -5, scale 100 and shift 60 the
    // origin is 560, and a point at -5 lands at -500 + 560 = 60, the left margin.
    layout.originX = drawing.layout.shift.x - drawing.seen.minX * drawing.layout.scale;
    layout.originY = drawing.layout.shift.y - drawing.seen.minY * drawing.layout.scale;
    layout.order = drawing.order;
    for (const PlacedLabel& placed : drawing.labels)
        layout.labelled.push_back(placed.label);
    layout.labelsLeftOut = drawing.labelsLeftOut;
    return layout;
}

std::string EncodeTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                              const PictureOptions& options, PictureFormat format)
{
    const Drawing drawing = Prepare(twin, model, view, options, format);
    return EncodeDrawing(format, drawing.layout.width, drawing.layout.height,
                         [&](cairo_t* cr) { Draw(cr, twin, model, view, options, drawing); });
}

std::string WriteTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                             const PictureOptions& options, const std::string& path)
{
    PictureFormat format = PictureFormat::Png;
    // The ending is checked before anything is drawn, so an unknown one returns without touching
    // the output.
    if (!PictureFormatFor(path, format))
        return path + ": the name must end in .svg, .pdf or .png";
    const std::string bytes = EncodeTwinPicture(twin, model, view, options, format);
    if (bytes.empty())
        return path + ": the picture could not be drawn";
    const std::string reason = WriteOutputFile(path, bytes);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace quanvex
