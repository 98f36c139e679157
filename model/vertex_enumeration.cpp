#include "model/vertex_enumeration.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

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

// A point by the bits of its coordinates; -0 and +0 are the same coordinate.
std::array<std::uint32_t, 3> PointKey(const Vertex& p)
{
    auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); };
    return {bits(p.x), bits(p.y), bits(p.z)};
}

struct PointKeyHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& k) const
    {
        // The points of one corner differ in their last bits only: every bit
        // has to reach the whole hash (splitmix64's finaliser).
        std::uint64_t h = (std::uint64_t{k[0]} << 32 | k[1]) ^ (std::uint64_t{k[2]} * 0x9E3779B97F4A7C15u);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBu;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Points tried so far and whether they passed the inside test, found again by
// their exact coordinates. Many triples can meet at one corner and round to
// the same few points; each point is tested against the planes once, and a
// search through all points would grow with the square of their count. -0 and
// +0 are the same coordinate (they pass the inside test alike). Open
// addressing keeps a look-up to one place in memory: at a corner of many
// planes there are a hundred thousand of them.
class TriedPoints {
public:
    enum class Verdict : std::uint8_t { New, Accepted, Rejected };

    Verdict Find(const Vertex& p) const { return slots_[SlotOf(PointKey(p))].verdict; }

    // p must be new.
    void Add(const Vertex& p, bool inside)
    {
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        const std::array<std::uint32_t, 3> key = PointKey(p);
        Slot& slot = slots_[SlotOf(key)];
        slot = {key, inside ? Verdict::Accepted : Verdict::Rejected};
        ++count_;
    }

private:
    struct Slot {
        std::array<std::uint32_t, 3> key{};
        Verdict verdict = Verdict::New;
    };

    // The slot holding key, or the empty one where it would go.
    std::size_t SlotOf(const std::array<std::uint32_t, 3>& key) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = PointKeyHash{}(key) & mask;
        while (slots_[index].verdict != Verdict::New && slots_[index].key != key)
            index = (index + 1) & mask;
        return index;
    }

    void Grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.verdict != Verdict::New)
                slots_[SlotOf(slot.key)] = slot;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(256);   // a power of two, at most half full
    std::size_t count_ = 0;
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
    TextStream out = TextStream::OpenRewrite(VertexScratchFile);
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

// Collects the accepted candidates and writes their lines to CS_VTX.dat.
class CandidateWriter {
public:
    CandidateWriter() : out_(TextStream::OpenRewrite(VertexScratchFile)) {}

    void Accept(const Vertex& p, int i, int j, int k)
    {
        candidates_.corners.push_back({p, i, j, k});
        WritePoint(out_, p);
        for (int plane : {i, j, k}) {
            WriteChar(out_, ' ');
            WriteInteger(out_, plane, 0);
        }
        WriteLineEnd(out_);
    }

    CornerCandidates Finish()
    {
        candidates_.scratchWritten = out_.Close();
        return std::move(candidates_);
    }

private:
    TextStream out_;
    CornerCandidates candidates_;
};

// The triples given, in their order, each point tested once.
template <typename ForEachTriple>
CornerCandidates EnumerateRemembering(const CrystalModel& model, ForEachTriple forEachTriple)
{
    CandidateWriter writer;
    TriedPoints tried;
    forEachTriple([&](int i, int j, int k) {
        const std::optional<Vertex> p = PointOfTriple(model, i, j, k);
        // A point tried before is either outside or exactly a corner found before.
        if (!p || tried.Find(*p) != TriedPoints::Verdict::New)
            return;
        const bool inside = InsideAllPlanes(model, *p);
        tried.Add(*p, inside);
        if (inside)
            writer.Accept(*p, i, j, k);
    });
    return writer.Finish();
}

} // namespace

CornerCandidates EnumerateVerticesOfAllTriples(const CrystalModel& model)
{
    // Kept as plain as the rule it follows: every triple, every inside test.
    CandidateWriter writer;
    std::unordered_set<std::array<std::uint32_t, 3>, PointKeyHash> accepted;
    const int n = model.faceCount;
    for (int i = 1; i <= n - 2; ++i)
        for (int j = i + 1; j <= n - 1; ++j)
            for (int k = j + 1; k <= n; ++k) {
                const std::optional<Vertex> p = PointOfTriple(model, i, j, k);
                if (p && InsideAllPlanes(model, *p) && accepted.insert(PointKey(*p)).second)
                    writer.Accept(*p, i, j, k);
            }
    return writer.Finish();
}

CornerCandidates EnumerateVertices(const CrystalModel& model)
{
    const std::optional<std::vector<PlaneTriple>> pruned = TriplesThatMayMeetInside(model);
    if (pruned)
        return EnumerateRemembering(model, [&](auto&& tryTriple) {
            for (const PlaneTriple& t : *pruned)
                tryTriple(t.i, t.j, t.k);
        });
    const int n = model.faceCount;
    return EnumerateRemembering(model, [&](auto&& tryTriple) {
        for (int i = 1; i <= n - 2; ++i)
            for (int j = i + 1; j <= n - 1; ++j)
                for (int k = j + 1; k <= n; ++k)
                    tryTriple(i, j, k);
    });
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
