// Random convex crystals built by the construction are compared with an
// independent construction in double precision: a large box clipped by every
// face's half-space in turn, each cut closing the solid with a new polygon.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/crystal_builder.h"
#include "model/face_assembly.h"
#include "model/face_planes.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;
using Point = std::array<double, 3>;

// Used on both sides of a plane, so offsets from -1e-9 to 1e-9 count as lying on it.
constexpr double OnPlane = 1e-9;     // clipping: a point this close to a plane lies on it
constexpr double SamePoint = 1e-7;   // clipping results closer than this are one point

double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The largest coordinate difference, so a tolerance tested with it spans a small cube around the
// point, not a ball.
double Chebyshev(const Point& a, const Point& b)
{
    return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
}

// A half-space: points whose dot product with the normal is at most the distance are inside.
// ClipByAll keeps that side, so negating both members would keep the outside instead.
struct Plane {
    Point normal;
    double distance;
};

// The points follow the outline and the first is not repeated at the end; ClipByAll closes the
// ring by index.
struct Polygon {
    int face;   // 0 for a side of the starting box
    std::vector<Point> points;
};

std::vector<Polygon> Box(double half)
{
    std::vector<Polygon> sides;
    for (int axis = 0; axis < 3; ++axis)
        for (double sign : {-1.0, 1.0}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Polygon side{0, {}};
            // Successive corners differ in one coordinate, so the list walks around the square. An
            // order that jumped across a diagonal would make ClipByAll cut edges that do not
            // exist.
            for (auto [du, dv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                Point p{};
                p[axis] = sign * half;
                p[u] = du * half;
                p[v] = dv * half;
                side.points.push_back(p);
            }
            sides.push_back(side);
        }
    return sides;
}

// The first point of a group stands for it and insertion order is kept, which ClipByAll needs when
// it strips repeats from an outline.
void AddUnique(std::vector<Point>& points, const Point& p)
{
    for (const Point& q : points)
        if (Chebyshev(p, q) < SamePoint)
            return;
    points.push_back(p);
}

// The corners of a convex polygon in the plane with this normal, walked around.
void SortAround(std::vector<Point>& points, const Point& normal)
{
    // The mean of the corners lies inside a convex polygon, so each corner is seen from it in a
    // direction of its own.
    Point centre{0, 0, 0};
    for (const Point& p : points)
        for (int q = 0; q < 3; ++q)
            centre[q] += p[q] / double(points.size());
    // The seed must not be nearly parallel to the normal, or the cross product below would almost
    // vanish. For the normal {0, 0, 1} the seed is {1, 0, 0}, which gives e1 = {0, 1, 0} and e2 =
    // {-1, 0, 0}.
    const Point seed = std::fabs(normal[0]) < 0.9 ? Point{1, 0, 0} : Point{0, 1, 0};
    Point e1{normal[1] * seed[2] - normal[2] * seed[1], normal[2] * seed[0] - normal[0] * seed[2],
             normal[0] * seed[1] - normal[1] * seed[0]};
    Point e2{normal[1] * e1[2] - normal[2] * e1[1], normal[2] * e1[0] - normal[0] * e1[2],
             normal[0] * e1[1] - normal[1] * e1[0]};
    // Since e1 and e2 are perpendicular, the angle grows steadily around the centre. Their lengths
    // need not be one: stretching an axis moves the angles but not their order.
    auto angle = [&](const Point& p) {
        const Point d{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        return std::atan2(Dot(d, e2), Dot(d, e1));
    };
    std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) { return angle(a) < angle(b); });
}

