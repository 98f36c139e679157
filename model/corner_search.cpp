#include "model/corner_search.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/triple_pruning.h"

namespace quanvex {
namespace {

using Real = long double;

struct Candidate {
    Real x, y, z;
    Real determinant;   // absolute value
    std::int16_t i, j, k;
};

struct Planes {
    std::vector<Real> nx, ny, nz, d;
    std::vector<Real> tolerance;   // PlaneTolerance of each plane
    std::vector<bool> bounds;      // a normal of length 0 bounds nothing and carries no face
    Real size = 0;
};

Planes PlanesOf(const CrystalModel& model)
{
    Planes planes;
    Real largestDistance = 0;
    for (int f = 1; f <= model.faceCount; ++f)
        largestDistance = std::max(largestDistance, std::fabs(Real{model.planeList[f].distance}));
    planes.size = CrystalSize(model).value_or(double(largestDistance));
    const std::size_t count = static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1;
    planes.nx.resize(count);
    planes.ny.resize(count);
    planes.nz.resize(count);
    planes.d.resize(count);
    planes.bounds.resize(count);
    planes.tolerance.resize(count);
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        planes.nx[f] = p.nx;
        planes.ny[f] = p.ny;
        planes.nz[f] = p.nz;
        planes.d[f] = p.distance;
        planes.bounds[f] = p.nx != 0 || p.ny != 0 || p.nz != 0;
        planes.tolerance[f] = PlaneTolerance(planes.size, p.distance);
    }
    return planes;
}

// The meeting point of three planes, or nothing when their normals are (all
// but) in one zone.
std::optional<Candidate> MeetingPoint(const Planes& p, int i, int j, int k)
{
    // Cross products of the normals, so that the point is
    // (d_i (n_j x n_k) + d_j (n_k x n_i) + d_k (n_i x n_j)) / determinant.
    const Real jkx = p.ny[j] * p.nz[k] - p.nz[j] * p.ny[k];
    const Real jky = p.nz[j] * p.nx[k] - p.nx[j] * p.nz[k];
    const Real jkz = p.nx[j] * p.ny[k] - p.ny[j] * p.nx[k];
    const Real determinant = p.nx[i] * jkx + p.ny[i] * jky + p.nz[i] * jkz;
    if (!(std::fabs(determinant) >= SingularDeterminant))
        return std::nullopt;
    const Real kix = p.ny[k] * p.nz[i] - p.nz[k] * p.ny[i];
    const Real kiy = p.nz[k] * p.nx[i] - p.nx[k] * p.nz[i];
    const Real kiz = p.nx[k] * p.ny[i] - p.ny[k] * p.nx[i];
    const Real ijx = p.ny[i] * p.nz[j] - p.nz[i] * p.ny[j];
    const Real ijy = p.nz[i] * p.nx[j] - p.nx[i] * p.nz[j];
    const Real ijz = p.nx[i] * p.ny[j] - p.ny[i] * p.nx[j];
    Candidate c;
    c.x = (p.d[i] * jkx + p.d[j] * kix + p.d[k] * ijx) / determinant;
    c.y = (p.d[i] * jky + p.d[j] * kiy + p.d[k] * ijy) / determinant;
    c.z = (p.d[i] * jkz + p.d[j] * kiz + p.d[k] * ijz) / determinant;
    c.determinant = std::fabs(determinant);
    c.i = static_cast<std::int16_t>(i);
    c.j = static_cast<std::int16_t>(j);
    c.k = static_cast<std::int16_t>(k);
    return c;
}

bool Inside(const Planes& p, const Candidate& c)
{
    for (std::size_t f = 1; f < p.d.size(); ++f)
        if (p.nx[f] * c.x + p.ny[f] * c.y + p.nz[f] * c.z - p.d[f] > p.tolerance[f])
            return false;
    return true;
}

bool OnPlaneOf(const Planes& p, std::size_t f, Real x, Real y, Real z)
{
    return p.bounds[f] && std::fabs(p.nx[f] * x + p.ny[f] * y + p.nz[f] * z - p.d[f]) <= p.tolerance[f];
}

template <typename ForEachTriple>
CrystalCorners CornersOf(const Planes& planes, ForEachTriple forEachTriple)
{
    std::vector<Candidate> accepted;
    forEachTriple([&](int i, int j, int k) {
        if (!planes.bounds[i] || !planes.bounds[j] || !planes.bounds[k])
            return;
        const std::optional<Candidate> c = MeetingPoint(planes, i, j, k);
        if (c && Inside(planes, *c))
            accepted.push_back(*c);
    });
    // Best-conditioned first; the triples' order settles ties, so that any
    // superset of the accepted triples gives the same corners.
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
    found.size = planes.size;
    std::vector<CrystalCorner>& corners = found.corners;
    std::vector<std::vector<int>> cornersOnPlane(planes.d.size());
    auto holds = [&corners](int corner, int plane) {
        const std::vector<std::int16_t>& on = corners[static_cast<std::size_t>(corner)].planes;
        return std::binary_search(on.begin(), on.end(), static_cast<std::int16_t>(plane));
    };
    for (const Candidate& c : accepted) {
        bool known = false;
        for (int corner : cornersOnPlane[static_cast<std::size_t>(c.i)])
            if (holds(corner, c.j) && holds(corner, c.k)) {
                known = true;
                break;
            }
        if (known)
            continue;
        CrystalCorner corner;
        corner.x = c.x;
        corner.y = c.y;
        corner.z = c.z;
        corner.determinant = c.determinant;
        for (std::size_t f = 1; f < planes.d.size(); ++f)
            if (OnPlaneOf(planes, f, c.x, c.y, c.z) || int(f) == c.i || int(f) == c.j || int(f) == c.k)
                corner.planes.push_back(static_cast<std::int16_t>(f));
        const int number = static_cast<int>(corners.size());
        for (std::int16_t f : corner.planes)
            cornersOnPlane[static_cast<std::size_t>(f)].push_back(number);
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

} // namespace

long double PlaneTolerance(long double size, float distance)
{
    return CornerTolerance * (size + std::fabs(Real{distance}));
}

CrystalCorners FindCorners(const CrystalModel& model)
{
    const Planes planes = PlanesOf(model);
    std::vector<long double> limits(planes.d.size());
    for (std::size_t f = 1; f < planes.d.size(); ++f)
        limits[f] = planes.d[f] + planes.tolerance[f];
    const std::optional<std::vector<PlaneTriple>> pruned = TriplesThatMayMeetInside(model, limits);
    if (!pruned)
        return CornersOf(planes, EveryTriple(model.faceCount));
    return CornersOf(planes, [&](auto&& tryTriple) {
        for (const PlaneTriple& t : *pruned)
            tryTriple(t.i, t.j, t.k);
    });
}

CrystalCorners FindCornersOfAllTriples(const CrystalModel& model)
{
    return CornersOf(PlanesOf(model), EveryTriple(model.faceCount));
}

} // namespace quanvex
