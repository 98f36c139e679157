// The corners of the crystal: every triple of face planes is intersected, the
// points inside all planes are kept, and near-duplicates are merged.
//
//   CornerCandidates candidates = EnumerateVertices(model);   // writes CS_VTX.dat
//   LoadResult merged = MergeVertices(model, candidates);      // vertexTable, vertexCount
//   if (!merged.ok()) ...   // more corners than the vertex table holds
//
// Both steps go through the scratch file CS_VTX.dat in the working directory
// and leave it holding the merged corners. The file is a by-product: where it
// cannot be written or read back the same corners are taken from memory and a
// warning says so.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

inline constexpr std::string_view VertexScratchFile = "CS_VTX.dat";

inline constexpr long double SingularityThreshold = 0.00001L; // |determinant| of three unit normals
inline constexpr long double InsideTolerance = 0.0001L;       // length unit
inline constexpr long double MergeTolerance = 0.03L;          // length unit, per coordinate

// One accepted intersection point and the (1-based) planes that produced it.
struct CornerCandidate {
    Vertex point;
    int i = 0, j = 0, k = 0;
};

// Every accepted candidate in order of acceptance. There may be more of them
// than the vertex table holds; the merge brings them down.
struct CornerCandidates {
    std::vector<CornerCandidate> corners;
    bool scratchWritten = false;
};

// The inverse of a matrix whose rows are three normals, or nothing when the
// determinant is below SingularityThreshold (two planes parallel, or all three
// through one line). Each entry is the cofactor divided by the determinant.
std::optional<Matrix3> InvertUnlessSingular(const Matrix3& a);

// True when n.p exceeds no face's distance by more than InsideTolerance.
bool InsideAllPlanes(const CrystalModel& model, const Vertex& p);

// Intersects every triple of planes (i < j < k, in lexicographic order) and
// keeps each point that lies inside all planes and is not exactly a point kept
// before. Writes CS_VTX.dat: x, y, z in the scientific form of width 23 and the
// three plane numbers.
// Only the triples whose point can pass the inside test are tried (see
// model/triple_pruning.h), and a point that several triples round to alike is
// tested against the planes once; the result is that of trying every triple.
CornerCandidates EnumerateVertices(const CrystalModel& model);

// The same by trying every triple and testing every point: the reference
// EnumerateVertices is held to.
CornerCandidates EnumerateVerticesOfAllTriples(const CrystalModel& model);

// Near-duplicates (all three coordinate differences below MergeTolerance) are
// reduced to the one found first; the survivors keep their order. A removed
// point is never compared again, and a corner at the origin is a corner.
std::vector<Vertex> MergeNearDuplicates(std::span<const Vertex> points);

// Reads the candidates back from CS_VTX.dat, merges them, rewrites the file
// with the survivors (x, y, z and " 1 1") and loads the vertex table from it.
// More than MaxVertices survivors refuse the crystal as too large.
LoadResult MergeVertices(CrystalModel& model, const CornerCandidates& candidates);

} // namespace quanvex
