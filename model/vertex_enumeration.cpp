/*
 * Turns the corners found by the corner search into 32-bit points, numbers them and loads them
 * into the model's vertex table, passing them through a scratch text file when one is wanted.
 * PointsOfCorners gives each corner a point, sorts the corners by their plane triples and hands
 * them to CandidateWriter; MergeVertices then refuses or stores the result. MergeVertices has to
 * run after an enumeration, because it takes over the points, scale and scratch flags, and the
 * order of the candidates becomes the vertex numbering. Points read back from the file are
 * compared with those in memory, which stand when the two differ.
 */
#include "model/vertex_enumeration.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/corner_search.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

using Real = long double;

// Has to leave enough digits for a 32-bit float to survive being written and read, since
// ReadScratchPoints accepts only exactly equal coordinates.
constexpr int ScratchRealWidth = 23;

// Eight units of the last place of a 32-bit float, relative: the rounding of a
// corner's 32-bit point and of the sums that test it.
constexpr double FloatRoundings = 0x1p-21;
// A corner's 32-bit point lies this close to the corner, relative to the
// crystal's size, in every coordinate. A triple of nearly parallel planes
// rounds farther; the corner's own point, rounded, stands for it then.
constexpr Real SamePointRounding = 0x1p-16L;

// Solves the three plane equations by multiplying the inverse of the normals' matrix with the
// distances, which must come in the order of that matrix's rows. Each coordinate is summed in Real
// and rounded to 32 bits once, at the end.
Vertex FromTriple(const Matrix3& inverse, Real di, Real dj, Real dk)
{
    Vertex p;
    float* const coordinates[3] = {&p.x, &p.y, &p.z};
    for (int r = 0; r < 3; ++r)
        *coordinates[r] = static_cast<float>(inverse[r][0] * di + inverse[r][1] * dj + inverse[r][2] * dk);
    return p;
}

// The comparison is exact, so any change of value on the way through the file counts as a
// difference. A NaN coordinate equals nothing, itself included, and makes the read-back fail.
bool SamePoint(const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void WritePoint(TextStream& out, const Vertex& p)
{
    WriteReal(out, p.x, ScratchRealWidth);
    WriteChar(out, ' ');
    WriteReal(out, p.y, ScratchRealWidth);
    WriteChar(out, ' ');
    WriteReal(out, p.z, ScratchRealWidth);
}

// Reads x, y, z per line until the end of the file; nothing when the file
// cannot be read or holds something else than the expected points.
std::optional<std::vector<Vertex>> ReadScratchPoints(std::span<const Vertex> expected)
{
    TextStream in = TextStream::OpenRead(VertexScratchFile);
    std::vector<Vertex> points;
    // Reading may go one point past the expected count: a file with too many lines then fails the
    // size test below without being read to its end.
    while (in.error() == 0 && !AtEndOfFile(in) && points.size() <= expected.size()) {
        Vertex p;
        p.x = ReadReal(in);
        p.y = ReadReal(in);
        p.z = ReadReal(in);
        // Whatever follows the coordinates, the plane numbers or " 1 1", is not parsed here, so
        // both forms of the file can be read by this one function.
        ReadLineEnd(in);
        points.push_back(p);
    }
    if (in.error() != 0 || points.size() != expected.size())
        return std::nullopt;
    for (std::size_t a = 0; a < points.size(); ++a)
        if (!SamePoint(points[a], expected[a]))
            return std::nullopt;
    return points;
}

bool WriteMergedScratch(std::span<const Vertex> points)
{
    TextStream out = TextStream::OpenRewrite(VertexScratchFile);
    for (const Vertex& p : points) {
        WritePoint(out, p);
        WriteText(out, " 1 1");
        WriteLineEnd(out);
    }
    // The result of Close decides whether the file counts as written; the single writes above are
    // not checked.
    return out.Close();
}

std::string ShortNumber(double value)
{
    // Two significant digits need far fewer than 32 characters: 500 becomes "5e+02" and 0.05 stays
    // "0.05".
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", value);
    return text;
}

// Why a crystal is refused whose 32-bit coordinates cannot resolve it.
std::string TooSmallForItsPlace(const CornerScale& scale)
{
    const double away = std::sqrt(scale.centre[0] * scale.centre[0] + scale.centre[1] * scale.centre[1] +
                                  scale.centre[2] * scale.centre[2]);
    return "the crystal is too small for its distance from the origin: it is " + ShortNumber(2 * scale.size) +
           " across and " + ShortNumber(away) + " away, where 32-bit coordinates round by " +
           ShortNumber(scale.rounding) + "; move its faces nearer the origin";
}

} // namespace

