// A crystal unfolded along its edges into flat pieces to cut, fold and glue:
// the faces laid out in the plane, the fold lines between them, and a glue
// tab on one side of every cut edge. Pure geometry, in the solid's units.
//
//   SolidResult made = MakeSolid(model, magnified, 0.0);
//   PaperNet net = UnfoldSolid(made.solid);
//   if (!net.ok()) refuse(net.problem);          // "the faces do not meet edge to edge"
//   net.pieces;                                   // 1 when one piece holds every face
//   for (const NetFace& face : net.faces) ... face.at[k] is where corner face.corners[k] lies
//
// Many spanning trees of the faces are tried in a fixed order, each grown
// from the largest face by the edges it prefers: the steepest edges towards
// several directions (the cut edges of a steepest-edge unfolding), the
// largest neighbours first, the longest edges first, and cut edges along one
// long path through the corners (seeded), changed so that a cut edge ends
// alone only at sharp corners where it can: where the faces round a corner
// nearly close a full turn, the two copies of a cut edge ending there alone
// lie too near for a tab. A face that would overlap a face already laid out in its piece is
// left for another edge or a new piece. The first tree that makes one piece
// and finds a place for every tab is taken; when none does, the one with the
// fewest pieces. Faces are convex, so overlap is tested exactly by separating
// axes, with a tolerance of a ten-millionth of the crystal's width: faces
// that only touch (at a fold line, a corner) do not overlap.
//
// A plane named twice in the description is one face of the net; corners
// nearer than a millionth of the crystal's width are one corner, and a
// corner on another face's edge splits that edge. Edges shorter than a
// hundredth of the width are folded only where nothing else joins a face.
//
// A tab is a trapezoid on the outer side of one of the two copies of a cut
// edge, along the whole edge, its sides at 50 degrees to it. Where it would
// overlap a face or another tab of its piece it is tried on the other copy,
// then narrowed, leaving the edge's ends free, and made lower, on either
// copy. A tab made lower keeps its sides, so it lies inside the higher one:
// a tab may be lowered afterwards (LowerTab) without new overlaps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/solid.h"

namespace quanvex {

using Point2 = std::array<double, 2>;

struct NetFace {
    int face = 0;                         // the face's number in the model
    int colour = 0;                       // palette colour 0..15
    int piece = 0;                        // 0-based
    std::vector<std::uint32_t> corners;   // solid vertex indices, counter-clockwise from outside
    std::vector<Point2> at;               // where each corner lies in the net, counter-clockwise
};

// Two faces joined in the net along the edge from -> to (solid vertices).
struct NetFold {
    int parent = 0, child = 0;   // indices into PaperNet::faces
    std::uint32_t from = 0, to = 0;
};

// An edge cut open: its two copies lie on tabFace and otherFace; the tab is
// glued under otherFace's copy. A cut may have no tab where none finds room
// (the paper net's layout leaves out tabs too low to glue): its two copies
// are then glued edge to edge, held by the tabs beside them.
struct NetCut {
    int number = 0;                 // 1-based, the same on both copies
    int tabFace = 0, otherFace = 0; // indices into PaperNet::faces
    std::uint32_t from = 0, to = 0; // solid vertices, in tabFace's counter-clockwise order
    std::array<Point2, 4> tab{};    // its base on tabFace's copy of the edge (towards from, towards to), then its top
    bool hasTab = true;             // false: tab is the edge's copy on tabFace, top on base
};

struct PaperNet {
    std::vector<NetFace> faces;
    std::vector<NetFold> folds;
    std::vector<NetCut> cuts;
    int pieces = 0;
    double width = 0;      // the crystal's size: its diameter, the largest distance between two corners, in the solid's units
    std::string problem;   // empty when unfolded
    bool ok() const { return problem.empty(); }
};

struct UnfoldOptions {
    int attempts = 96;        // spanning trees tried at most
    std::uint64_t seed = 1;   // of the random weights
};

// The solid's faces must be convex polygons meeting edge to edge, as
// MakeSolid gives them for a closed crystal.
PaperNet UnfoldSolid(const Solid& solid, const UnfoldOptions& options = {});

// The tab made lower, to height (same units as the net), its sides kept.
void LowerTab(NetCut& cut, double height);

// The height of a tab above its edge; 0 for a cut without one.
double TabHeight(const NetCut& cut);

// A tab of height on the edge from -> to of a counter-clockwise face, on the
// edge's outer side, leaving freeEnds (a part of the edge) free at each end:
// its base (towards from, towards to), then its top. Its sides stand at 50
// degrees to the edge, steeper on a short edge, so its top keeps a tenth of
// the base.
std::array<Point2, 4> TabAlong(const Point2& edgeFrom, const Point2& edgeTo, double height, double freeEnds);

// Where the edge from -> to (solid vertices) lies on a face of the net.
std::array<Point2, 2> EdgeOf(const NetFace& face, std::uint32_t from, std::uint32_t to);

// The net cut into more pieces: pieceOfFace gives each face's new piece
// (0-based, the faces of a new piece joined by folds of the net, within one
// old piece). Every fold between two new pieces becomes a cut, numbered after
// the net's cuts, with a tab placed as the unfolding places them (on either
// copy, narrowed and lowered where room is short) or none where no tab finds
// room. The faces stay where they lie; each new piece is laid out anew.
PaperNet CutApart(const PaperNet& net, const std::vector<int>& pieceOfFace);

// True when the interiors of two convex polygons (counter-clockwise) meet by
// more than tolerance.
bool ConvexPolygonsOverlap(const std::vector<Point2>& a, const std::vector<Point2>& b, double tolerance);

} // namespace quanvex
