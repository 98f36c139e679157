// The polygon of every face: the corners on its plane, in outline order.
//
//   CornerCandidates corners = EnumerateVertices(model);   // and MergeVertices
//   LoadResult assembled = AssembleFaces(model, corners);  // cornerLists, faceVisible,
//                                                          // CS_FCS0.dat, CS_FCS1.dat
//
// A vertex is a corner of a face when the corner search found the face's
// plane through it. A face is present when its corners span an area, however
// small: three corners or more, not all on one line. A plane that only touches
// the crystal at a corner or along an edge is not present. A face on the plane
// of an earlier face (a plane given twice, or two planes within the
// construction's tolerance of each other, model/corner_search.h) has exactly
// the earlier face's corners and is present as that face is
// (EarlierFacesOnPlane tells which). The corners of a
// present face are put in outline order by the pairwise edge test below; a face
// that test leaves in an order that does not walk around it as a simple convex
// polygon is ordered by angle about its centroid instead.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/crystal_model.h"
#include "model/load_result.h"
#include "model/vertex_enumeration.h"

namespace quanvex {

inline constexpr int SmallestFace = 3;
inline constexpr int LargestFace = MaxCornersPerFace;

inline constexpr std::string_view CornersBeforeSortingFile = "CS_FCS0.dat";
inline constexpr std::string_view CornersAfterSortingFile = "CS_FCS1.dat";

// Vertex numbers (1-based) of the corners of one face, in list order.
using FaceCorners = std::vector<std::uint16_t>;

// Entry i (1 to faceCount) holds the vertices on face i's plane, in ascending
// order; entry 0 is unused.
std::vector<FaceCorners> CollectCorners(const CrystalModel& model, const CornerCandidates& corners);

// Orders one face's corners by the edge test: the line through corners j and
// j + 1 is an edge when every other corner lies on one side of the plane
// through it and the origin; otherwise corners are rotated into place, at most
// 3n tests for the face. Corner 1 never moves.
void OrderCornersByEdgeTest(const CrystalModel& model, FaceCorners& corners);

// True when the corners, seen along the face's normal, walk once around a
// convex polygon without turning back (corners on a straight stretch are allowed).
bool IsSimpleConvexOutline(const CrystalModel& model, const FacePlane& plane, const FaceCorners& corners);

// Orders the corners by their angle about the centroid in the face plane,
// corner 1 first.
void OrderCornersByAngle(const CrystalModel& model, const FacePlane& plane, FaceCorners& corners);

// Orders the corners of every present face with more than 3 corners: the
// edge test, then, where its result is no simple convex outline, the angles.
void OrderCorners(const CrystalModel& model, std::vector<FaceCorners>& faces);

// For every face (1-based) the earlier present face whose corners are those
// of this present face: the face whose plane it lies on, as the construction
// decides; 0 when there is none or the face is not present. Measures and
// twins count the plane once, by that face.
std::vector<int> EarlierFacesOnPlane(const CrystalModel& model);

// Writes CS_FCS0.dat (which = 1, "corners before sorting") or CS_FCS1.dat
// (which = 2, "corners after sorting"): a title line, then per face
// "i: n v1 v2 ... ". False when the file could not be written; any other
// value of which writes nothing.
bool DumpCorners(int which, std::span<const FaceCorners> faces);

// Collects, orders and stores the corner lists and presence flags of every
// face and writes both dumps, unless the corners were enumerated without
// scratch files. A dump that cannot be written gives a warning.
// A face with more corners than a list holds refuses the crystal.
LoadResult AssembleFaces(CrystalModel& model, const CornerCandidates& corners);

} // namespace quanvex