std::optional<Matrix3> InvertUnlessSingular(const Matrix3& a)
{
    // The products are formed in Real, but the determinant is rounded to 32 bits before it is
    // tested and divided by. This can decide a borderline case: a determinant of 0.00001 rounds to
    // a float slightly below the threshold and counts as singular.
    const float determinant = static_cast<float>(a[0][0] * (Real{a[1][1]} * a[2][2] - Real{a[1][2]} * a[2][1]) +
                                                 a[0][1] * (Real{a[1][2]} * a[2][0] - Real{a[1][0]} * a[2][2]) +
                                                 a[0][2] * (Real{a[1][0]} * a[2][1] - Real{a[1][1]} * a[2][0]));
    // Written as a negated >= so that a NaN determinant is refused as well; a plain < would let it
    // through.
    if (!(std::fabs(Real{determinant}) >= SingularityThreshold))
        return std::nullopt;
    Matrix3 inverse{};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            // Taking the next two rows and columns cyclically gives each cofactor its sign without
            // a separate factor. For r = 0, s = 1 the product is a[1][2] * a[2][0] - a[1][0] *
            // a[2][2], already the negated minor. Storing it at [s][r] does the transposition the
            // inverse needs.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
            const int s1 = (s + 1) % 3, s2 = (s + 2) % 3;
            const Real cofactor = Real{a[r1][s1]} * a[r2][s2] - Real{a[r1][s2]} * a[r2][s1];
            inverse[s][r] = static_cast<float>(cofactor / determinant);
        }
    return inverse;
}

bool InsideAllPlanes(const CrystalModel& model, const Vertex& p, long double size)
{
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& plane = model.planeList[f];
        float sum = 0.0f;
        // The sum is rounded to 32 bits after each term, so the order x, y, z is part of the
        // result; summing in one expression could change which points are accepted near a limit.
        sum = static_cast<float>(sum + Real{p.x} * plane.nx);
        sum = static_cast<float>(sum + Real{p.y} * plane.ny);
        sum = static_cast<float>(sum + Real{p.z} * plane.nz);
        // The rounding overtakes InsideTolerance once size plus distance exceeds about 210. With
        // both at 100 it is about 0.000095 and 0.0001 applies; with both at 1000 it is about
        // 0.00095 and applies itself. When size is left at 0, only the plane's distance counts.
        const double rounding = FloatRoundings * (double(size) + std::fabs(double(plane.distance)));
        const float limit = static_cast<float>(plane.distance + (rounding > double(InsideTolerance)
                                                                     ? Real{rounding}
                                                                     : InsideTolerance));
        if (sum > limit)
            return false;
    }
    return true;
}

namespace {

// The point of three planes, or nothing when their normals are singular.
std::optional<Vertex> PointOfTriple(const CrystalModel& model, int i, int j, int k)
{
    const FacePlane& pi = model.planeList[i];
    const FacePlane& pj = model.planeList[j];
    const FacePlane& pk = model.planeList[k];
    const Matrix3 normals{{{pi.nx, pi.ny, pi.nz}, {pj.nx, pj.ny, pj.nz}, {pk.nx, pk.ny, pk.nz}}};
    const std::optional<Matrix3> inverse = InvertUnlessSingular(normals);
    if (!inverse)
        return std::nullopt;
    return FromTriple(*inverse, pi.distance, pj.distance, pk.distance);
}

// Collects the accepted candidates and writes their lines to CS_VTX.dat
// when the scratch file is wanted.
class CandidateWriter {
public:
    explicit CandidateWriter(bool scratch)
    {
        // The wish for a file is recorded apart from its success, so that MergeVertices can tell a
        // failed file, which earns a warning, from one nobody asked for.
        candidates_.scratchWanted = scratch;
        if (scratch)
            out_.emplace(TextStream::OpenRewrite(VertexScratchFile));
    }

