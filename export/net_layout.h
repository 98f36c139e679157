// An unfolded net put on paper at true scale: each piece turned to fit, the
// pieces packed on as few pages as hold them, the tabs kept to a glueable
// height, the cut edges numbered in reading order.
//
//   std::optional<NetPaper> paper = PaperNamed("a4");
//   LaidOutNet laid = LayOutNet(UnfoldSolid(solid), *paper, /*modelSize=*/0);   // 0: the largest that fits
//   if (!laid.ok()) refuse(laid.problem);   // "at 400 mm a piece is larger than an A4 page; ..."
//   laid.modelSize;                         // the folded model's size, mm
//   laid.net.faces[f].at[k];                // mm from the page's top left, x right, y down
//
// The model's size is the folded crystal's largest extent in any direction:
// the largest distance between two of its corners, whichever way its axes
// lie (what a ruler across the widest part measures). Without one asked for
// it is the largest at which every piece of the unfolding fits a page inside
// the margins, below the title band, rounded down to a whole millimetre. At a
// larger size the pieces that do not fit are cut apart along folds into
// pieces that do, each new cut edge numbered on both sides like the others
// (laid.cutApart says how many pieces were added); a size at which a single
// face with its tabs does not fit a page is refused, naming the largest that
// fits. A net is never made smaller than asked. Pieces are only turned, never
// mirrored: they are seen from outside the crystal, as printed.
//
// Tabs are printed NetTabLowest to NetTabHighest high: a higher one is made
// lower, a lower one raised where it has room on its copy of the edge and the
// edge is long enough (NetTabShortestBase), else left out, the edge's two
// copies then glued edge to edge, held by the tabs beside them (NetCut::hasTab).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/paper_net.h"

namespace quanvex {

struct NetPaper {
    std::string name;       // "A4"
    double width = 0;       // mm, upright
    double height = 0;
};

// a4, letter, a3 (any case); nothing for another name.
std::optional<NetPaper> PaperNamed(const std::string& name);

inline constexpr double NetMargin = 10;       // mm of paper left free around the page
inline constexpr double NetTitleBand = 10;    // mm under the top margin for the title line
inline constexpr double NetGap = 5;           // mm between pieces
inline constexpr double NetTabHighest = 7;    // mm: the highest a tab stands above its edge
inline constexpr double NetTabLowest = 4;     // mm: the lowest a printed tab stands, deep enough to glue
inline constexpr double NetTabShortestBase = 6;   // mm: the shortest base of a tab raised to NetTabLowest

struct LaidOutNet {
    PaperNet net;                  // in mm on its page
    std::vector<int> pageOfPiece;  // 0-based
    int pages = 0;
    NetPaper paper;
    double modelSize = 0;          // mm
    double largestSize = 0;        // mm: the largest model whose pieces fit a page as they were unfolded
    int cutApart = 0;              // pieces added to the unfolding's to fit the pages at modelSize
    std::string problem;
    bool ok() const { return problem.empty(); }
};

// modelSize in mm, or 0 for the largest that fits.
LaidOutNet LayOutNet(const PaperNet& net, const NetPaper& paper, double modelSize);

} // namespace quanvex
