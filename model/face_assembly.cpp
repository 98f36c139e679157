/*
 * Turns the corners found by the corner search into one ordered polygon per face and decides which
 * faces the crystal really has. AssembleFaces drives the work: it groups vertex numbers by plane,
 * refuses oversized faces, puts each outline in order and then fills the model's corner lists and
 * presence flags. Ordering tries the pairwise edge test first and falls back to angles about the
 * centroid when the outline check fails. Faces and vertices are numbered from 1 throughout, so
 * entry 0 of the face lists is a placeholder. The search for faces sharing a plane reads the
 * stored lists and flags, so it gives meaningful answers only after assembly.
 */
#include "model/face_assembly.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

#include "model/corner_search.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

using Real = long double;

// Coordinates of the corners in the face plane, seen along its normal.
struct PlaneCoordinates {
    // Runs parallel to the corner list it was made from: points[k] belongs to corners[k].
    std::vector<std::array<double, 2>> points;
    bool valid = false;   // false for a face without a normal
};

// Projects the corners on two unit axes square to the normal. Together with the normal these axes
// form a right-handed frame, so a positive turn in the plane is counterclockwise when the normal
// points at the viewer.
PlaneCoordinates InPlane(const CrystalModel& model, const FacePlane& plane, const FaceCorners& corners)
{
    PlaneCoordinates result;
    const std::array<double, 3> n{plane.nx, plane.ny, plane.nz};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as a negation so that a NaN length is turned away along with a zero one; both would
    // spoil the divisions below.
    if (!(length > 0))
        return result;
    // The first in-plane axis is the normal crossed with the coordinate axis it
    // is least aligned with, so that the cross product is never small.
    int axis = 0;
    for (int q = 1; q < 3; ++q)
        if (std::fabs(n[q]) < std::fabs(n[axis]))
            axis = q;
    std::array<double, 3> e{0, 0, 0};
    e[axis] = 1;
    auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    };
    std::array<double, 3> e1 = cross(n, e);
    const double e1Length = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& c : e1)
        c /= e1Length;
    // The unit vector e1 is square to n, so this product is exactly as long as n. Dividing by the
    // normal's length therefore makes e2 a unit vector even when n is not quite one.
    std::array<double, 3> e2 = cross(n, e1);
    for (double& c : e2)
        c /= length;
    for (std::uint16_t v : corners) {
        // The vertex table is indexed by the 1-based number itself, unlike the candidate list,
        // which needs v - 1.
        const Vertex& p = model.vertexTable[v];
        result.points.push_back({p.x * e1[0] + p.y * e1[1] + p.z * e1[2], p.x * e2[0] + p.y * e2[1] + p.z * e2[2]});
    }
    result.valid = true;
    return result;
}

// Whether the corners span an area: some corner lies off the line through
// the first corner and the corner farthest from it, by more than rounding.
bool SpansArea(const CornerCandidates& all, const FaceCorners& corners)
{
    if (corners.size() < 3)
        return false;
    using Point = std::array<double, 3>;
    auto at = [&all](std::uint16_t v) {
        // Measures on the search's own long double coordinates, narrowed to double, and not on the
        // vertex table.
        const std::array<long double, 3>& p = all.corners[v - 1u].exact;
        return Point{double(p[0]), double(p[1]), double(p[2])};
    };
    auto minus = [](const Point& a, const Point& b) { return Point{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto length = [](const Point& u) { return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]); };
    const Point first = at(corners.front());
    Point along{0, 0, 0};
    for (std::uint16_t v : corners)
        if (length(minus(at(v), first)) > length(along))
            along = minus(at(v), first);
    const double reach = length(along);
    const double rounding = std::max(double(CornerTolerance * Real{all.scale.size}), all.scale.rounding);
    // When even the farthest corner is within rounding of the first, there is no line to measure
    // from and the corners count as one point.
    if (!(reach > rounding))
        return false;
    for (std::uint16_t v : corners) {
        const Point u = minus(at(v), first);
        const Point cross{u[1] * along[2] - u[2] * along[1], u[2] * along[0] - u[0] * along[2],
                          u[0] * along[1] - u[1] * along[0]};
        // The cross product's length is the corner's distance from the line times reach, so
        // multiplying the tolerance by reach compares distances without a division. With along =
        // (2, 0, 0) and u = (1, 0.5, 0) the product is 1 = 0.5 * 2, a distance of 0.5.
        if (length(cross) > rounding * reach)
            return true;
    }
    return false;
}

