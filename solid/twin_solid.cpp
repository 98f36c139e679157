/*
 * Builds a twin from a crystal model: the face planes become a convex polytope, the twin
 * operations make turned images of it, and the union of these becomes one surface. A contact twin
 * is cut at its composition plane into two halves; an interpenetrating one keeps whole
 * individuals, which must overlap. JoinSurface then removes from each face what lies inside the
 * other individuals and collects the remaining pieces over shared corners. Lengths are compared
 * within a tolerance taken from solid.scale, so the scale is set first. BuildTwin stops at the
 * first problem and may leave the solid partly filled, so a caller has to look at the problem
 * before using it.
 */
#include "solid/twin_solid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "analysis/exact_planes.h"
#include "model/face_assembly.h"
#include "model/text_stream.h"

namespace quanvex {

namespace {

using Polygon = std::vector<Vec3>;

// Corners and planes closer than this fraction of the crystal's size are one.
constexpr double ToleranceOfScale = 1.0e-9;
// Unit normals whose dot product is this close to 1 lie along one line.
constexpr double ParallelSlack = 1.0e-12;

std::string PlaneText(const std::array<double, 3>& hkl)
{
    return "(" + GeneralNumber(hkl[0]) + " " + GeneralNumber(hkl[1]) + " " + GeneralNumber(hkl[2]) + ")";
}

// The two parts of a convex polygon on either side of a plane, each with the
// points on the plane.
struct Split {
    Polygon inside, outside;
};

// Walks the polygon once, sending each corner to its side and adding a crossing point to both
// where an edge passes through the plane. A square with x from 0 to 2 cut at x = 1 has two corners
// and two crossings on each side, in the original winding.
Split SplitPolygon(const Polygon& polygon, const Vec3& normal, double offset, double tolerance)
{
    Split split;
    const std::size_t n = polygon.size();
    std::vector<double> side(n);
    for (std::size_t k = 0; k < n; ++k)
        side[k] = Dot(normal, polygon[k]) - offset;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        // A corner within tolerance of the plane passes both tests and goes to both parts. It
        // serves as the crossing itself, so its edges add no second point beside it.
        if (side[k] <= tolerance)
            split.inside.push_back(polygon[k]);
        if (side[k] >= -tolerance)
            split.outside.push_back(polygon[k]);
        // Both ends must lie beyond the tolerance on opposite sides, so sFrom - sTo below cannot
        // be zero.
        if ((side[k] < -tolerance && side[next] > tolerance) || (side[k] > tolerance && side[next] < -tolerance)) {
            const Vec3& p = polygon[k];
            const Vec3& q = polygon[next];
            // From the endpoint that sorts first, so that neighbours agree.
            const bool forward = p < q;
            const Vec3& from = forward ? p : q;
            const Vec3& to = forward ? q : p;
            const double sFrom = forward ? side[k] : side[next], sTo = forward ? side[next] : side[k];
            // Distances of -1 and 3 give -1 / (-1 - 3) = 0.25, a quarter of the way along. The
            // facet across this edge runs it the other way, but with the ends sorted it computes
            // the same point from the same numbers.
            const Vec3 crossing = Add(from, Scaled(Sub(to, from), sFrom / (sFrom - sTo)));
            split.inside.push_back(crossing);
            split.outside.push_back(crossing);
        }
    }
    return split;
}

// Comparing area with the longest side measures width: a strip of length 1 counts as flat once its
// width is within the tolerance. This drops the slivers that SplitPolygon leaves when a polygon
// only touches a plane.
bool Flat(const Polygon& polygon, double tolerance)
{
    if (polygon.size() < 3)
        return true;
    double longest = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k)
        longest = std::max(longest, Length(Sub(polygon[(k + 1) % polygon.size()], polygon[k])));
    return PolygonArea(polygon) <= tolerance * longest;
}

