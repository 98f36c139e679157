// The crystal of a set of half-spaces n.x <= d as qhull computes it: the
// yardstick the construction and the measures are held to.
//
//   std::vector<ReferencePlane> planes = ModelPlanes(model);     // the 32-bit planes, as doubles
//   ReferenceCrystal crystal = ReferenceIntersection(planes);
//   if (!crystal.ok) FAIL() << crystal.problem;                   // open, or qhull refused
//   crystal.vertices.size(); crystal.faces[f].corners; crystal.faces[f].present; crystal.volume;
//
// qhull (Debian libqhull-dev) intersects the half-spaces in double precision
// about an interior point (the origin unless another is given), which must
// lie inside every plane.
// Its corners are then read the way a person reads a drawing: corners closer
// than `samePoint` times the crystal's size are one corner, a corner within
// that of a plane lies on it, and a face is present when its corners span an
// area of more than that share of the crystal's size squared. The volume is
// qhull's own volume of the hull of all its corners, before they are read so:
// the volume of the half-spaces to the rounding of double precision.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libqhull_r/libqhull_r.h>
}

#include "model/crystal_model.h"

namespace quanvex::testing {

using RefPoint = std::array<double, 3>;

struct ReferencePlane {
    RefPoint normal{};
    double distance = 0;
};

struct ReferenceFace {
    std::vector<int> corners;   // 0-based corner numbers on the plane
    bool present = false;
    double area = 0;
};

struct ReferenceCrystal {
    bool ok = false;
    std::string problem;
    std::vector<RefPoint> vertices;
    std::vector<ReferenceFace> faces;   // in plane order, 0-based
    double size = 0;                    // the largest distance of a corner from the origin
    double volume = 0;
};

// The planes of the model (1-based) as doubles, 0-based.
inline std::vector<ReferencePlane> ModelPlanes(const CrystalModel& model)
{
    std::vector<ReferencePlane> planes;
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        planes.push_back({{p.nx, p.ny, p.nz}, p.distance});
    }
    return planes;
}

namespace reference_detail {

inline double Dot(const RefPoint& a, const RefPoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline RefPoint Minus(const RefPoint& a, const RefPoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline RefPoint Cross(const RefPoint& a, const RefPoint& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Runs qhull on points of the given dimension with options; calls read(qh)
// on success. The problem text, empty on success.
template <typename Read>
std::string RunQhull(int dimension, std::vector<coordT>& coordinates, const char* options, Read read)
{
    qhT context;
    qhT* qh = &context;
    qh_zero(qh, stderr);
    std::string command = std::string("qhull ") + options;
    const int count = static_cast<int>(coordinates.size()) / dimension;
    const int status = qh_new_qhull(qh, dimension, count, coordinates.data(), False, command.data(), nullptr, nullptr);
    std::string problem;
    if (status == 0)
        read(qh);
    else
        problem = "qhull failed with status " + std::to_string(status);
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return problem;
}

// Area of the convex hull of points lying in a plane with unit normal n.
inline double PlanarHullArea(std::vector<RefPoint> points, const RefPoint& n)
{
    if (points.size() < 3)
        return 0;
    int axis = 0;
    for (int q = 1; q < 3; ++q)
        if (std::fabs(n[q]) < std::fabs(n[axis]))
            axis = q;
    RefPoint e{0, 0, 0};
    e[axis] = 1;
    RefPoint u = Cross(n, e);
    const double lu = std::sqrt(Dot(u, u));
    u = {u[0] / lu, u[1] / lu, u[2] / lu};
    const RefPoint v = Cross(n, u);
    std::vector<std::array<double, 2>> flat;
    for (const RefPoint& p : points)
        flat.push_back({Dot(p, u), Dot(p, v)});
    std::sort(flat.begin(), flat.end());
    auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<double, 2>> hull(2 * flat.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], flat[i]) <= 0)
            --k;
        hull[k++] = flat[i];
    }
    for (std::size_t i = flat.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], flat[i - 1]) <= 0)
            --k;
        hull[k++] = flat[i - 1];
    }
    double twice = 0;
    for (std::size_t i = 0; i + 1 < k; ++i)
        twice += hull[i][0] * hull[i + 1][1] - hull[i + 1][0] * hull[i][1];
    return std::fabs(twice) / 2;
}

} // namespace reference_detail