bool IsPresent(std::size_t cornerCount)
{
    return cornerCount >= static_cast<std::size_t>(SmallestFace) &&
           cornerCount <= static_cast<std::size_t>(LargestFace);
}

} // namespace

std::vector<FaceCorners> CollectCorners(const CrystalModel& model, const CornerCandidates& corners)
{
    std::vector<FaceCorners> faces(static_cast<std::size_t>(std::max<int>(model.faceCount, 0)) + 1);
    // Candidates beyond the model's vertex count are ignored, and a negative count is taken as 0.
    const std::size_t count = std::min<std::size_t>(corners.corners.size(), std::max<int>(model.vertexCount, 0));
    // Walking the vertices in rising order is what leaves each face's list ascending without a
    // sort.
    for (std::size_t v = 1; v <= count; ++v)
        for (std::int16_t f : corners.corners[v - 1].planes)
            if (f >= 1 && f <= model.faceCount)
                faces[static_cast<std::size_t>(f)].push_back(static_cast<std::uint16_t>(v));
    return faces;
}

void OrderCornersByEdgeTest(const CrystalModel& model, FaceCorners& corners)
{
    // Fixes position j and tries partners for position j + 1 until the pair makes an edge, then
    // moves on. Three corners form an outline in whatever order they stand, so they are left
    // alone.
    const int n = static_cast<int>(corners.size());
    if (n <= 3)
        return;
    // C(j) and P(j) count from 1, as the corners of a list do.
    auto C = [&corners](int j) -> std::uint16_t& { return corners[static_cast<std::size_t>(j - 1)]; };
    // Looks the vertex up through C, so each pass of the loop sees the order left by the last
    // rotation.
    auto P = [&](int j) -> const Vertex& { return model.vertexTable[C(j)]; };
    // Counted over the whole face, not per position. Once it reaches 3n (12 for four corners), a
    // failed test still rotates once but then goes on to the next j, so the loops end even if no
    // order satisfies the test.
    int tries = 0;
    for (int j = 1; j <= n - 2; ++j) {
        int t = j + 2;
        for (;;) {
            const Vertex& a = P(j);
            const Vertex& b = P(j + 1);
            // The three components are the cross product of corners j and j + 1 taken as vectors
            // from the origin, the normal of the plane through both and the origin.
            const float nx = static_cast<float>(Real{a.y} * b.z - Real{b.y} * a.z);
            const float ny = static_cast<float>(Real{b.x} * a.z - Real{a.x} * b.z);
            const float nz = static_cast<float>(Real{a.x} * b.y - Real{b.x} * a.y);
            int positives = 0;
            bool all = true;
            for (int k = 1; k <= n; ++k) {
                if (k == j || k == j + 1)
                    continue;
                const Vertex& p = P(k);
                const float side = static_cast<float>(Real{p.x} * nx + Real{p.y} * ny + Real{p.z} * nz);
                // A side of exactly 0 is not positive: it agrees with corners on the negative
                // side, but among positive ones it makes the test fail.
                positives += side > 0.0f ? 1 : 0;
                all = all && side > 0.0f;
            }
            t = std::min(t + 1, n);
            ++tries;
            if (positives == 0 || all)
                break;   // every other corner on one side: corners j and j + 1 make an edge
            // Moves the next candidate into j + 1 and parks the rejected one at t, which advances
            // with each test. For j = 1 and corners 1 2 3 4 5, t is 4 and the order becomes 1 3 4
            // 2 5, then with t = 5 it becomes 1 4 5 2 3. When j + 2 is the last corner, this is a
            // plain swap.
            const std::uint16_t former = C(j + 1);
            C(j + 1) = C(j + 2);
            C(j + 2) = C(t);
            C(t) = former;
            if (tries >= 3 * n)
                break;
        }
    }
}

