#include "model/corner_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "model/triple_pruning.h"

namespace quanvex {
namespace {

// Double precision is plenty: its roundings of a point and of n.p stay below
// 1e-9 of the crystal's size for every triple that is not singular, far
// below the tolerance.
constexpr double Tolerance = double(CornerTolerance);

// The crystal is taken to lie within this many times its largest distance of
// the origin. Only open crystals reach farther, and needles whose faces lie
// within about 1e-4 of one zone: there the rounding of the 32-bit normals moves
// a meeting point by more than the needle is wide, so such points are no
// corners, whichever triples are tried.
constexpr double LargestReach = 1e4;

// Four units of the last place of a 32-bit float, relative: how far the
// rounding of 32-bit normals and distances moves a plane, at a point that far
// from the origin plus the plane's own distance.
constexpr double FloatRounding = 0x1p-22;

struct Candidate {
    double x, y, z;
    double determinant;   // absolute value
    double excess;        // the most n.p - d exceeds Tolerance |d| over the planes
    std::int16_t i, j, k;
};

struct Planes {
    std::vector<double> nx, ny, nz, d, own;   // own: Tolerance |d|, the plane's own rounding
    std::vector<char> bounds;                 // a normal of length 0 bounds nothing and carries no face
    double largestDistance = 0;
};

double PlaneRounding(const CornerScale& scale, double d) { return FloatRounding * (scale.reach + std::fabs(d)); }

// The tolerance of every plane, as PlaneTolerance gives it.
std::vector<double> TolerancesOf(const Planes& planes, const CornerScale& scale)
{
    std::vector<double> tolerances(planes.d.size(), 0.0);
    for (std::size_t f = 1; f < planes.d.size(); ++f)
        tolerances[f] = PlaneTolerance(scale, planes.nx[f], planes.ny[f], planes.nz[f], planes.d[f]);
    return tolerances;
}

Planes PlanesOf(const CrystalModel& model)
{
    Planes planes;
    const std::size_t count = static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1;
    for (auto* v : {&planes.nx, &planes.ny, &planes.nz, &planes.d, &planes.own})
        v->resize(count);
    planes.bounds.resize(count);
    for (std::size_t f = 1; f < count; ++f) {
        const FacePlane& p = model.planeList[f];
        planes.nx[f] = p.nx;
        planes.ny[f] = p.ny;
        planes.nz[f] = p.nz;
        planes.d[f] = p.distance;
        planes.own[f] = Tolerance * std::fabs(double(p.distance));
        planes.bounds[f] = p.nx != 0 || p.ny != 0 || p.nz != 0;
        planes.largestDistance = std::max(planes.largestDistance, std::fabs(double(p.distance)));
    }
    return planes;
}

// The meeting point of three planes, or nothing when their normals are (all
// but) in one zone.
std::optional<Candidate> MeetingPoint(const Planes& p, int i, int j, int k)
{
    // Cross products of the normals, so that the point is
    // (d_i (n_j x n_k) + d_j (n_k x n_i) + d_k (n_i x n_j)) / determinant.
    const double jkx = p.ny[j] * p.nz[k] - p.nz[j] * p.ny[k];
    const double jky = p.nz[j] * p.nx[k] - p.nx[j] * p.nz[k];
    const double jkz = p.nx[j] * p.ny[k] - p.ny[j] * p.nx[k];
    const double determinant = p.nx[i] * jkx + p.ny[i] * jky + p.nz[i] * jkz;
    if (!(std::fabs(determinant) >= double(SingularDeterminant)))
        return std::nullopt;
    const double kix = p.ny[k] * p.nz[i] - p.nz[k] * p.ny[i];
    const double kiy = p.nz[k] * p.nx[i] - p.nx[k] * p.nz[i];
    const double kiz = p.nx[k] * p.ny[i] - p.ny[k] * p.nx[i];
    const double ijx = p.ny[i] * p.nz[j] - p.nz[i] * p.ny[j];
    const double ijy = p.nz[i] * p.nx[j] - p.nx[i] * p.nz[j];
    const double ijz = p.nx[i] * p.ny[j] - p.ny[i] * p.nx[j];
    Candidate c;
    c.x = (p.d[i] * jkx + p.d[j] * kix + p.d[k] * ijx) / determinant;
    c.y = (p.d[i] * jky + p.d[j] * kiy + p.d[k] * ijy) / determinant;
    c.z = (p.d[i] * jkz + p.d[j] * kiz + p.d[k] * ijz) / determinant;
    c.determinant = std::fabs(determinant);
    c.excess = 0;
    c.i = static_cast<std::int16_t>(i);
    c.j = static_cast<std::int16_t>(j);
    c.k = static_cast<std::int16_t>(k);
    return c;
}

// True when the point lies inside every plane within the tolerance of a
// crystal of that size; sets its excess.
bool Inside(const Planes& p, Candidate& c, double size)
{
    const double allowed = Tolerance * size;
    double excess = -INFINITY;
    for (std::size_t f = 1; f < p.d.size(); ++f) {
        const double over = p.nx[f] * c.x + p.ny[f] * c.y + p.nz[f] * c.z - p.d[f] - p.own[f];
        if (over > allowed)
            return false;
        excess = std::max(excess, over);
    }
    c.excess = excess;
    return true;
}

// Where many planes meet in one corner, consecutive triples give the same
// point to the rounding of double precision: such a point is taken as inside
// as the last one was, its excess raised by its distance from it, without
// testing every plane again, and only the better-conditioned of the two is
// kept (the other would be found to be the same corner). The triples come in
// the same order either way they are chosen, so the choice does not change
// what is accepted.
constexpr double SamePoint = 1e-12;

template <typename ForEachTriple>
std::vector<Candidate> Accepted(const Planes& planes, double size, ForEachTriple forEachTriple)
{
    std::vector<Candidate> accepted;
    const double same = SamePoint * (size + planes.largestDistance);
    const double allowed = Tolerance * size;
    const double farthest = LargestReach * planes.largestDistance;
    forEachTriple([&](int i, int j, int k) {
        if (!planes.bounds[i] || !planes.bounds[j] || !planes.bounds[k])
            return;
        std::optional<Candidate> c = MeetingPoint(planes, i, j, k);
        if (!c || c->x * c->x + c->y * c->y + c->z * c->z > farthest * farthest)
            return;
        if (!accepted.empty()) {
            const Candidate& last = accepted.back();
            if (std::max({std::fabs(c->x - last.x), std::fabs(c->y - last.y), std::fabs(c->z - last.z)}) <= same &&
                last.excess + 2 * same <= allowed) {
                if (c->determinant > last.determinant) {
                    c->excess = last.excess + 2 * same;
                    accepted.back() = *c;
                }
                return;
            }
        }
        if (Inside(planes, *c, size))
            accepted.push_back(*c);
    });
    return accepted;
}

// The middle and half-diagonal of the candidates' box.
struct Extent {
    double halfDiagonal = 0;
    std::array<double, 3> middle{};
};

Extent ExtentOf(const std::vector<Candidate>& candidates)
{
    Extent extent;
    if (candidates.empty())
        return extent;
    std::array<double, 3> low{candidates[0].x, candidates[0].y, candidates[0].z}, high = low;
    for (const Candidate& c : candidates) {
        const std::array<double, 3> p{c.x, c.y, c.z};
        for (int q = 0; q < 3; ++q) {
            low[q] = std::min(low[q], p[q]);
            high[q] = std::max(high[q], p[q]);
        }
    }
    double diagonal = 0;
    for (int q = 0; q < 3; ++q) {
        extent.middle[q] = (low[q] + high[q]) / 2;
        diagonal += (high[q] - low[q]) * (high[q] - low[q]);
    }
    extent.halfDiagonal = std::sqrt(diagonal) / 2;
    return extent;
}

// Whether the candidate lies inside every plane within its tolerance.
bool InsideWithin(const Planes& p, const Candidate& c, const std::vector<double>& tolerances)
{
    for (std::size_t f = 1; f < p.d.size(); ++f)
        if (p.nx[f] * c.x + p.ny[f] * c.y + p.nz[f] * c.z - p.d[f] > tolerances[f])
            return false;
    return true;
}

// The scale of the crystal the accepted candidates make, at the given reach.
// A crystal whose box lies within its diagonal of the origin (or that is a
// single point) is measured from the origin, as it always was; one farther
// out from the middle of its box, its candidates being taken again within the
// tolerances of its own size, which narrows the box.
CornerScale ScaleOf(const Planes& planes, std::vector<Candidate>& accepted, double reach)
{
    CornerScale scale;
    scale.reach = reach;
    scale.size = reach;
    scale.rounding = FloatRounding * 2 * reach;
    for (int pass = 0; pass < 3; ++pass) {
        const Extent extent = ExtentOf(accepted);
        const double away = std::sqrt(extent.middle[0] * extent.middle[0] + extent.middle[1] * extent.middle[1] +
                                      extent.middle[2] * extent.middle[2]);
        if (pass == 0 && !(away > 2 * extent.halfDiagonal && extent.halfDiagonal > 0))
            return scale;
        scale.centre = extent.middle;
        scale.size = extent.halfDiagonal;
        const std::vector<double> tolerances = TolerancesOf(planes, scale);
        std::erase_if(accepted, [&](const Candidate& c) { return !InsideWithin(planes, c, tolerances); });
    }
    return scale;
}

// For every plane the first plane that is one plane with it.
std::vector<std::int16_t> FirstOnPlane(const Planes& planes, const CornerScale& scale,
                                       const std::vector<double>& tolerances)
{
    // Normals farther apart than this make planes apart at the crystal's rim,
    // so only planes whose normals' x lie this close are compared.
    const double widest = *std::max_element(tolerances.begin(), tolerances.end()) / scale.size;
    const std::size_t count = planes.d.size();
    std::vector<std::size_t> byX;
    for (std::size_t f = 1; f < count; ++f)
        if (planes.bounds[f])
            byX.push_back(f);
    std::sort(byX.begin(), byX.end(), [&planes](std::size_t a, std::size_t b) { return planes.nx[a] < planes.nx[b]; });
    std::vector<std::size_t> place(count, 0);
    for (std::size_t at = 0; at < byX.size(); ++at)
        place[byX[at]] = at;
    std::vector<std::int16_t> first(count, 0);
    for (std::size_t f = 1; f < count; ++f) {
        if (!planes.bounds[f])
            continue;
        std::size_t earliest = f;
        auto consider = [&](std::size_t e) {
            if (e < earliest && first[e] == int(e) &&
                OnePlane(scale, {planes.nx[e], planes.ny[e], planes.nz[e], planes.d[e]},
                         {planes.nx[f], planes.ny[f], planes.nz[f], planes.d[f]}))
                earliest = e;
        };
        for (std::size_t at = place[f]; at-- > 0 && planes.nx[f] - planes.nx[byX[at]] <= widest;)
            consider(byX[at]);
        for (std::size_t at = place[f] + 1; at < byX.size() && planes.nx[byX[at]] - planes.nx[f] <= widest; ++at)
            consider(byX[at]);
        first[f] = static_cast<std::int16_t>(earliest);
    }
    return first;
}

// The three lines through a candidate where two of its planes meet, as unit
// directions.
struct EdgeLines {
    std::array<std::array<double, 3>, 3> direction{};
    std::array<bool, 3> fixed{};   // false for a line two (all but) parallel planes do not fix
};

EdgeLines LinesOf(const Planes& p, const Candidate& c)
{
    EdgeLines lines;
    const std::array<std::array<int, 2>, 3> pairs{{{c.j, c.k}, {c.i, c.k}, {c.i, c.j}}};
    for (std::size_t l = 0; l < 3; ++l) {
        const int a = pairs[l][0], b = pairs[l][1];
        const std::array<double, 3> u{p.ny[a] * p.nz[b] - p.nz[a] * p.ny[b], p.nz[a] * p.nx[b] - p.nx[a] * p.nz[b],
                                      p.nx[a] * p.ny[b] - p.ny[a] * p.nx[b]};
        const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        lines.fixed[l] = length > 0;
        if (lines.fixed[l])
            lines.direction[l] = {u[0] / length, u[1] / length, u[2] / length};
    }
    return lines;
}

// Whether plane f, off the point by off, meets each of its lines within
// reach of it: a plane at a grazing angle to an edge meets it off/sin(angle)
// away, and a point that far is another corner. A plane within rounding of
// the point passes through it at any angle.
bool MeetsLinesNear(const Planes& p, const EdgeLines& lines, std::size_t f, double off, double reach, double rounding)
{
    if (std::fabs(off) <= rounding)
        return true;
    for (std::size_t l = 0; l < 3; ++l) {
        if (!lines.fixed[l])
            continue;
        const std::array<double, 3>& u = lines.direction[l];
        const double sine = std::fabs(p.nx[f] * u[0] + p.ny[f] * u[1] + p.nz[f] * u[2]);
        if (std::fabs(off) > reach * sine)
            return false;
    }
    return true;
}

// The corners from the candidates that lie inside within the final
// tolerance: best-conditioned first, a candidate whose three planes all pass
// through a corner found already being that corner.
CrystalCorners CornersOf(const Planes& planes, std::vector<Candidate> accepted, double reach)
{
    const CornerScale scale = ScaleOf(planes, accepted, reach);
    const bool fromOrigin = scale.centre == std::array<double, 3>{0, 0, 0};
    const double allowed = Tolerance * reach;
    if (fromOrigin)
        std::erase_if(accepted, [allowed](const Candidate& c) { return c.excess > allowed; });
    // The triples' order settles ties, so that any superset of the accepted
    // triples gives the same corners.
    std::sort(accepted.begin(), accepted.end(), [](const Candidate& a, const Candidate& b) {
        if (a.determinant != b.determinant)
            return a.determinant > b.determinant;
        if (a.i != b.i)
            return a.i < b.i;
        if (a.j != b.j)
            return a.j < b.j;
        return a.k < b.k;
    });

    CrystalCorners found;
    found.size = reach;
    found.scale = scale;
    const std::vector<double> tolerances = TolerancesOf(planes, scale);
    found.firstOnPlane = FirstOnPlane(planes, scale, tolerances);
    bool planesGivenTwice = false;
    for (std::size_t f = 1; f < planes.d.size(); ++f)
        planesGivenTwice = planesGivenTwice || (found.firstOnPlane[f] != 0 && found.firstOnPlane[f] != int(f));
    std::vector<CrystalCorner>& corners = found.corners;
    // The corners through each plane, as lists threaded through one array.
    struct OnPlane {
        int corner, next;
    };
    std::vector<int> firstOnPlane(planes.d.size(), -1);
    std::vector<OnPlane> onPlane;
    std::vector<char> on(planes.d.size(), 0);
    auto holds = [&corners](int corner, int plane) {
        const std::vector<std::int16_t>& on = corners[static_cast<std::size_t>(corner)].planes;
        return std::binary_search(on.begin(), on.end(), static_cast<std::int16_t>(plane));
    };
    for (const Candidate& c : accepted) {
        bool known = false;
        for (int at = firstOnPlane[static_cast<std::size_t>(c.i)]; at >= 0 && !known;
             at = onPlane[static_cast<std::size_t>(at)].next) {
            const int corner = onPlane[static_cast<std::size_t>(at)].corner;
            known = holds(corner, c.j) && holds(corner, c.k);
        }
        if (known)
            continue;
        CrystalCorner corner;
        corner.x = c.x;
        corner.y = c.y;
        corner.z = c.z;
        corner.determinant = c.determinant;
        const EdgeLines lines = LinesOf(planes, c);
        // A plane passes through the corner when it lies within its
        // tolerance and meets the corner's three edge lines within that
        // distance of it, or one plane with it does.
        for (std::size_t f = 1; f < planes.d.size(); ++f) {
            const double off = planes.nx[f] * c.x + planes.ny[f] * c.y + planes.nz[f] * c.z - planes.d[f];
            on[f] = (planes.bounds[f] && std::fabs(off) <= tolerances[f] &&
                     MeetsLinesNear(planes, lines, f, off, tolerances[f], PlaneRounding(scale, planes.d[f]))) ||
                    int(f) == c.i || int(f) == c.j || int(f) == c.k;
            const std::size_t first = static_cast<std::size_t>(found.firstOnPlane[f]);
            if (first != 0 && first != f)
                on[first] = on[first] || on[f];
            else if (!planesGivenTwice && on[f])
                corner.planes.push_back(static_cast<std::int16_t>(f));
        }
        // A plane the point lies outside of, beyond rounding, that does not
        // pass through it cuts it off: the corners are where that plane
        // meets the edges, farther away than the tolerance.
        bool cut = false;
        for (std::size_t f = 1; f < planes.d.size() && !cut; ++f) {
            if (!planes.bounds[f] || on[f])
                continue;
            const std::size_t first = static_cast<std::size_t>(found.firstOnPlane[f]);
            if (first != 0 && on[first])
                continue;
            const double off = planes.nx[f] * c.x + planes.ny[f] * c.y + planes.nz[f] * c.z - planes.d[f];
            cut = off > PlaneRounding(scale, planes.d[f]);
        }
        if (cut)
            continue;
        for (std::size_t f = 1; f < planes.d.size() && planesGivenTwice; ++f) {
            const std::size_t first = static_cast<std::size_t>(found.firstOnPlane[f]);
            if ((first != 0 && on[first]) || on[f])
                corner.planes.push_back(static_cast<std::int16_t>(f));
        }
        const int number = static_cast<int>(corners.size());
        for (std::int16_t f : corner.planes) {
            onPlane.push_back({number, firstOnPlane[static_cast<std::size_t>(f)]});
            firstOnPlane[static_cast<std::size_t>(f)] = static_cast<int>(onPlane.size()) - 1;
        }
        corners.push_back(std::move(corner));
    }
    return found;
}

auto EveryTriple(int n)
{
    return [n](auto&& tryTriple) {
        for (int i = 1; i <= n - 2; ++i)
            for (int j = i + 1; j <= n - 1; ++j)
                for (int k = j + 1; k <= n; ++k)
                    tryTriple(i, j, k);
    };
}

enum class Triples { Pruned, Every };

// The middle of the planes' distances (or the largest when that is 0): a
// first guess of the crystal's size that faces far from the others, which
// meet no corner, do not make large.
double MiddleDistance(const Planes& planes)
{
    std::vector<double> distances;
    for (std::size_t f = 1; f < planes.d.size(); ++f)
        if (planes.bounds[f])
            distances.push_back(std::fabs(planes.d[f]));
    if (distances.empty())
        return planes.largestDistance;
    std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
    const double middle = distances[distances.size() / 2];
    return middle > 0 ? middle : planes.largestDistance;
}

// The crystal's size is the largest distance of a corner from the origin,
// and the tolerance follows it. The candidates are first gathered with the
// tolerance of a crystal four times the planes' middle distance, and their own
// farthest point is the size; a crystal larger than that (a needle) is
// searched again with twice its size. Both ways of choosing triples go
// through the same steps, so they give the same corners.
CrystalCorners Search(const CrystalModel& model, Triples which)
{
    const Planes planes = PlanesOf(model);
    double assumed = 4 * MiddleDistance(planes);
    std::vector<Candidate> accepted;
    double size = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::optional<std::vector<PlaneTriple>> pruned;
        if (which == Triples::Pruned) {
            std::vector<long double> limits(planes.d.size());
            for (std::size_t f = 1; f < planes.d.size(); ++f)
                limits[f] = planes.d[f] + planes.own[f] + Tolerance * assumed;
            pruned = TriplesThatMayMeetInside(model, limits);
        }
        if (pruned)
            accepted = Accepted(planes, assumed, [&](auto&& tryTriple) {
                for (const PlaneTriple& t : *pruned)
                    tryTriple(t.i, t.j, t.k);
            });
        else
            accepted = Accepted(planes, assumed, EveryTriple(model.faceCount));
        size = 0;
        for (const Candidate& c : accepted)
            size = std::max(size, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z));
        if (size <= assumed)
            break;
        assumed = 2 * size;
    }
    return CornersOf(planes, std::move(accepted), std::min(size, assumed));
}

} // namespace

double PlaneTolerance(const CornerScale& scale, double nx, double ny, double nz, double d)
{
    const double fromCentre = d - (nx * scale.centre[0] + ny * scale.centre[1] + nz * scale.centre[2]);
    return std::max(Tolerance * scale.size + Tolerance * std::fabs(fromCentre), PlaneRounding(scale, d));
}

bool OnePlane(const CornerScale& scale, const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    // (n_a - n_b).x - (d_a - d_b) at x = centre + q, |q| <= size
    const double atCentre = dx * scale.centre[0] + dy * scale.centre[1] + dz * scale.centre[2] - (a[3] - b[3]);
    const double apart = std::fabs(atCentre) + std::sqrt(dx * dx + dy * dy + dz * dz) * scale.size;
    return apart <= std::min(PlaneTolerance(scale, a[0], a[1], a[2], a[3]), PlaneTolerance(scale, b[0], b[1], b[2], b[3]));
}

CrystalCorners FindCorners(const CrystalModel& model) { return Search(model, Triples::Pruned); }

CrystalCorners FindCornersOfAllTriples(const CrystalModel& model) { return Search(model, Triples::Every); }

} // namespace quanvex