// Cuts the box by one plane after another. Each pass trims the polygons left by the previous one,
// gathers the points that lie on the plane and closes the hole with them as a new polygon. A plane
// that misses the solid changes nothing.
std::vector<Polygon> ClipByAll(const std::vector<Plane>& planes)
{
    std::vector<Polygon> solid = Box(1000);
    for (std::size_t f = 0; f < planes.size(); ++f) {
        const Plane& plane = planes[f];
        auto side = [&](const Point& p) { return Dot(plane.normal, p) - plane.distance; };
        std::vector<Polygon> kept;
        std::vector<Point> cut;
        for (const Polygon& polygon : solid) {
            Polygon inner{polygon.face, {}};
            const std::size_t n = polygon.points.size();
            // Walks the edges p to q. A corner on the inner side is kept, and a crossing is
            // inserted between its two ends, so the trimmed outline stays in order.
            for (std::size_t k = 0; k < n; ++k) {
                const Point& p = polygon.points[k];
                const Point& q = polygon.points[(k + 1) % n];
                const double sp = side(p), sq = side(q);
                if (sp <= OnPlane) {
                    inner.points.push_back(p);
                    // A corner lying on the plane belongs to the old polygon and also to the new
                    // face, so it goes into both.
                    if (sp >= -OnPlane)
                        AddUnique(cut, p);
                }
                // A crossing needs both ends clearly off the plane. An end that lies on it was
                // already taken as a corner, and a computed crossing beside it would be a near
                // copy.
                if ((sp < -OnPlane && sq > OnPlane) || (sp > OnPlane && sq < -OnPlane)) {
                    // The fraction of the edge at which the offset reaches zero: with sp = -1 and
                    // sq = 3, t is -1 / -4 = 0.25, a quarter of the way from p to q.
                    const double t = sp / (sp - sq);
                    const Point x{p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])};
                    inner.points.push_back(x);
                    AddUnique(cut, x);
                }
            }
            std::vector<Point> distinct;
            for (const Point& p : inner.points)
                AddUnique(distinct, p);
            // A polygon reduced to a corner or an edge has no area left and is dropped.
            if (distinct.size() >= 3)
                kept.push_back({inner.face, distinct});
        }
        // Fewer than three points mean the plane missed the solid or merely touched it at a corner
        // or edge, so it gets no polygon. The points were gathered polygon by polygon, in no
        // useful order, and must be sorted before they form an outline.
        if (cut.size() >= 3) {
            SortAround(cut, plane.normal);
            // Faces are numbered from 1 as in the model, which leaves 0 for the sides of the box.
            kept.push_back({static_cast<int>(f + 1), cut});
        }
        solid = std::move(kept);
    }
    return solid;
}

// A face that contributes no polygon keeps an empty list; entry 0 of faces is unused.
struct Reference {
    std::vector<Point> vertices;
    std::vector<std::vector<int>> faces;   // per face (1-based), reference vertex indices in outline order
};

// Returns the first vertex within the tolerance, or -1 when there is none.
int IndexOf(const std::vector<Point>& vertices, const Point& p, double tolerance)
{
    for (std::size_t v = 0; v < vertices.size(); ++v)
        if (Chebyshev(vertices[v], p) < tolerance)
            return static_cast<int>(v);
    return -1;
}

// The reference solid, or nothing when the crystal is too close to a
// degenerate case for a fair comparison: open, two corners within reach of
// the merge, or a corner near a face plane it does not lie on.
std::optional<Reference> BuildReference(const CrystalModel& model)
{
    std::vector<Plane> planes;
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& p = model.planeList[f];
        planes.push_back({{p.nx, p.ny, p.nz}, p.distance});
    }
    const std::vector<Polygon> solid = ClipByAll(planes);
    Reference reference;
    reference.faces.resize(planes.size() + 1);
    for (const Polygon& polygon : solid) {
        // A surviving side of the box means the planes alone did not bound the solid.
        if (polygon.face == 0)
            return std::nullopt;
        for (const Point& p : polygon.points)
            AddUnique(reference.vertices, p);
    }
    // Needs the finished vertex list from the loop above. It uses the tolerance AddUnique used, so
    // each point finds the vertex that was stored for it and -1 cannot occur.
    for (const Polygon& polygon : solid)
        for (const Point& p : polygon.points)
            reference.faces[polygon.face].push_back(IndexOf(reference.vertices, p, SamePoint));
    for (std::size_t a = 0; a < reference.vertices.size(); ++a)
        for (std::size_t b = a + 1; b < reference.vertices.size(); ++b)
            if (Chebyshev(reference.vertices[a], reference.vertices[b]) < 0.1)
                return std::nullopt;
    for (std::size_t f = 0; f < planes.size(); ++f)
        for (std::size_t v = 0; v < reference.vertices.size(); ++v) {
            const double offset = std::fabs(Dot(planes[f].normal, reference.vertices[v]) - planes[f].distance);
            const std::vector<int>& face = reference.faces[f + 1];
            const bool onFace = std::find(face.begin(), face.end(), int(v)) != face.end();
            // Keeps two clear cases: a corner of the face within 1e-5 of its plane, or another
            // corner at least 0.05 away. An offset of 0.03 is refused, and so is a face that
            // touches the solid at one corner, because it has no polygon although the offset is
            // about 0. Faces of one or two corners therefore never reach the comparison.
            if (onFace != (offset < 1e-5) || (offset >= 1e-5 && offset < 0.05))
                return std::nullopt;
        }
    return reference;
}

Cell RandomCell(std::mt19937& random, int system)
{
    std::uniform_real_distribution<float> length(0.5f, 2.0f);
    std::uniform_real_distribution<float> angle(70.0f, 110.0f);
    const float a = length(random), b = length(random), c = length(random);
    switch (system) {
    case 0: return {a, a, a, 90, 90, 90};                                   // cubic
    case 1: return {a, a, c, 90, 90, 90};                                   // tetragonal
    case 2: return {a, b, c, 90, 90, 90};                                   // orthorhombic
    case 3: return {a, a, c, 90, 90, 120};                                  // hexagonal
    // Rhombohedral: equal edges and one angle for all three. It stays well below 120 degrees,
    // where such a cell would be flat.
    case 4: { const float r = std::uniform_real_distribution<float>(50, 100)(random); return {a, a, a, r, r, r}; }
    case 5: return {a, b, c, 90, std::uniform_real_distribution<float>(95, 125)(random), 90};   // monoclinic
    default: return {a, b, c, angle(random), angle(random), angle(random)};  // triclinic
    }
}