bool IsSimpleConvexOutline(const CrystalModel& model, const FacePlane& plane, const FaceCorners& corners)
{
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    const PlaneCoordinates plain = InPlane(model, plane, corners);
    if (!plain.valid)
        return false;
    const auto& q = plain.points;
    // Corners on one line (a corner taken in from an edge) turn by no more
    // than the rounding of 32-bit coordinates; such a turn counts as straight.
    constexpr double StraightSine = 1e-4;
    // Both directions are counted because either winding is acceptable; only a mixture of the two
    // is not convex.
    int left = 0, right = 0;
    double turning = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto& p0 = q[k];
        const auto& p1 = q[(k + 1) % n];
        const auto& p2 = q[(k + 2) % n];
        const double ax = p1[0] - p0[0], ay = p1[1] - p0[1];
        const double bx = p2[0] - p1[0], by = p2[1] - p1[1];
        const double cross = ax * by - ay * bx;
        const double dot = ax * bx + ay * by;
        // Scaled by both edge lengths, so the comparison is on the sine of the turn and does not
        // depend on the crystal's size. Coinciding corners give cross, dot and tolerance of 0 and
        // end in the refusal below.
        const double tolerance = StraightSine * std::hypot(ax, ay) * std::hypot(bx, by);
        if (cross > tolerance)
            ++left;
        else if (cross < -tolerance)
            ++right;
        else if (!(dot > 0))
            return false;   // the outline turns back on itself, or two corners coincide
        // Adds the signed turn at this corner. A square gives four quarter turns, 2 pi in all,
        // while a five-pointed star also turns one way only but reaches 4 pi, so the sum is needed
        // besides the left and right counts.
        turning += std::atan2(cross, dot);
    }
    // A convex outline turns one way only and exactly once around.
    return (left == 0 || right == 0) && std::fabs(std::fabs(turning) - 2 * std::numbers::pi) < 0.5;
}

