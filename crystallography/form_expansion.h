// Crystal forms: every face that the symmetry of a class makes of one face.
//
//   PointGroup cubic = *FindPointGroup("m-3m");
//   ExpandForm(cubic, {1, 0, 0});        // (100) (010) (001) (00-1) (0-10) (-100)
//
//   ExpandedForms full = ExpandForms(source, cubic, "garnet.ind");
//   if (!full.status.ok()) refuse(full.status.error.Message());   // names the line
//   for (const std::string& w : full.status.warnings) warn(w);    // cell and class disagree
//   std::string text = FormsDescriptionText(source.cell, full.rows);   // write it anywhere
//
// The faces of a form are the orbit R^T h of its face over the class's
// rotations, each listed once, so that a special form such as {100} of m-3m
// has 6 faces, not 48. Their order: the face that names the form first, then
// the others by decreasing h, then k, then l. Indices of hexagonal and trigonal
// classes are the three indices (h k l) of hexagonal axes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "crystallography/point_group.h"
#include "crystallography/symmetry_operation.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

std::vector<MillerIndex> ExpandForm(const PointGroup& group, const MillerIndex& face);

struct ExpandedForms {
    LoadResult status;             // the refusal, or the warnings of a result that stands
    std::vector<CrystalRow> rows;  // the faces, as the description writer takes them
};

// Adds the faces not yet among the rows (the first row of a face wins), each
// with the form's distance and colour.
void AppendForm(std::vector<CrystalRow>& rows, std::span<const MillerIndex> faces, float distance,
                std::int16_t colour);

// Each face line of the source stands for its form, with the line's distance
// and colour; forms follow the source's order. Refused, with the line named:
// indices that are not whole numbers from -999 to 999, and a result of more
// than MaxFaces faces. The face i of the source is taken to stand on line
// i + 2, as every description the program writes has it. A cell that does not
// fit the class is a warning; a trigonal class on the wrong axes (see
// crystallography/lattice_fit.h) is refused on the cell line.
ExpandedForms ExpandForms(const CrystalModel& source, const PointGroup& group, const std::string& fileLabel);

// The cell texts of an expanded description, which keep the numbers that
// were read: each is written with 2 decimals, or with up to 6 where 2 would
// change it (11.526 stays 11.526, 90 is 90.00).
struct CellTexts {
    std::string lengths;
    std::string angles;
};
CellTexts ExactCellTexts(const Cell& cell);

// The description of the rows with that cell, as the description writer writes it.
std::string FormsDescriptionText(const Cell& cell, std::span<const CrystalRow> rows);

} // namespace quanvex