std::unique_ptr<CrystalModel> RandomCrystal(std::mt19937& random)
{
    auto model = std::make_unique<CrystalModel>();
    // Three independently drawn angles need not fit together into a cell, so cells are drawn again
    // until the axes can be computed. The planes below depend on those axes.
    do
        model->cell = RandomCell(random, std::uniform_int_distribution<int>(0, 6)(random));
    while (!ComputeCellAxes(*model).ok());
    std::uniform_real_distribution<float> distance(0.8f, 3.0f);
    std::uniform_int_distribution<int> index(-3, 3);
    // The six pinacoids close every crystal; the other faces cut it further.
    std::vector<MillerFace> faces = {{1, 0, 0, distance(random)},  {-1, 0, 0, distance(random)},
                                     {0, 1, 0, distance(random)},  {0, -1, 0, distance(random)},
                                     {0, 0, 1, distance(random)},  {0, 0, -1, distance(random)}};
    const int extra = std::uniform_int_distribution<int>(0, 30)(random);
    while (static_cast<int>(faces.size()) < 6 + extra) {
        MillerFace face{float(index(random)), float(index(random)), float(index(random)), distance(random)};
        // Indices 0 0 0 give no direction, so such a draw is discarded and the loop tries again
        // until the wanted number is reached.
        if (face.h != 0 || face.k != 0 || face.l != 0)
            faces.push_back(face);
    }
    // Without the shuffle the pinacoids would always be faces 1 to 6, and the face numbers would
    // never mix with the extra cuts.
    std::shuffle(faces.begin(), faces.end(), random);
    model->faceCount = static_cast<std::int16_t>(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        model->faceList[i + 1] = faces[i];
        // The function receives just the model and a face number, so the face must be stored
        // first.
        FacePlaneFromMiller(*model, static_cast<int>(i + 1));
    }
    return model;
}

// Whether b is a with another starting corner or walked the other way. For a = {1, 2, 3, 4}, b =
// {3, 2, 1, 4} reverses to {4, 1, 2, 3}, and one rotation then matches; {1, 3, 2, 4} matches in
// neither direction. The argument b is a copy because it is turned in place.
bool SameCycle(const std::vector<int>& a, std::vector<int> b)
{
    if (a.size() != b.size())
        return false;
    // Also settles two empty lists, the case of an absent face, for which the loops below would
    // find no match.
    if (a == b)
        return true;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t shift = 0; shift < b.size(); ++shift) {
            std::rotate(b.begin(), b.begin() + 1, b.end());
            if (a == b)
                return true;
        }
        std::reverse(b.begin(), b.end());
    }
    return false;
}