// The parts of a face of individual `own` outside the convex individual
// `other`, as convex pieces that do not overlap.
void Subtract(const Polygon& polygon, const LabelledPlane& plane, int own, const ConvexPolytope& other, int otherIndex,
              double tolerance, std::vector<Polygon>& out)
{
    // Each plane of the other individual slices off the part beyond it, which is kept, and passes
    // the rest on; what is left after the last plane lies inside and is dropped. A square 0..2 by
    // 0..2 against a block over 1..3 by 1..3 gives up the strip x < 1, then the part y < 1 of the
    // rest, and loses the square 1..2 by 1..2.
    Polygon remaining = polygon;
    for (const PolytopeFace& face : other.faces) {
        const Vec3& m = face.plane.normal;
        const double alignment = Dot(plane.normal, m);
        if (alignment > 1.0 - ParallelSlack && std::fabs(face.plane.offset - plane.offset) <= tolerance) {
            // Two faces on one plane turned the same way: the earlier
            // individual keeps the face they share.
            if (otherIndex < own)
                continue;
            out.push_back(std::move(remaining));
            return;
        }
        // This is how the two cut faces of a contact twin vanish where they cover each other; the
        // other planes still cut free whatever part sticks out.
        if (alignment < -1.0 + ParallelSlack && std::fabs(face.plane.offset + plane.offset) <= tolerance)
            continue;   // pressed against the other's face: inside
        Split split = SplitPolygon(remaining, m, face.plane.offset, tolerance);
        if (!Flat(split.outside, tolerance))
            out.push_back(std::move(split.outside));
        remaining = std::move(split.inside);
        if (Flat(remaining, tolerance))
            return;
    }
}

// Compares planes only, not labels, so a crystal mapped onto itself with its faces exchanged
// counts as the same. The offsets may differ by a thousand tolerances, a millionth of the scale,
// so that rounding in the turned planes does not pass for a new shape.
bool SameShape(const ConvexPolytope& a, const ConvexPolytope& b, double tolerance)
{
    if (a.faces.size() != b.faces.size())
        return false;
    for (const PolytopeFace& fa : a.faces) {
        const bool matched = std::any_of(b.faces.begin(), b.faces.end(), [&](const PolytopeFace& fb) {
            return Dot(fa.plane.normal, fb.plane.normal) > 1.0 - 1.0e-9 &&
                   std::fabs(fa.plane.offset - fb.plane.offset) <= 1.0e3 * tolerance;
        });
        if (!matched)
            return false;
    }
    return true;
}

// Shared corners: points within the tolerance are one.
class CornerTable {
public:
    explicit CornerTable(double tolerance) : tolerance_(tolerance) {}

    // The first corner within tolerance wins and keeps its position, so indices already handed out
    // stay valid. The test on x alone spares the length for most points that are far apart.
    std::uint32_t Add(const Vec3& p)
    {
        for (std::size_t i = 0; i < points_.size(); ++i)
            if (std::fabs(points_[i][0] - p[0]) <= tolerance_ && Length(Sub(points_[i], p)) <= tolerance_)
                return static_cast<std::uint32_t>(i);
        points_.push_back(p);
        return static_cast<std::uint32_t>(points_.size() - 1);
    }
    std::vector<Vec3>& Points() { return points_; }

private:
    double tolerance_;
    std::vector<Vec3> points_;
};

// Whether every edge runs once each way: the surface is closed.
bool Watertight(const TwinSolid& solid)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (const SolidFace& facet : solid.surface.faces)
        for (std::size_t k = 0; k < facet.corners.size(); ++k)
            ++directed[{facet.corners[k], facet.corners[(k + 1) % facet.corners.size()]}];
    // An edge passes only if exactly one facet runs it each way. This holds only once
    // PutCornersOnEdges has run: a long edge lying against two short ones would find no partner.
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return false;
    }
    return true;
}

void JoinSurface(TwinSolid& solid, double tolerance)
{
    CornerTable table(tolerance);
    for (std::size_t i = 0; i < solid.individuals.size(); ++i)
        for (const PolytopeFace& face : solid.individuals[i].faces) {
            // Each face starts as one polygon and is taken past every other individual in turn;
            // the pieces left by one are the input for the next, so the final ones lie outside
            // them all.
            std::vector<Polygon> pieces{face.corners};
            for (std::size_t j = 0; j < solid.individuals.size(); ++j) {
                if (j == i)
                    continue;
                std::vector<Polygon> outside;
                for (const Polygon& piece : pieces)
                    Subtract(piece, face.plane, static_cast<int>(i), solid.individuals[j], static_cast<int>(j),
                             tolerance, outside);
                pieces = std::move(outside);
            }
            for (const Polygon& piece : pieces) {
                SolidFace facet;
                facet.face = face.plane.label.face;
                facet.individual = face.plane.label.individual;
                facet.normal = face.plane.normal;
                facet.offset = face.plane.offset;
                for (const Vec3& p : piece) {
                    const std::uint32_t v = table.Add(p);
                    // Corners closer than the tolerance get the same index from the table. Repeats
                    // are dropped here and, across the join from last corner to first, in the loop
                    // below; otherwise an edge would run from a corner to itself and break the
                    // pairing in Watertight.
                    if (facet.corners.empty() || facet.corners.back() != v)
                        facet.corners.push_back(v);
                }
                while (facet.corners.size() > 1 && facet.corners.front() == facet.corners.back())
                    facet.corners.pop_back();
                if (facet.corners.size() >= 3)
                    solid.surface.faces.push_back(std::move(facet));
            }
        }
    // The vertices move into the surface before PutCornersOnEdges, which needs them to find
    // corners along the edges; the table is not used after this.
    solid.surface.vertices = std::move(table.Points());
    // Every corner that lies on a facet's edge becomes a corner of the facet.
    PutCornersOnEdges(solid.surface, tolerance);
}