    void Accept(CornerCandidate candidate)
    {
        // The line is written before the candidate is moved into the list, and both get the same
        // order, which the later comparison by position depends on.
        if (out_) {
            WritePoint(*out_, candidate.point);
            for (int plane : {candidate.i, candidate.j, candidate.k}) {
                WriteChar(*out_, ' ');
                WriteInteger(*out_, plane, 0);
            }
            WriteLineEnd(*out_);
        }
        candidates_.corners.push_back(std::move(candidate));
    }

    CornerCandidates Finish()
    {
        // Call this once, after the last Accept: it closes the file, which MergeVertices will open
        // for reading, and moves the list out of the writer.
        candidates_.scratchWritten = out_ && out_->Close();
        return std::move(candidates_);
    }

private:
    std::optional<TextStream> out_;   // CS_VTX.dat, when it is wanted
    CornerCandidates candidates_;
};

// The first triple of the corner's planes, in lexicographic order, whose
// 32-bit point is not singular, lies inside all planes and lies on the corner
// up to rounding; nothing when there is none.
std::optional<CornerCandidate> FirstTripleOf(const CrystalModel& model, const CrystalCorner& corner, Real size,
                                            const CornerScale& scale)
{
    const std::vector<std::int16_t>& on = corner.planes;
    // The larger allowance wins: a scale.size of 65.536 gives 0.001, unless four times the
    // coordinate rounding at the crystal's place is more.
    const Real near = std::max(SamePointRounding * Real{scale.size}, Real{4 * scale.rounding});
    auto close = [near](Real a, float b) { return std::fabs(a - Real{b}) <= near; };
    // Writing a + 2 < on.size() instead of subtracting keeps the unsigned arithmetic from wrapping
    // when there are fewer than three planes. Ascending planes {2, 5, 7, 9} are tried as 2-5-7,
    // 2-5-9, 2-7-9, 5-7-9.
    for (std::size_t a = 0; a + 2 < on.size(); ++a)
        for (std::size_t b = a + 1; b + 1 < on.size(); ++b)
            for (std::size_t c = b + 1; c < on.size(); ++c) {
                const std::optional<Vertex> p = PointOfTriple(model, on[a], on[b], on[c]);
                // Closeness is tested first, being cheaper than InsideAllPlanes, which goes
                // through the faces of the model. The candidate returned still lacks its planes
                // and exact point; PointsOfCorners fills them in.
                if (p && close(corner.x, p->x) && close(corner.y, p->y) && close(corner.z, p->z) &&
                    InsideAllPlanes(model, *p, size))
                    return CornerCandidate{*p, on[a], on[b], on[c], {}};
            }
    return std::nullopt;
}

// The first triple of the corner's planes, in lexicographic order, that fixes
// a point at all: where a corner without a 32-bit point of its own stands.
std::array<int, 3> FirstRegularTripleOf(const CrystalModel& model, const CrystalCorner& corner)
{
    const std::vector<std::int16_t>& on = corner.planes;
    for (std::size_t a = 0; a + 2 < on.size(); ++a)
        for (std::size_t b = a + 1; b + 1 < on.size(); ++b)
            for (std::size_t c = b + 1; c < on.size(); ++c) {
                const FacePlane& p = model.planeList[on[a]];
                const FacePlane& q = model.planeList[on[b]];
                const FacePlane& r = model.planeList[on[c]];
                // Computed and compared in Real against the corner search's own limit, not with
                // the 32-bit test of InvertUnlessSingular, so a triple refused there can still be
                // chosen here.
                const Real determinant = Real{p.nx} * (Real{q.ny} * r.nz - Real{q.nz} * r.ny) +
                                         Real{p.ny} * (Real{q.nz} * r.nx - Real{q.nx} * r.nz) +
                                         Real{p.nz} * (Real{q.nx} * r.ny - Real{q.ny} * r.nx);
                if (std::fabs(determinant) >= SingularDeterminant)
                    return {on[a], on[b], on[c]};
            }
    // Needs a corner with at least three planes. The triple only labels and orders the corner; its
    // point does not depend on it.
    return {on[0], on[1], on[2]};
}

// Each corner with its 32-bit point, in the order of the triples that give them.
CornerCandidates PointsOfCorners(const CrystalModel& model, CrystalCorners found, bool scratch)
{
    std::vector<CornerCandidate> points(found.corners.size());
    std::vector<std::array<int, 3>> order(found.corners.size());
    for (std::size_t c = 0; c < found.corners.size(); ++c) {
        CrystalCorner& corner = found.corners[c];
        CornerCandidate& point = points[c];
        if (std::optional<CornerCandidate> first = FirstTripleOf(model, corner, found.size, found.scale)) {
            point = std::move(*first);
        } else {
            point.point = {static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z)};
            const std::array<int, 3> fixing = FirstRegularTripleOf(model, corner);
            point.i = fixing[0];
            point.j = fixing[1];
            point.k = fixing[2];
        }
        order[c] = {point.i, point.j, point.k};
        // The planes are moved only now, because both triple searches above read them, and because
        // assigning the found candidate to point would have overwritten them.
        point.planes = std::move(corner.planes);
        point.exact = {corner.x, corner.y, corner.z};
    }
    std::vector<std::size_t> sorted(points.size());
    for (std::size_t c = 0; c < sorted.size(); ++c)
        sorted[c] = c;
    // Indices are sorted instead of candidates, by comparing triples lexicographically: {1, 2, 9}
    // comes before {1, 3, 4}. Corners with the same triple keep the order of the search, which
    // keeps the numbering repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), [&order](std::size_t a, std::size_t b) { return order[a] < order[b]; });
    CandidateWriter writer(scratch);
    for (std::size_t c : sorted)
        writer.Accept(std::move(points[c]));
    CornerCandidates candidates = writer.Finish();
    // The writer knows neither value; without the scale MergeVertices could not judge whether the
    // crystal is resolved.
    candidates.size = found.size;
    candidates.scale = found.scale;
    return candidates;
}

} // namespace

