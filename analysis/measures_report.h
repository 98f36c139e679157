// One crystal's measures as a readable report:
//
//   std::string text = MeasuresReport("SHAPE/CUBE.IND", measured.measures, {.faces = true});
//
//   SHAPE/CUBE.IND
//     6 faces, 6 present, 8 vertices
//     volume        8
//     surface area  24
//     sphericity    0.805996
//     widths        a 2  b 2  c 2
//     forms
//       hkl       faces  present  area %  vanishes at
//       (1 0 0)       6        6     100        never
//
// then, when asked for, the table of faces (number, hkl, distance, colour,
// corners, area, vanishes at) and of edges (the two faces, length, angle).
// Columns are aligned; figures have 6 significant digits, percentages 2
// decimals. "never" stands where a face or form cannot vanish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/crystal_measures.h"
#include "analysis/wulff_measures.h"

namespace quanvex {

struct ReportTables {
    bool faces = false;
    bool edges = false;
};

// The report, each line ending in a line feed.
std::string MeasuresReport(std::string_view file, const CrystalMeasures& measures, ReportTables tables);

// The lines a crystal built from surface energies adds to its report:
//
//     surface energies
//       hkl      energy  area %  on shape
//       (1 0 0)       1   60.12       yes
//       (1 1 0)     1.5       0        no
//     weighted surface energy  1.0523
//     anisotropy               0.0512
//     shape factor             5.12
//     effective radius         1.06
//     interface (0 0 1)  contact area 2.1  height 1.7  free surface 86.2 %
std::string WulffReport(const WulffMeasures& wulff);

// The report's pieces, for reports of other solids: a figure of 6 significant
// digits, indices "(1 0 -1)", and a table whose first column is aligned to the
// left and the others to the right, each line indented by four spaces.
using ReportRow = std::vector<std::string>;
std::string Figure(double value);
std::string Indices(const std::array<double, 3>& hkl);
// Whole indices as they were given: "(1 0 -1)", "(1 0 -1 0)".
std::string IndicesText(const std::vector<int>& indices);
std::string Table(const std::vector<ReportRow>& rows);

} // namespace quanvex