// Whether the individuals hang together: each shares some inside with
// another, and through such pairs with all.
bool Connected(const std::vector<ConvexPolytope>& individuals, double tolerance)
{
    const std::size_t n = individuals.size();
    std::vector<bool> reached(n, false);
    std::vector<std::size_t> waiting{0};
    reached[0] = true;
    // Individuals that merely touch at a face, edge or corner share no volume worth the name; a
    // billionth of the first one's volume is the least that counts as overlap.
    const double least = 1.0e-9 * PolytopeVolume(individuals[0]);
    while (!waiting.empty()) {
        const std::size_t i = waiting.back();
        waiting.pop_back();
        for (std::size_t j = 0; j < n; ++j) {
            if (reached[j])
                continue;
            // Clipping one individual by all planes of the other leaves their intersection. With 0
            // meeting 1 and 1 meeting 2, all three are reached even if 0 and 2 are apart.
            ConvexPolytope common = individuals[i];
            for (const PolytopeFace& face : individuals[j].faces)
                if (!common.Empty())
                    common = ClipPolytope(common, face.plane, tolerance);
            if (!common.Empty() && PolytopeVolume(common) > least) {
                reached[j] = true;
                waiting.push_back(j);
            }
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

} // namespace

ConvexPolytope ExactCrystal(const CrystalModel& model)
{
    const ExactPlanes exact = ComputeExactPlanes(model);
    const std::vector<int> earlierOnPlane = EarlierFacesOnPlane(model);
    std::vector<LabelledPlane> planes;
    double scale = 0;
    for (int f = 1; f < static_cast<int>(exact.faces.size()); ++f) {
        const ExactFace& face = exact.faces[static_cast<std::size_t>(f)];
        // Taken before repeated planes are skipped, so every face's distance counts towards the
        // scale.
        scale = std::max(scale, std::fabs(face.distance));
        // A plane given twice bounds the crystal once, by its first line.
        if (static_cast<std::size_t>(f) < earlierOnPlane.size() && earlierOnPlane[static_cast<std::size_t>(f)] != 0)
            continue;
        // The model frame turned back half a turn about y.
        planes.push_back({HalfTurnAboutY(face.normal), face.distance, IndividualFace{0, f}});
    }
    // No faces, or all distances 0, leave the scale at 0; an infinite distance makes it infinite.
    // Either way the caller gets an empty polytope.
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    ConvexPolytope crystal = PolytopeFromPlanes(planes, scale);
    // The planes passed in all carry individual 0, so a negative one marks a bounding plane that
    // PolytopeFromPlanes supplied itself. If such a plane still bounds the result, the crystal's
    // own faces leave it open.
    const bool open = std::any_of(crystal.faces.begin(), crystal.faces.end(),
                                  [](const PolytopeFace& face) { return face.plane.label.individual < 0; });
    if (open)
        return {};
    return crystal;
}

TwinResult BuildTwin(const CrystalModel& model, const TwinRequest& request)
{
    TwinResult result;
    const ConvexPolytope crystal = ExactCrystal(model);
    if (crystal.Empty()) {
        result.problem = "the faces do not close the crystal";
        return result;
    }
    TwinSolid& solid = result.solid;
    solid.scale = PolytopeReach(crystal);
    const double tolerance = ToleranceOfScale * solid.scale;
    if (request.operations.empty()) {
        result.problem = "a twin needs a twin plane or a twin axis";
        return result;
    }
    // The contact branch below uses turns[1] and puts exactly two halves in place of the
    // individuals, so it has no room for a second operation.
    if (request.composition && request.operations.size() != 1) {
        result.problem = "a contact twin takes one twin operation";
        return result;
    }
    for (const TwinOperation& operation : request.operations) {
        if (operation.indices == std::array<double, 3>{0, 0, 0}) {
            result.problem = operation.element == TwinElement::Mirror ? "the twin plane (0 0 0) is no plane"
                                                                      : "the twin axis [0 0 0] is no direction";
            return result;
        }
        // A lattice that does not fit only earns a warning; the twin is built all the same.
        if (!LatticeAllows(operation, model.cell))
            result.warnings.push_back(DescribeOperation(operation) +
                                      " is not a twin law of this lattice: no lattice row or plane fits it");
    }

    solid.individuals.push_back(crystal);
    solid.turns.push_back(IdentityMatrix());
    Mat33 turn = IdentityMatrix();
    for (std::size_t k = 0; k < request.operations.size(); ++k) {
        const TwinOperation& operation = request.operations[k];
        // The new matrix goes on the left, so each operation acts on the individual before it:
        // three quarter turns about one axis give individuals at 90, 180 and 270 degrees.
        turn = MatrixProduct(OperationMatrix(operation, model.cell), turn);
        // Every image is made from the original crystal with the accumulated matrix, and k + 1 is
        // the index it takes in solid.individuals.
        const ConvexPolytope image = TransformPolytope(crystal, turn, {0, 0, 0}, static_cast<int>(k + 1));
        for (const ConvexPolytope& earlier : solid.individuals)
            if (SameShape(image, earlier, tolerance)) {
                result.problem = "no twin: " + DescribeOperation(operation) +
                                 (k == 0 ? " maps the crystal onto itself" : " gives an individual twice");
                return result;
            }
        solid.individuals.push_back(image);
        solid.turns.push_back(turn);
    }

    if (request.composition) {
        const CompositionPlane& plane = *request.composition;
        const Vec3 n = PlaneNormal(plane.hkl, model.cell);
        if (Length(n) == 0) {
            result.problem = "the composition plane (0 0 0) is no plane";
            return result;
        }
        // The foot is the plane's nearest point to the origin. Shifting the image by foot - m foot
        // keeps that point fixed, so the operation acts about the plane and not the centre. For a
        // mirror across a plane at distance 2, a point at height 5 goes to -5 + 4 = -1, three
        // below the plane as it was three above.
        const Vec3 foot = Scaled(n, plane.distance);
        const Mat33& m = solid.turns[1];
        const ConvexPolytope inside = ClipPolytope(crystal, {n, plane.distance, IndividualFace{0, 0}}, tolerance);
        const ConvexPolytope image = TransformPolytope(crystal, m, Sub(foot, Apply(m, foot)), 1);
        // Negating both normal and offset keeps the far side of the same plane, so the two halves
        // meet on it without overlapping.
        const ConvexPolytope outside =
            ClipPolytope(image, {Scaled(n, -1.0), -plane.distance, IndividualFace{1, 0}}, tolerance);
        const double whole = PolytopeVolume(crystal);
        const double least = 1.0e-9 * whole;
        // The plane has to leave something on both sides. At distance 10 from a crystal that
        // reaches only 5, the inside is the whole crystal and the twin is refused.
        if (inside.Empty() || outside.Empty() || PolytopeVolume(inside) <= least ||
            PolytopeVolume(outside) <= least || PolytopeVolume(inside) >= whole - least) {
            result.problem = "the composition plane " + PlaneText(plane.hkl) + " at " + GeneralNumber(plane.distance) +
                             " misses the crystal";
            return result;
        }
        // The halves replace the whole individuals; solid.turns keeps the matrix alone, without
        // the shift applied to the image.
        solid.individuals = {inside, outside};
    }

    // The halves of a contact twin share only a plane and no volume, so the overlap test applies
    // to interpenetrating twins alone.
    if (!request.composition && !Connected(solid.individuals, tolerance)) {
        result.problem = "the individuals do not overlap: the crystal lies off its centre, about which the twin "
                         "law acts";
        return result;
    }
    JoinSurface(solid, tolerance);
    if (!Watertight(solid))
        result.problem = "the twin's surface could not be closed";
    return result;
}

} // namespace quanvex