inline ReferenceCrystal ReferenceIntersection(const std::vector<ReferencePlane>& planes, double samePoint = 1e-6,
                                              const RefPoint& interior = {0, 0, 0})
{
    using namespace reference_detail;
    ReferenceCrystal crystal;
    std::vector<coordT> halfspaces;
    std::vector<int> used;   // the planes given to qhull (zero normals bound nothing)
    for (std::size_t f = 0; f < planes.size(); ++f) {
        const ReferencePlane& p = planes[f];
        if (Dot(p.normal, p.normal) == 0)
            continue;
        if (!(Dot(p.normal, interior) < p.distance)) {
            crystal.problem = "the interior point does not lie inside plane " + std::to_string(f + 1);
            return crystal;
        }
        halfspaces.insert(halfspaces.end(), {p.normal[0], p.normal[1], p.normal[2], -p.distance});
        used.push_back(static_cast<int>(f));
    }
    if (used.size() < 4) {
        crystal.problem = "fewer than four bounding planes";
        return crystal;
    }
    std::vector<RefPoint> points;
    bool unbounded = false;
    char feasible[128];
    std::snprintf(feasible, sizeof feasible, "H%.17g,%.17g,%.17g Pp", interior[0], interior[1], interior[2]);
    std::string problem = RunQhull(4, halfspaces, feasible, [&](qhT* qh) {
        facetT* facet;
        FORALLfacets {
            if (facet->offset > -qh->MINdenom) {
                unbounded = true;
                continue;
            }
            RefPoint p{};
            for (int q = 0; q < 3; ++q)
                p[q] = facet->normal[q] / -facet->offset + qh->feasible_point[q];
            points.push_back(p);
        }
    });
    if (!problem.empty() || unbounded) {
        crystal.problem = unbounded ? "the half-spaces leave the crystal open" : problem;
        return crystal;
    }
    for (const RefPoint& p : points)
        crystal.size = std::max(crystal.size, std::sqrt(Dot(p, p)));
    const double tolerance = samePoint * crystal.size;
    for (const RefPoint& p : points) {
        bool known = false;
        for (const RefPoint& q : crystal.vertices)
            known = known || std::sqrt(Dot(Minus(p, q), Minus(p, q))) <= tolerance;
        if (!known)
            crystal.vertices.push_back(p);
    }
    crystal.faces.resize(planes.size());
    for (std::size_t f = 0; f < planes.size(); ++f) {
        ReferenceFace& face = crystal.faces[f];
        const ReferencePlane& plane = planes[f];
        const double length = std::sqrt(Dot(plane.normal, plane.normal));
        if (length == 0)
            continue;
        const RefPoint unit{plane.normal[0] / length, plane.normal[1] / length, plane.normal[2] / length};
        std::vector<RefPoint> on;
        for (std::size_t v = 0; v < crystal.vertices.size(); ++v)
            if (std::fabs(Dot(plane.normal, crystal.vertices[v]) - plane.distance) <= tolerance * length) {
                face.corners.push_back(static_cast<int>(v));
                on.push_back(crystal.vertices[v]);
            }
        face.area = PlanarHullArea(on, unit);
        double across = 0;   // the polygon's diameter
        for (const RefPoint& a : on)
            for (const RefPoint& b : on)
                across = std::max(across, std::sqrt(Dot(Minus(a, b), Minus(a, b))));
        face.present = face.corners.size() >= 3 && face.area > tolerance * across;
        if (!face.present)
            face.area = 0;
    }
    std::vector<coordT> corners;
    for (const RefPoint& p : points)
        corners.insert(corners.end(), p.begin(), p.end());
    problem = RunQhull(3, corners, "FA Pp", [&](qhT* qh) { crystal.volume = qh->totvol; });
    if (!problem.empty()) {
        crystal.problem = problem;
        return crystal;
    }
    crystal.ok = true;
    return crystal;
}

} // namespace quanvex::testing
