// Face labels as crystallographers write them: the indices side by side, a
// bar over each negative one, and four indices (h k i l, i = -(h + k)) for
// the hexagonal and trigonal cells of hexagonal axes.
//
//   std::vector<LabelIndex> label = MillerLabel(face, UsesFourIndices(model.cell));
//   // (1 0 -1 1) in a hexagonal cell: "1", "0", "1" with a bar, "1"
//   std::string text = LabelText(label);    // "10-11", for messages and checks
//
// Indices of more than one digit are kept apart by a small space when drawn
// (Separated), so "1 12 3" does not read as "1123".
#pragma once

#include <string>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex {

struct LabelIndex {
    std::string digits;   // the index without its sign
    bool overbar = false; // the index is negative
};

// The cell has hexagonal axes: a = b, alpha = beta = 90 and gamma = 120 degrees.
bool UsesFourIndices(const Cell& cell);

// The face's indices rounded to whole numbers, three or four of them.
std::vector<LabelIndex> MillerLabel(const MillerFace& face, bool fourIndices);

// The label with minus signs for the bars.
std::string LabelText(const std::vector<LabelIndex>& label);

// True when some index has more than one digit: the indices are then drawn apart.
bool Separated(const std::vector<LabelIndex>& label);

} // namespace quanvex
