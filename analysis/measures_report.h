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

namespace quanvex {

struct ReportTables {
    bool faces = false;
    bool edges = false;
};

// The report, each line ending in a line feed.
std::string MeasuresReport(std::string_view file, const CrystalMeasures& measures, ReportTables tables);

// The report's pieces, for reports of other solids: a figure of 6 significant
// digits, indices "(1 0 -1)", and a table whose first column is aligned to the
// left and the others to the right, each line indented by four spaces.
using ReportRow = std::vector<std::string>;
std::string Figure(double value);
std::string Indices(const std::array<double, 3>& hkl);
std::string Table(const std::vector<ReportRow>& rows);

} // namespace quanvex
