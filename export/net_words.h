// Where the words of a paper net go on its pages, so that a class can read
// every one: the title lines, each cut edge's number on its tab and on the
// copy the tab is glued under (on both copies of an edge without a tab), each
// face's (hkl), and a legend for faces too small for theirs.
//
//   LaidOutNet laid = LayOutNet(UnfoldSolid(solid), *PaperNamed("a4"), 0);
//   NetWords words = ArrangeNetWords(model, laid, "GARNET");
//   for (const NetWord& word : words.words) draw(word.set, word.page);   // mm, y down
//   words.unplaced;                                                       // 0 when every word found room
//
// No word overlaps another word or crosses a cut line or a fold line: a
// face's label lies inside its face, a tab's number inside its tab, the other
// copy's number inside its face by the edge, each kept NetWordGap from the
// lines around it and NetWordSpacing from other words. A label is set as large as fits, from NetLabelLargest down
// to NetSmallestText (6 pt); a face too small for its label at 6 pt is marked
// with a letter (A, B, ..., Z, AA, ...) instead, and a legend on its page
// names the face of each letter. A number or letter that finds no room inside
// its face or tab is put on the free paper beside it, with a thin leader line
// to the place it names. Every word is at least NetSmallestText high in
// points; text is measured as the PDF draws it, with cairo's sans-serif.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "export/net_layout.h"
#include "model/crystal_model.h"

namespace quanvex {

inline constexpr double NetSmallestText = 6.0 * 25.4 / 72.0;   // mm: a 6 pt font, the least size of any word
inline constexpr double NetLabelLargest = 4.5;                 // mm, a face label's font at most
inline constexpr double NetNumberSize = 2.8;                   // mm, an edge's number or a face's letter at most
inline constexpr double NetWordGap = 0.3;                      // mm kept free between a word and a line
inline constexpr double NetWordSpacing = 1.0;                  // mm kept free between two words, so they read apart

// Text set as pieces at their places, with bars over indices: what both the
// PDF and the SVG draw. Lengths in mm, y down the page.
struct SetText {
    struct Piece {
        std::string text;
        double x = 0;
    };
    std::vector<Piece> pieces;
    std::vector<std::array<double, 3>> bars;   // x from, x to, y
    double baseline = 0;
    double size = 0;                           // the font's size
};

enum class NetWordKind { Title, FaceLabel, FaceLetter, EdgeNumber, Legend };

struct NetWord {
    NetWordKind kind = NetWordKind::Title;
    int page = 0;
    SetText set;
    std::array<double, 4> box{};   // the ink's extent: left, top, right, bottom
    int face = -1;                 // the face it names or lies on (index into the net's faces), or -1
    int cut = -1;                  // EdgeNumber: the cut (index into the net's cuts)
    bool onTab = false;            // EdgeNumber: on the tab, not on a face
    bool leader = false;           // set beside its place, with a line from leaderFrom to leaderTo
    std::array<double, 2> leaderFrom{}, leaderTo{};
};

struct NetWords {
    std::vector<NetWord> words;
    int unplaced = 0;   // words that found no room anywhere on their page (left out)
};

// The words of the laid-out net; name heads the title line.
NetWords ArrangeNetWords(const CrystalModel& model, const LaidOutNet& laid, const std::string& name);

} // namespace quanvex
