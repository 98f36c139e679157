// The corners of the crystal as 32-bit points: one point for every corner the
// corner search finds (model/corner_search.h), with the faces through it.
//
//   CornerCandidates candidates = EnumerateVertices(model);   // writes CS_VTX.dat
//   LoadResult merged = MergeVertices(model, candidates);      // vertexTable, vertexCount
//   if (!merged.ok()) ...   // more corners than the vertex table holds
//   AssembleFaces(model, candidates);                          // the faces through each corner
//
// Each corner is given the 32-bit point that the first triple of its planes
// (in lexicographic order) gives when it is intersected in 32-bit arithmetic,
// provided that point is not singular, lies inside all planes and lies on the
// corner up to rounding; a corner no such triple gives is its own point
// rounded. Corners are numbered in the order of those triples, so a crystal
// whose corners lie well apart gets the points and numbers it always had.
//
// Both steps go through the scratch file CS_VTX.dat in the working directory
// and leave it holding the corners. The file is a by-product: where it
// cannot be written or read back the same corners are taken from memory and a
// warning says so. Enumerated without it (scratch false), the corners go
// from memory to memory without a warning and no file is written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/corner_search.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

inline constexpr std::string_view VertexScratchFile = "CS_VTX.dat";

inline constexpr long double SingularityThreshold = 0.00001L; // |determinant| of three unit normals
// A corner's 32-bit point lies inside every plane by this much at the least
// (in the length unit), or by the rounding of 32-bit coordinates where that is more.
inline constexpr long double InsideTolerance = 0.0001L;

// One corner: its 32-bit point, the (1-based) planes of the triple that gave
// it (for a corner that is its own point rounded, the first triple that fixes
// it) and every face through it, ascending.
struct CornerCandidate {
    Vertex point;
    int i = 0, j = 0, k = 0;
    std::vector<std::int16_t> planes;
    std::array<long double, 3> exact{};   // the corner in extended precision
};

// Every corner in order. There may be more of them than the vertex table holds.
struct CornerCandidates {
    std::vector<CornerCandidate> corners;
    bool scratchWanted = true;    // false: no file is written, not even the corner lists
    bool scratchWritten = false;
    long double size = 0;   // the crystal's reach (model/corner_search.h)
    CornerScale scale;      // its size and place, which the tolerances follow
};

// The inverse of a matrix whose rows are three normals, or nothing when the
// determinant is below SingularityThreshold (two planes parallel, or all three
// through one line). Each entry is the cofactor divided by the determinant.
std::optional<Matrix3> InvertUnlessSingular(const Matrix3& a);

// True when n.p, summed in 32-bit arithmetic, exceeds no face's distance by
// more than InsideTolerance or the rounding of a crystal of that size.
bool InsideAllPlanes(const CrystalModel& model, const Vertex& p, long double size = 0);

// The corners of the crystal, each with its 32-bit point. Writes CS_VTX.dat:
// x, y, z in the scientific form of width 23 and the three plane numbers,
// unless scratch is false.
CornerCandidates EnumerateVertices(const CrystalModel& model, bool scratch = true);

// The same from a search that tries every triple: the reference
// EnumerateVertices is held to.
CornerCandidates EnumerateVerticesOfAllTriples(const CrystalModel& model);

// Reads the corners back from CS_VTX.dat, rewrites the file with them
// (x, y, z and " 1 1") and loads the vertex table from it. More than
// MaxVertices corners refuse the crystal as too large, and a crystal too small
// for 32-bit coordinates to resolve where it lies (CornerScale::Resolved) as
// too small for its distance from the origin.
LoadResult MergeVertices(CrystalModel& model, const CornerCandidates& candidates);

} // namespace quanvex
