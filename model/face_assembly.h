// The polygon of every face: the corners on its plane, in outline order.
//
//   LoadResult assembled = AssembleFaces(model);   // cornerLists, faceVisible,
//                                                  // CS_FCS0.dat, CS_FCS1.dat
//
// A vertex is a corner of a face when it lies within OnPlaneTolerance of the
// face's plane; a face with 3 to 20 corners is present. The corners of a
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

namespace quanvex {

inline constexpr long double OnPlaneTolerance = 0.01L;
inline constexpr int SmallestFace = 3;
inline constexpr int LargestFace = MaxCornersPerFace;

inline constexpr std::string_view CornersBeforeSortingFile = "CS_FCS0.dat";
inline constexpr std::string_view CornersAfterSortingFile = "CS_FCS1.dat";

// Vertex numbers (1-based) of the corners of one face, in list order.
using FaceCorners = std::vector<std::uint16_t>;

// Entry i (1 to faceCount) holds the vertices within OnPlaneTolerance of face
// i's plane, in ascending order; entry 0 is unused. A face may collect more
// corners than its list holds; it is then not present.
std::vector<FaceCorners> CollectCorners(const CrystalModel& model);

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

// Writes CS_FCS0.dat (which = 1, "corners before sorting") or CS_FCS1.dat
// (which = 2, "corners after sorting"): a title line, then per face
// "i: n v1 v2 ... ". False when the file could not be written; any other
// value of which writes nothing.
bool DumpCorners(int which, std::span<const FaceCorners> faces);

// Collects, orders and stores the corner lists and presence flags of every
// face and writes both dumps. A dump that cannot be written gives a warning.
LoadResult AssembleFaces(CrystalModel& model);

} // namespace quanvex