void OrderCornersByAngle(const CrystalModel& model, const FacePlane& plane, FaceCorners& corners)
{
    const PlaneCoordinates plain = InPlane(model, plane, corners);
    if (!plain.valid || corners.size() < 3)
        return;
    const auto& q = plain.points;
    double cx = 0, cy = 0;
    for (const auto& p : q) {
        cx += p[0];
        cy += p[1];
    }
    cx /= static_cast<double>(q.size());
    cy /= static_cast<double>(q.size());
    std::vector<double> angle(q.size());
    // Angles are taken relative to corner 1, so that it can stay in front and the others follow
    // counterclockwise from it.
    const double start = std::atan2(q[0][1] - cy, q[0][0] - cx);
    for (std::size_t k = 0; k < q.size(); ++k) {
        const double a = std::atan2(q[k][1] - cy, q[k][0] - cx) - start;
        // The difference of two atan2 results can be negative; adding 4 pi before the remainder
        // brings it into 0 to 2 pi. With start = 3.0 and a corner at -3.0, a is -6.0 and the
        // result about 0.28, just past corner 1.
        angle[k] = k == 0 ? 0 : std::fmod(a + 4 * std::numbers::pi, 2 * std::numbers::pi);
    }
    std::vector<std::size_t> order(q.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting starts at the second entry so that corner 1 stays first even when another corner has
    // angle 0. Corners with equal angles keep their former order.
    std::stable_sort(order.begin() + 1, order.end(), [&angle](std::size_t a, std::size_t b) { return angle[a] < angle[b]; });
    FaceCorners sorted;
    for (std::size_t k : order)
        sorted.push_back(corners[k]);
    corners = std::move(sorted);
}

void OrderCorners(const CrystalModel& model, std::vector<FaceCorners>& faces)
{
    for (int i = 1; i <= model.faceCount && static_cast<std::size_t>(i) < faces.size(); ++i) {
        FaceCorners& corners = faces[static_cast<std::size_t>(i)];
        // Faces that cannot be present keep their ascending order, and a triangle needs no
        // ordering.
        if (!IsPresent(corners.size()) || corners.size() == 3)
            continue;
        OrderCornersByEdgeTest(model, corners);
        if (!IsSimpleConvexOutline(model, model.planeList[i], corners))
            OrderCornersByAngle(model, model.planeList[i], corners);
    }
}

std::vector<int> EarlierFacesOnPlane(const CrystalModel& model)
{
    const int count = std::clamp<int>(model.faceCount, 0, MaxFaces);
    std::vector<int> earlier(static_cast<std::size_t>(count) + 1, 0);
    std::map<std::vector<std::uint16_t>, int> firstWith;   // sorted corners -> the first face with them
    for (int f = 1; f <= count; ++f) {
        const CornerList& list = model.cornerLists[static_cast<std::size_t>(f)];
        if (!model.faceVisible[f] || list.count < SmallestFace || list.count > LargestFace)
            continue;
        // Sorted copies are compared because the same corners may be stored in a different outline
        // order for each face.
        std::vector<std::uint16_t> corners;
        for (int k = 1; k <= list.count; ++k)
            corners.push_back(list.corner[static_cast<std::size_t>(k)]);
        std::sort(corners.begin(), corners.end());
        // The map keeps the first face and later ones do not replace it, so if faces 2, 5 and 7
        // share their corners, both 5 and 7 get 2, never each other.
        const auto [at, added] = firstWith.try_emplace(std::move(corners), f);
        if (!added)
            earlier[static_cast<std::size_t>(f)] = at->second;
    }
    return earlier;
}

bool DumpCorners(int which, std::span<const FaceCorners> faces)
{
    // Any other number is a request for nothing, which counts as success.
    if (which != 1 && which != 2)
        return true;
    TextStream out = TextStream::OpenRewrite(which == 1 ? CornersBeforeSortingFile : CornersAfterSortingFile);
    WriteText(out, which == 1 ? "corners before sorting" : "corners after sorting");
    WriteLineEnd(out);
    for (std::size_t i = 1; i < faces.size(); ++i) {
        WriteInteger(out, static_cast<std::int32_t>(i), 0);
        WriteText(out, ": ");
        WriteInteger(out, static_cast<std::int32_t>(faces[i].size()), 0);
        WriteChar(out, ' ');
        for (std::uint16_t v : faces[i]) {
            WriteInteger(out, v, 0);
            WriteChar(out, ' ');
        }
        WriteLineEnd(out);
    }
    // The single writes are not checked here; what Close returns is the whole verdict.
    return out.Close();
}

LoadResult AssembleFaces(CrystalModel& model, const CornerCandidates& candidates)
{
    LoadResult result;
    std::vector<FaceCorners> faces = CollectCorners(model, candidates);
    // Must come before anything is stored: the lists have fixed room and an 8-bit count. A refused
    // crystal leaves the model's lists and flags as they were and writes no dump.
    for (int i = 1; i <= model.faceCount; ++i)
        if (faces[static_cast<std::size_t>(i)].size() > static_cast<std::size_t>(LargestFace)) {
            result.error = LoadError{"", 0,
                                     "face " + std::to_string(i) + " has " +
                                         std::to_string(faces[static_cast<std::size_t>(i)].size()) +
                                         " corners, and at most " + std::to_string(LargestFace) + " are allowed"};
            return result;
        }
    // Holds faces by reference, so the same lambda writes the collected order first and the
    // outline order after sorting. A failed dump only adds a warning, and assembly goes on.
    auto dump = [&](int which, std::string_view file) {
        if (candidates.scratchWanted && !DumpCorners(which, faces))
            result.warnings.push_back("the corner list " + std::string(file) + " could not be written");
    };
    dump(1, CornersBeforeSortingFile);
    OrderCorners(model, faces);
    dump(2, CornersAfterSortingFile);

    for (int i = 1; i <= model.faceCount; ++i) {
        const FaceCorners& corners = faces[static_cast<std::size_t>(i)];
        // Value-initialised so that entries past the outline are 0 and nothing of an earlier
        // crystal remains.
        CornerList list{};
        list.count = static_cast<std::uint8_t>(corners.size());
        for (std::size_t c = 0; c < corners.size(); ++c)
            list.corner[c + 1] = static_cast<std::uint16_t>(corners[c]);
        // Repeats the first corner after the last, so edges can be walked without wrapping:
        // corners 4, 7, 9 are stored from entry 1 as 4, 7, 9, 4. For a face without corners this
        // copies a 0 onto itself.
        list.corner[corners.size() + 1] = list.corner[1];
        model.cornerLists[i] = list;
        // A face whose corners lie on one line is an edge, not a face.
        model.faceVisible[i] = IsPresent(corners.size()) && SpansArea(candidates, corners);
    }
    return result;
}

} // namespace quanvex
