/*
 * Computes the points and curves of a stereogram without drawing them. LayOutStereogram first
 * sorts the faces into forms, which decide the labels, then adds the poles and, as the request
 * asks, twin poles, zones, symmetry elements and a net to one Stereogram. Directions become points
 * through ProjectPole; circles go through SampledCircle, which keeps only the part facing the
 * viewer. TurnedFrame serves a model that has been rotated: it finds the frame in which the
 * unturned face normals project as the viewer sees them. Faces are numbered from 1 throughout.
 */
#include "analysis/stereogram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "analysis/face_forms.h"
#include "crystallography/symmetry_elements.h"
#include "model/geometry.h"

namespace quanvex {
namespace {

constexpr double Pi = 3.14159265358979323846;

// The inverse of m: its cofactors' transpose over its determinant.
Mat33 Inverse(const Mat33& m)
{
    // The determinant must not be 0. TurnedFrame makes sure of that with its limit on the volume;
    // for EdgeColumns it means a cell whose edges do not lie in one plane.
    const double d = Determinant(m);
    const Mat33 cofactors = CofactorRows(m);
    Mat33 inverse{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[i][j] = cofactors[j][i] / d;
    return inverse;
}

// The cell's edges as the columns of a matrix: fractional to Cartesian.
Mat33 EdgeColumns(const CrystalModel& model)
{
    Mat33 m{};
    for (int j = 0; j < 3; ++j) {
        // Asking for the direction with a single index 1 yields one edge: j = 1 asks for [0 1 0]
        // and puts b in the second column.
        std::array<double, 3> uvw{};
        uvw[static_cast<std::size_t>(j)] = 1;
        const Vec3 edge = LatticeDirection(model, uvw);
        for (int i = 0; i < 3; ++i)
            m[i][j] = edge[static_cast<std::size_t>(i)];
    }
    return m;
}

// Upper-hemisphere point of a direction (or of its opposite).
SpherePoint UpperEnd(const StereoFrame& frame, const Vec3& u, PoleProjection projection)
{
    // A direction pointing away from the viewer is replaced by its opposite, which is the same
    // axis. One at exactly 0 is left as it is, and FacingEnds adds its other end.
    return ProjectPole(frame, Dot(u, frame.toward) < 0 ? Scaled(u, -1) : u, projection);
}

// Both ends of a direction where they face the viewer: one, or two on the primitive.
std::vector<SpherePoint> FacingEnds(const StereoFrame& frame, const Vec3& direction, PoleProjection projection)
{
    const SpherePoint end = UpperEnd(frame, direction, projection);
    std::vector<SpherePoint> ends{end};
    // On the primitive both ends are in view, at opposite points: (0.6, 0.8) comes with (-0.6,
    // -0.8). Elsewhere the second end is hidden behind the sphere.
    if (end.onPrimitive) {
        SpherePoint other = end;
        other.x = -end.x;
        other.y = -end.y;
        ends.push_back(other);
    }
    return ends;
}

// Samples a circle on the sphere, c + cos t e1 + sin t e2, keeping the runs
// that face the viewer; each run is one polyline (joined across t = 0).
std::vector<StereoCurve> SampledCircle(const StereoFrame& frame, const Vec3& centre, const Vec3& e1,
                                       const Vec3& e2, PoleProjection projection)
{
    // One sample per degree. The loop runs to 360 inclusive, so the last sample repeats the first
    // and a circle wholly in view closes on itself.
    constexpr int Steps = 360;
    std::vector<StereoCurve> runs;
    StereoCurve run;
    for (int s = 0; s <= Steps; ++s) {
        const double t = 2 * Pi * s / Steps;
        const Vec3 p = Add(centre, Add(Scaled(e1, std::cos(t)), Scaled(e2, std::sin(t))));
        // The small allowance keeps points of the primitive that rounding has put just behind it;
        // without it a circle lying on the primitive would break into fragments.
        if (Dot(p, frame.toward) >= -1e-9) {
            const SpherePoint at = ProjectPole(frame, p, projection);
            run.push_back({at.x, at.y});
        } else if (!run.empty()) {
            runs.push_back(std::move(run));
            // A moved-from vector has an unspecified content, so it is emptied before the next run
            // starts.
            run.clear();
        }
    }
    if (!run.empty()) {
        // A run through t = 0 was cut in two: join its ends.
        if (!runs.empty() && Dot(Add(centre, e1), frame.toward) >= -1e-9) {
            // With samples 0 to 90 and 270 to 360 in view, the result is 270 to 360 followed by 1
            // to 90. The front run's first point is skipped because sample 360 already stands
            // there. The joined run takes the front place, which GreatCircle reads.
            run.insert(run.end(), runs.front().begin() + 1, runs.front().end());
            runs.front() = std::move(run);
        } else {
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

// Two unit vectors at right angles to n and to each other.
std::array<Vec3, 2> PlaneOf(const Vec3& n)
{
    const Vec3 u = Normalized(n);
    // The cross product with a helper nearly parallel to u would be close to zero and its
    // direction mostly rounding. Below 0.9 the x axis is at least 25 degrees away; otherwise u is
    // near x and the y axis is used.
    const Vec3 helper = std::abs(u[0]) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 e1 = Normalized(Cross(u, helper));
    // The second vector needs no normalizing, as u and e1 are unit vectors at right angles.
    return {e1, Cross(u, e1)};
}

// Whether faces i and j share an edge: two corners in common.
bool ShareAnEdge(const CrystalModel& model, int i, int j)
{
    const CornerList& a = model.cornerLists[i];
    const CornerList& b = model.cornerLists[j];
    // Corners are compared by their number, not their position, and the lists are read from index
    // 1. A single common corner means the faces only touch at a point.
    int shared = 0;
    for (int p = 1; p <= a.count; ++p)
        for (int q = 1; q <= b.count; ++q)
            shared += a.corner[p] == b.corner[q] ? 1 : 0;
    return shared >= 2;
}

std::array<int, 3> ReducedIndices(std::array<long, 3> v)
{
    // Dividing by the greatest common divisor makes parallel axes equal, so that AddZones can
    // compare them exactly.
    long divisor = std::gcd(std::gcd(std::labs(v[0]), std::labs(v[1])), std::labs(v[2]));
    // Three zeros have divisor 0. Dividing by 1 instead returns (0, 0, 0), which AddZones takes as
    // the sign of parallel faces.
    if (divisor == 0)
        divisor = 1;
    // The first non-zero index positive: [uvw] and [-u-v-w] are one zone.
    for (long value : v)
        if (value != 0) {
            // For (0, -2, 4) the divisor 2 becomes -2, and the result is (0, 1, -2).
            if (value < 0)
                divisor = -divisor;
            break;
        }
    return {static_cast<int>(v[0] / divisor), static_cast<int>(v[1] / divisor), static_cast<int>(v[2] / divisor)};
}

bool WholeIndices(const MillerFace& face)
{
    return face.h == std::round(face.h) && face.k == std::round(face.k) && face.l == std::round(face.l);
}

void AddZones(const CrystalModel& model, const StereoFrame& frame, const StereogramRequest& request,
              Stereogram& stereogram)
{
    std::vector<std::array<int, 3>> seen;
    for (int i = 1; i <= model.faceCount; ++i)
        for (int j = i + 1; j <= model.faceCount; ++j) {
            // Only pairs of present faces that meet in an edge make a zone; faces that would meet
            // if extended do not.
            if (!model.faceVisible[i] || !model.faceVisible[j] || !ShareAnEdge(model, i, j))
                continue;
            const MillerFace& a = model.faceList[i];
            const MillerFace& b = model.faceList[j];
            Vec3 axis;
            std::array<int, 3> uvw{};
            if (WholeIndices(a) && WholeIndices(b)) {
                const std::array<long, 3> h1 = {std::lround(a.h), std::lround(a.k), std::lround(a.l)};
                const std::array<long, 3> h2 = {std::lround(b.h), std::lround(b.k), std::lround(b.l)};
                // The zone axis is the cross product of the two index triples, exact in integers:
                // (1 0 0) and (0 1 0) give [0 0 1].
                uvw = ReducedIndices({h1[1] * h2[2] - h1[2] * h2[1], h1[2] * h2[0] - h1[0] * h2[2],
                                      h1[0] * h2[1] - h1[1] * h2[0]});
                if (uvw == std::array<int, 3>{0, 0, 0})
                    continue;   // parallel faces meet in no edge
                // Many edges share a zone: the 12 edges of a cube give only 3.
                if (std::find(seen.begin(), seen.end(), uvw) != seen.end())
                    continue;
                seen.push_back(uvw);
                axis = LatticeDirection(model, {double(uvw[0]), double(uvw[1]), double(uvw[2])});
            } else {
                // Fractional indices have no whole [uvw], so the axis comes from the normals and
                // the zone's indices stay 0 0 0. These pairs are not compared with the zones seen,
                // so each adds a zone of its own.
                axis = Cross(FaceNormal(model, i), FaceNormal(model, j));
            }
            StereoZone zone;
            zone.axis = uvw;
            zone.axisPole = UpperEnd(frame, axis, request.projection);
            // The circle at right angles to the axis passes through the poles of the zone's faces,
            // both of the pair's among them.
            zone.circle = GreatCircle(frame, axis, request.projection);
            stereogram.zones.push_back(std::move(zone));
        }
}

void AddSymmetry(const std::vector<CartesianOperation>& operations, const StereoFrame& frame,
                 const StereogramRequest& request, Stereogram& stereogram)
{
    const SymmetryElements elements = SymmetryElementsOf(operations);
    stereogram.centre = elements.centre;
    for (const Vec3& normal : elements.mirrorNormals)
        if (StereoCurve mirror = GreatCircle(frame, normal, request.projection); !mirror.empty())
            stereogram.mirrors.push_back(std::move(mirror));
    for (const SymmetryAxis& axis : elements.axes) {
        StereoAxis mark;
        mark.order = axis.order;
        mark.rotoinversion = axis.rotoinversion;
        // An axis lying on the primitive is marked at both ends, and the angle is computed for
        // each, so that the two marks can be turned to their own radius.
        for (const SpherePoint& end : FacingEnds(frame, axis.direction, request.projection)) {
            mark.at = end;
            mark.radialAngle = std::atan2(end.y, end.x);
            stereogram.axes.push_back(mark);
        }
    }
}

void AddNet(const StereoFrame& frame, const StereogramRequest& request, Stereogram& stereogram)
{
    // The net's axis runs from the bottom of the primitive to its top.
    const Vec3 north = frame.up;
    // A step of 30 gives -60, -30, 0, 30 and 60; the lines at 90 either way are the primitive
    // itself. The 1e-9 stops accumulated rounding from adding a line just short of 90. The step
    // must be above 0 or the loop would not end.
    for (double longitude = -90 + request.netStep; longitude < 90 - 1e-9; longitude += request.netStep) {
        // The great circle through the poles at this longitude from the centre.
        const double l = longitude * Pi / 180;
        // At longitude 0 the normal is the frame's right, so the circle is the upright line
        // through the centre. As the longitude nears 90 the normal turns to the line of sight and
        // the circle approaches the primitive.
        const Vec3 normal = Add(Scaled(frame.right, std::cos(l)), Scaled(frame.toward, -std::sin(l)));
        for (const StereoCurve& run : SampledCircle(frame, {0, 0, 0}, north, Normalized(Cross(normal, north)),
                                                    request.projection))
            stereogram.net.push_back(run);
    }
    // Parallels are small circles: at latitude 30 the centre lies 0.5 along the axis and the
    // radius is 0.866, so each point stays on the unit sphere.
    for (double latitude = -90 + request.netStep; latitude < 90 - 1e-9; latitude += request.netStep) {
        const double p = latitude * Pi / 180;
        for (const StereoCurve& run : SampledCircle(frame, Scaled(north, std::sin(p)),
                                                    Scaled(frame.right, std::cos(p)),
                                                    Scaled(frame.toward, std::cos(p)), request.projection))
            stereogram.net.push_back(run);
    }
}

// The poles of the individuals after the first, labelled where no earlier
// individual has a pole (and, with forms, once per form of each individual).
void AddTwinPoles(const CrystalModel& model, const StereoFrame& frame, const StereogramRequest& request,
                  const std::vector<int>& formOf, Stereogram& stereogram)
{
    // For unit vectors a larger dot product is a smaller angle, so comparing with this cosine
    // tests the angle without an arc cosine for each pair.
    const double least = std::cos(CoincidentPoles * Pi / 180);
    std::vector<Vec3> earlier;   // the unit normals of the poles of the individuals before
    // Absent faces of the first individual count here as well, since LayOutStereogram gives them
    // poles too. From the later individuals only present faces are taken.
    for (int i = 1; i <= model.faceCount; ++i)
        earlier.push_back(FaceNormal(model, i));
    const std::vector<Mat33>& turns = request.twin->turns;
    // Starts at 1 because the poles of individual 0 are already in the stereogram.
    for (std::size_t k = 1; k < turns.size(); ++k) {
        // Collected apart and added to the earlier ones only after the individual is finished, so
        // that its poles are compared with other individuals and not with each other.
        std::vector<Vec3> these;
        std::vector<bool> formLabelled(formOf.size(), false);
        for (int i = 1; i <= model.faceCount; ++i) {
            if (!model.faceVisible[i])
                continue;
            const Vec3 turned = Apply(turns[k], FaceNormal(model, i));
            these.push_back(turned);
            StereoPole pole;
            pole.face = i;
            pole.individual = static_cast<int>(k);
            pole.at = ProjectPole(frame, turned, request.projection);
            const bool shared = std::any_of(earlier.begin(), earlier.end(),
                                            [&](const Vec3& n) { return Dot(n, turned) >= least; });
            pole.labelled = !shared;
            if (request.forms && !shared) {
                // The form's label goes to its first pole that coincides with no earlier one; a
                // shared pole does not use it up.
                const std::size_t form = static_cast<std::size_t>(formOf[static_cast<std::size_t>(i)]);
                pole.labelled = !formLabelled[form];
                formLabelled[form] = true;
            }
            stereogram.poles.push_back(pole);
        }
        earlier.insert(earlier.end(), these.begin(), these.end());
    }
    // Each plane or axis of the law once.
    std::vector<StereoTwinElement> seen;
    for (const StereoTwinElement& element : request.twin->elements) {
        const Vec3 direction = Normalized(element.direction);
        // The absolute dot product treats a direction and its opposite as one element. Kind and
        // angle must match exactly.
        const bool again = std::any_of(seen.begin(), seen.end(), [&](const StereoTwinElement& other) {
            return other.plane == element.plane && other.angle == element.angle &&
                   std::abs(std::abs(Dot(Normalized(other.direction), direction)) - 1) < 1e-9;
        });
        if (again)
            continue;
        seen.push_back(element);
        StereoTwinMark mark;
        mark.element = element;
        // A plane is shown by its great circle, an axis by the points where it leaves the sphere,
        // so just one of trace and ends is filled.
        if (element.plane)
            mark.trace = GreatCircle(frame, direction, request.projection);
        else
            mark.ends = FacingEnds(frame, direction, request.projection);
        stereogram.twinElements.push_back(std::move(mark));
    }
}

} // namespace

// The normal may have any length other than 0. The facing half of a great circle is one run once
// SampledCircle has joined it across its starting point, so the front run is the whole curve.
StereoCurve GreatCircle(const StereoFrame& frame, const Vec3& normal, PoleProjection projection)
{
    const std::array<Vec3, 2> plane = PlaneOf(normal);
    const std::vector<StereoCurve> runs = SampledCircle(frame, {0, 0, 0}, plane[0], plane[1], projection);
    return runs.empty() ? StereoCurve{} : runs.front();
}

Stereogram LayOutStereogram(const CrystalModel& model, const StereoFrame& frame, const StereogramRequest& request)
{
    Stereogram stereogram;
    // One entry more than there are faces, so that the 1-based face number is the index; entry 0
    // is unused.
    std::vector<int> labelOfFace(static_cast<std::size_t>(model.faceCount) + 1, 0);
    FaceForms forms = FormsByDistanceAndColour(model);
    if (request.rotations != nullptr) {
        // Faces of one orbit at one distance are one form.
        for (int i = 1; i <= model.faceCount; ++i) {
            // Each face starts as a form of its own, and one with fractional indices stays so.
            labelOfFace[static_cast<std::size_t>(i)] = i;
            const MillerFace& face = model.faceList[i];
            if (!WholeIndices(face))
                continue;
            const MillerIndex h = {static_cast<int>(face.h), static_cast<int>(face.k), static_cast<int>(face.l)};
            // Earlier faces have their final labels, so copying one hands down the label of the
            // form's first member. The search ends once the label has changed: if face 3 matches
            // face 2, which has label 1, it gets 1 as well.
            for (int j = 1; j < i && labelOfFace[static_cast<std::size_t>(i)] == i; ++j) {
                // Distances are compared exactly, so equivalent faces at even slightly different
                // distances are separate forms.
                if (model.faceList[j].distance != face.distance || !WholeIndices(model.faceList[j]))
                    continue;
                const MillerIndex other = {static_cast<int>(model.faceList[j].h),
                                           static_cast<int>(model.faceList[j].k),
                                           static_cast<int>(model.faceList[j].l)};
                for (const IntMatrix3& rotation : *request.rotations)
                    if (TransformIndices(rotation, h) == other) {
                        labelOfFace[static_cast<std::size_t>(i)] = labelOfFace[static_cast<std::size_t>(j)];
                        break;
                    }
            }
        }
        forms = FormsFromLabels(labelOfFace);
    }
    // Sized only now, because the rotations may have replaced the forms and with them their count.
    std::vector<bool> formLabelled(static_cast<std::size_t>(forms.count), false);
    for (int i = 1; i <= model.faceCount; ++i) {
        StereoPole pole;
        pole.face = i;
        pole.at = ProjectPole(frame, FaceNormal(model, i), request.projection);
        pole.present = model.faceVisible[i];
        if (request.forms) {
            const int form = forms.formOf[static_cast<std::size_t>(i)];
            // The label goes to the form's lowest-numbered face, whether that face is present or
            // not.
            pole.labelled = !formLabelled[static_cast<std::size_t>(form)];
            formLabelled[static_cast<std::size_t>(form)] = true;
        }
        stereogram.poles.push_back(pole);
    }
    if (request.twin != nullptr)
        AddTwinPoles(model, frame, request, forms.formOf, stereogram);
    if (request.zones)
        AddZones(model, frame, request, stereogram);
    if (request.rotations != nullptr) {
        // The rotations act on indices, so they are made Cartesian before their axes and mirrors
        // are sought. For a twin they are first put through SharedOperations together with the
        // turns of its individuals.
        const std::vector<Mat33> operations = ClassOperations(model, *request.rotations);
        AddSymmetry(request.twin != nullptr ? SharedOperations(operations, request.twin->turns) : operations, frame,
                    request, stereogram);
    }
    if (request.netStep > 0)
        AddNet(frame, request, stereogram);
    return stereogram;
}

std::vector<Mat33> ClassOperations(const CrystalModel& model, const std::vector<IntMatrix3>& rotations)
{
    const Mat33 edges = EdgeColumns(model);
    const Mat33 toFractional = Inverse(edges);
    std::vector<Mat33> operations;
    for (const IntMatrix3& rotation : rotations) {
        Mat33 fractional{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                fractional[i][j] = rotation[i][j];
        // Read from right to left: Cartesian to fractional, the rotation, then back to Cartesian.
        // Swapping the outer factors would give a different matrix in any cell whose edges are not
        // equal and at right angles.
        operations.push_back(MatrixProduct(MatrixProduct(edges, fractional), toFractional));
    }
    return operations;
}

std::optional<StereoFrame> TurnedFrame(const CrystalModel& built, const CrystalModel& turned)
{
    // Three faces whose normals span space best, before (from the indices)
    // and after (the turned planes): turned = R built.
    int best[3] = {0, 0, 0};
    double largest = 0;
    // The triple loop grows with the cube of the count; 60 faces already make 34220 triples. Faces
    // beyond the 60th are not considered.
    const int n = std::min<int>(built.faceCount, 60);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = j + 1; k <= n; ++k) {
                // The volume spanned by three unit normals is 1 when they are at right angles and
                // 0 when they lie in one plane. The largest one makes the inverse below least
                // sensitive to rounding.
                const double volume = std::abs(Dot(FaceNormal(built, i), Cross(FaceNormal(built, j), FaceNormal(built, k))));
                if (volume > largest) {
                    largest = volume;
                    best[0] = i, best[1] = j, best[2] = k;
                }
            }
    // Fewer than three faces leave the volume at 0. Giving up here also keeps Inverse from
    // dividing by almost nothing.
    if (largest < 1e-3)
        return std::nullopt;
    Mat33 before{}, after{};
    for (int c = 0; c < 3; ++c) {
        // The same face fills the same column in both matrices, so turned = R built holds column
        // by column, and R is after times the inverse of before.
        const Vec3 b = FaceNormal(built, best[c]);
        const FacePlane& plane = turned.planeList[best[c]];
        const Vec3 a = Normalized({plane.nx, plane.ny, plane.nz});
        for (int r = 0; r < 3; ++r) {
            before[r][c] = b[static_cast<std::size_t>(r)];
            after[r][c] = a[static_cast<std::size_t>(r)];
        }
    }
    const Mat33 rotation = MatrixProduct(after, Inverse(before));
    // The screen's axes in the turned frame, taken back: R^T e.
    const auto back = [&](const Vec3& e) {
        // Indexing as [j][i] applies the transpose, which for a rotation is the inverse.
        // Normalizing takes out the small stretch that rounding leaves in R.
        Vec3 v{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                v[static_cast<std::size_t>(i)] += rotation[j][i] * e[static_cast<std::size_t>(j)];
        return Normalized(v);
    };
    const StereoFrame screen = ScreenStereoFrame();
    // Projecting an unturned normal n on R^T e equals projecting the turned normal R n on the
    // screen axis e, so FaceNormal can be used unchanged with this frame.
    return StereoFrame{back(screen.right), back(screen.up), back(screen.toward)};
}

} // namespace quanvex
