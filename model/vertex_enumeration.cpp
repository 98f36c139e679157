#include "model/vertex_enumeration.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "model/text_stream.h"
#include "model/triple_pruning.h"

namespace quanvex {
namespace {

using Real = long double;

constexpr int ScratchRealWidth = 23;

Vertex FromTriple(const Matrix3& inverse, Real di, Real dj, Real dk)
{
    Vertex p;
    float* const coordinates[3] = {&p.x, &p.y, &p.z};
    for (int r = 0; r < 3; ++r)
        *coordinates[r] = static_cast<float>(inverse[r][0] * di + inverse[r][1] * dj + inverse[r][2] * dk);
    return p;
}

bool SamePoint(const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Points accepted so far, found again by their exact coordinates. Many
// triples can meet at one corner, so a search through all of them would grow
// with the square of the count. -0 and +0 are the same coordinate.
class ExactPointSet {
public:
    bool Insert(const Vertex& p) { return points_.insert(Key(p)).second; }

private:
    struct KeyHash {
        std::size_t operator()(const std::array<std::uint32_t, 3>& k) const
        {
            return (std::size_t{k[0]} * 0x9E3779B1u) ^ (std::size_t{k[1]} * 0x85EBCA77u) ^ (std::size_t{k[2]} * 0xC2B2AE3Du);
        }
    };
    static std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); }
    static std::array<std::uint32_t, 3> Key(const Vertex& p) { return {Bits(p.x), Bits(p.y), Bits(p.z)}; }

    std::unordered_set<std::array<std::uint32_t, 3>, KeyHash> points_;
};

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
    while (in.error() == 0 && !AtEndOfFile(in) && points.size() <= expected.size()) {
        Vertex p;
        p.x = ReadReal(in);
        p.y = ReadReal(in);
        p.z = ReadReal(in);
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
    TextStream out = TextStream::OpenWrite(VertexScratchFile);
    for (const Vertex& p : points) {
        WritePoint(out, p);
        WriteText(out, " 1 1");
        WriteLineEnd(out);
    }
    return out.Close();
}

} // namespace

std::optional<Matrix3> InvertUnlessSingular(const Matrix3& a)
{
    const float determinant = static_cast<float>(a[0][0] * (Real{a[1][1]} * a[2][2] - Real{a[1][2]} * a[2][1]) +
                                                 a[0][1] * (Real{a[1][2]} * a[2][0] - Real{a[1][0]} * a[2][2]) +
                                                 a[0][2] * (Real{a[1][0]} * a[2][1] - Real{a[1][1]} * a[2][0]));
    if (!(std::fabs(Real{determinant}) >= SingularityThreshold))
        return std::nullopt;
    Matrix3 inverse{};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
            const int s1 = (s + 1) % 3, s2 = (s + 2) % 3;
            const Real cofactor = Real{a[r1][s1]} * a[r2][s2] - Real{a[r1][s2]} * a[r2][s1];
            inverse[s][r] = static_cast<float>(cofactor / determinant);
        }
    return inverse;
}

bool InsideAllPlanes(const CrystalModel& model, const Vertex& p)
{
    for (int f = 1; f <= model.faceCount; ++f) {
        const FacePlane& plane = model.planeList[f];
        float sum = 0.0f;
        sum = static_cast<float>(sum + Real{p.x} * plane.nx);
        sum = static_cast<float>(sum + Real{p.y} * plane.ny);
        sum = static_cast<float>(sum + Real{p.z} * plane.nz);
        const float limit = static_cast<float>(plane.distance + InsideTolerance);
        if (sum > limit)
            return false;
    }
    return true;
}

namespace {

std::vector<PlaneTriple> AllTriples(int n)
{
    std::vector<PlaneTriple> triples;
    for (int i = 1; i <= n - 2; ++i)
        for (int j = i + 1; j <= n - 1; ++j)
            for (int k = j + 1; k <= n; ++k)
                triples.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j),
                                   static_cast<std::int16_t>(k)});
    return triples;
}

// The triples in the order given; the corners as EnumerateVertices describes.
CornerCandidates EnumerateVerticesOf(const CrystalModel& model, const std::vector<PlaneTriple>& triples)
{
    CornerCandidates candidates;
    ExactPointSet accepted;
    TextStream out = TextStream::OpenWrite(VertexScratchFile);
    for (const PlaneTriple& triple : triples) {
        const int i = triple.i, j = triple.j, k = triple.k;
        const FacePlane& pi = model.planeList[i];
        const FacePlane& pj = model.planeList[j];
        const FacePlane& pk = model.planeList[k];
        const Matrix3 normals{{{pi.nx, pi.ny, pi.nz}, {pj.nx, pj.ny, pj.nz}, {pk.nx, pk.ny, pk.nz}}};
        const std::optional<Matrix3> inverse = InvertUnlessSingular(normals);
        if (!inverse)
            continue;
        const Vertex p = FromTriple(*inverse, pi.distance, pj.distance, pk.distance);
        if (!InsideAllPlanes(model, p))
            continue;
        if (!accepted.Insert(p))
            continue;   // exactly a corner found before
        candidates.corners.push_back({p, i, j, k});
        WritePoint(out, p);
        for (int plane : {i, j, k}) {
            WriteChar(out, ' ');
            WriteInteger(out, plane, 0);
        }
        WriteLineEnd(out);
    }
    candidates.scratchWritten = out.Close();
    return candidates;
}

} // namespace

CornerCandidates EnumerateVerticesOfAllTriples(const CrystalModel& model)
{
    return EnumerateVerticesOf(model, AllTriples(model.faceCount));
}

CornerCandidates EnumerateVertices(const CrystalModel& model)
{
    if (std::optional<std::vector<PlaneTriple>> pruned = TriplesThatMayMeetInside(model))
        return EnumerateVerticesOf(model, *pruned);
    return EnumerateVerticesOfAllTriples(model);
}

std::vector<Vertex> MergeNearDuplicates(std::span<const Vertex> points)
{
    std::vector<bool> removed(points.size(), false);
    auto near = [](float u, float v) { return std::fabs(Real{u} - Real{v}) < MergeTolerance; };
    for (std::size_t a = 0; a + 1 < points.size(); ++a) {
        if (removed[a])
            continue;
        for (std::size_t b = a + 1; b < points.size(); ++b)
            if (!removed[b] && near(points[a].x, points[b].x) && near(points[a].y, points[b].y) &&
                near(points[a].z, points[b].z))
                removed[b] = true;
    }
    std::vector<Vertex> survivors;
    for (std::size_t a = 0; a < points.size(); ++a)
        if (!removed[a])
            survivors.push_back(points[a]);
    return survivors;
}

LoadResult MergeVertices(CrystalModel& model, const CornerCandidates& candidates)
{
    LoadResult result;
    std::vector<Vertex> points;
    points.reserve(candidates.corners.size());
    for (const CornerCandidate& c : candidates.corners)
        points.push_back(c.point);

    bool scratchUsed = candidates.scratchWritten;
    if (scratchUsed) {
        if (std::optional<std::vector<Vertex>> read = ReadScratchPoints(points))
            points = std::move(*read);
        else
            scratchUsed = false;
    }

    std::vector<Vertex> merged = MergeNearDuplicates(points);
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
    if (!scratchUsed)
        result.warnings.push_back("the scratch file " + std::string(VertexScratchFile) +
                                  " could not be written or read back; the corners were computed in memory");

    for (std::size_t a = 0; a < merged.size(); ++a)
        model.vertexTable[a + 1] = merged[a];
    model.vertexCount = static_cast<std::int16_t>(merged.size());
    return result;
}

} // namespace quanvex
