// A paper net drawn to print: PDF (one page per page of the net, with cairo)
// or SVG (written element by element, the pages stacked one under another).
//
//   LaidOutNet laid = LayOutNet(UnfoldSolid(solid), *PaperNamed("a4"), 0);
//   NetPictureOptions options;
//   options.name = "QUARTZ";
//   std::string reason = WriteNetPicture(model, laid, options, "quartz-net.pdf");
//
// Cut lines are solid, fold lines dashed (a tab folds along its edge too);
// each face is filled lightly in its form's palette colour (white with
// plain); each tab is light grey. The words go where export/net_words.h puts
// them: each face's (hkl) (bars over negative indices, hkil on hexagonal
// axes) inside it, as large as fits, or a letter and a legend line on its
// page; each cut edge's number on its tab and inside the other copy of the
// edge (inside both copies of an edge without a tab); a word with no room in
// its place beside it on the free paper, with a thin line to it. Each page
// starts with the line "NAME, largest width N mm: cut along solid lines, fold
// along dashed lines" and one saying that the largest width is the largest
// distance between two corners of the folded model. In SVG every face and
// every tab is an element of its own (a group) whose title names the face's
// (hkl), so the net can be edited in a drawing program; lengths are
// millimetres.
#pragma once

#include <string>

#include "export/net_layout.h"
#include "export/picture_options.h"
#include "model/crystal_model.h"

namespace quanvex {

struct NetPictureOptions {
    std::string name;     // the crystal's, for the title line
    bool plain = false;   // white faces
};

// The net as the bytes of a PDF or SVG file; empty when cairo failed or the
// format is PNG.
std::string EncodeNetPicture(const CrystalModel& model, const LaidOutNet& net, const NetPictureOptions& options,
                             PictureFormat format);

// Writes it in the format of the path's extension (.pdf or .svg), as
// WriteOutputFile does; empty when written, otherwise "PATH: why not".
std::string WriteNetPicture(const CrystalModel& model, const LaidOutNet& net, const NetPictureOptions& options,
                            const std::string& path);

} // namespace quanvex