TEST(ConstructionProperty, RandomCrystalsMatchAnIndependentClippingConstruction)
{
    // BuildPolyhedron writes its scratch files to the working directory, so a private one must be
    // in place before the first crystal.
    ScratchDirectory here;
    std::mt19937 random(20261215);
    int compared = 0, attempts = 0, largestFace = 0, orderedByAngle = 0;
    // The cap on attempts ends the loop if too few crystals pass BuildReference; the count checked
    // at the end then fails the test.
    while (compared < 300 && attempts < 3000) {
        ++attempts;
        auto model = RandomCrystal(random);
        const std::optional<Reference> reference = BuildReference(*model);
        if (!reference)
            continue;
        ++compared;
        const LoadResult result = BuildPolyhedron(*model);
        ASSERT_TRUE(result.ok()) << result.error.reason;
        ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
        ASSERT_EQ(model->vertexCount, static_cast<int>(reference->vertices.size())) << "crystal " << attempts;

        std::vector<int> referenceOf(model->vertexCount + 1, -1);
        std::vector<bool> matched(reference->vertices.size(), false);
        for (int v = 1; v <= model->vertexCount; ++v) {
            const Vertex& p = model->vertexTable[v];
            // Reference corners are at least 0.1 apart, so a tolerance of 0.001 leaves room for
            // float rounding and still cannot fit two of them.
            const int r = IndexOf(reference->vertices, {p.x, p.y, p.z}, 1e-3);
            ASSERT_GE(r, 0) << "crystal " << attempts << " vertex " << v;
            // No reference corner may be taken twice. With equal counts this makes the matching
            // one to one.
            ASSERT_FALSE(matched[r]);
            matched[r] = true;
            referenceOf[v] = r;
        }
        for (int f = 1; f <= model->faceCount; ++f) {
            const std::vector<int>& outline = reference->faces[f];
            const int corners = static_cast<int>(outline.size());
            largestFace = std::max(largestFace, corners);
            ASSERT_EQ(model->faceVisible[f], corners >= 3) << "crystal " << attempts << " face " << f;
            const CornerList& list = model->cornerLists[f];
            ASSERT_EQ(list.count, corners) << "crystal " << attempts << " face " << f;
            ASSERT_EQ(list.corner[corners + 1], list.corner[1]);
            // Translates the model's corner numbers into reference indices, since the two
            // constructions number their corners differently.
            std::vector<int> walked;
            for (int k = 1; k <= corners; ++k)
                walked.push_back(referenceOf[list.corner[k]]);
            EXPECT_TRUE(SameCycle(outline, walked)) << "crystal " << attempts << " face " << f;
            // Where the edge test finds the outline, its order is kept exactly.
            if (corners <= 3)
                continue;
            FaceCorners byEdgeTest(list.corner.begin() + 1, list.corner.begin() + 1 + corners);
            std::sort(byEdgeTest.begin(), byEdgeTest.end());   // as they were collected
            OrderCornersByEdgeTest(*model, byEdgeTest);
            // If the edge test gives a valid outline, the stored list must equal it corner for
            // corner, including the start and direction that SameCycle ignores.
            if (IsSimpleConvexOutline(*model, model->planeList[f], byEdgeTest))
                EXPECT_TRUE(std::equal(byEdgeTest.begin(), byEdgeTest.end(), list.corner.begin() + 1));
            else
                ++orderedByAngle;
        }
    }
    EXPECT_EQ(compared, 300);
    EXPECT_EQ(orderedByAngle, 0);
    RecordProperty("attempts", attempts);
    RecordProperty("largestFace", largestFace);
    RecordProperty("orderedByAngle", orderedByAngle);
}

// The outline seen along the face normal: no two edges that are not
// neighbours cross or touch. (A corner taken in from just off the plane may
// sit inside the others, so a convex outline is not always possible here.)
bool WalksAroundASimpleOutline(const CrystalModel& model, int face)
{
    const CornerList& list = model.cornerLists[face];
    const FacePlane& plane = model.planeList[face];
    const Point n{plane.nx, plane.ny, plane.nz};
    const Point seed = std::fabs(n[0]) < 0.9 ? Point{1, 0, 0} : Point{0, 1, 0};
    const Point e1{n[1] * seed[2] - n[2] * seed[1], n[2] * seed[0] - n[0] * seed[2], n[0] * seed[1] - n[1] * seed[0]};
    const Point e2{n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    // Takes count + 1 corners, the last being the closing copy, so edge i always runs from q[i] to
    // q[i + 1].
    std::vector<std::array<double, 2>> q;
    for (int k = 1; k <= list.count + 1; ++k) {
        const Vertex& v = model.vertexTable[list.corner[k]];
        const Point p{v.x, v.y, v.z};
        q.push_back({Dot(p, e1), Dot(p, e2)});
    }
    auto orientation = [](const auto& a, const auto& b, const auto& c) {
        const double value = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        return value > 0 ? 1 : value < 0 ? -1 : 0;
    };
    const int count = list.count;
    // Edge j starts two after edge i because adjacent edges share a corner and would count as
    // touching. A triangle has no other pairs and passes.
    for (int i = 0; i < count; ++i)
        for (int j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1)
                continue;   // neighbours through the closing corner
            const auto &a = q[i], &b = q[i + 1], &c = q[j], &d = q[j + 1];
            // Two edges meet when the ends of each lie on opposite sides of the other, or on its
            // line. For a = {0, 0}, b = {1, 1}, c = {1, 0}, d = {0, 1} both products are -1, so
            // the outline crosses itself.
            if (orientation(a, b, c) * orientation(a, b, d) <= 0 && orientation(c, d, a) * orientation(c, d, b) <= 0)
                return false;
        }
    return true;
}

TEST(ConstructionProperty, CrystalsWithNearlyTouchingCornersStillGiveSimpleOutlines)
{
    ScratchDirectory here;
    std::mt19937 random(7);
    int present = 0;
    // BuildReference is left out here, so the near-degenerate crystals it would refuse are built
    // and checked too.
    for (int attempt = 0; attempt < 300; ++attempt) {
        auto model = RandomCrystal(random);
        ASSERT_TRUE(BuildPolyhedron(*model).ok());
        for (int f = 1; f <= model->faceCount; ++f)
            if (model->faceVisible[f]) {
                ++present;
                EXPECT_TRUE(WalksAroundASimpleOutline(*model, f)) << "crystal " << attempt << " face " << f;
            }
    }
    RecordProperty("present", present);
}

} // namespace
} // namespace quanvex