CornerCandidates EnumerateVerticesOfAllTriples(const CrystalModel& model)
{
    return PointsOfCorners(model, FindCornersOfAllTriples(model), true);
}

CornerCandidates EnumerateVertices(const CrystalModel& model, bool scratch)
{
    return PointsOfCorners(model, FindCorners(model), scratch);
}

LoadResult MergeVertices(CrystalModel& model, const CornerCandidates& candidates)
{
    LoadResult result;
    std::vector<Vertex> points;
    points.reserve(candidates.corners.size());
    for (const CornerCandidate& c : candidates.corners)
        points.push_back(c.point);

    // From here on scratchUsed means that every file step so far has succeeded. After a failure
    // the points in memory are kept and the remaining file steps are skipped.
    bool scratchUsed = candidates.scratchWritten;
    if (scratchUsed) {
        if (std::optional<std::vector<Vertex>> read = ReadScratchPoints(points))
            points = std::move(*read);
        else
            scratchUsed = false;
    }

    std::vector<Vertex> merged = std::move(points);
    // Both refusals come before the table is touched and set the vertex count to 0, so no corners
    // of an earlier crystal stay in use. A crystal that fails both tests is reported as too small.
    if (!candidates.scale.Resolved()) {
        model.vertexCount = 0;
        result.error = LoadError{"", 0, TooSmallForItsPlace(candidates.scale)};
        return result;
    }
    if (merged.size() > static_cast<std::size_t>(MaxVertices)) {
        model.vertexCount = 0;
        result.error = LoadError{"", 0,
                                 "the crystal is too large: it has " + std::to_string(merged.size()) +
                                     " corners, and at most " + std::to_string(MaxVertices) + " are allowed"};
        return result;
    }

    if (scratchUsed && WriteMergedScratch(merged)) {
        if (std::optional<std::vector<Vertex>> read = ReadScratchPoints(merged))
            merged = std::move(*read);
        else
            scratchUsed = false;
    } else {
        scratchUsed = false;
    }
    if (!scratchUsed && candidates.scratchWanted)
        result.warnings.push_back("the scratch file " + std::string(VertexScratchFile) +
                                  " could not be written or read back; the corners were computed in memory");

    // No points are joined or reordered: candidate a becomes vertex a + 1, and entry 0 of the
    // table is not written.
    for (std::size_t a = 0; a < merged.size(); ++a)
        model.vertexTable[a + 1] = merged[a];
    // The narrowing holds because the count was checked against MaxVertices above, which must
    // therefore stay within 16 signed bits.
    model.vertexCount = static_cast<std::int16_t>(merged.size());
    return result;
}

} // namespace quanvex
