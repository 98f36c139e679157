/*
 * Lays out a crystal's measures as indented plain text. MeasuresReport writes the summary lines
 * and the table of forms, then the face and edge tables if they are asked for; WulffReport writes
 * a separate block with the same indentation, so that it can follow the first. Both turn their
 * numbers into text first and hand rows of finished cells to Table, which only measures and pads
 * strings.
 */
#include "analysis/measures_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/text_stream.h"

namespace quanvex {

std::string Figure(double value)
{
    return GeneralNumber(value, 6);
}

std::string IndicesText(const std::vector<int>& indices)
{
    // A space goes before each index except the first: {1, 0, -1} gives "(1 0 -1)", and an empty
    // list gives "()".
    std::string text = "(";
    for (std::size_t i = 0; i < indices.size(); ++i)
        text += (i > 0 ? " " : "") + std::to_string(indices[i]);
    return text + ")";
}

namespace {

// Takes a fraction, not a percentage: 0.6012 is printed from 60.12. The sign itself is left to the
// column heading or the caller.
std::string Percent(double fraction)
{
    return FixedNumber(fraction * 100, 2);
}

std::string Vanishing(const std::optional<double>& at) { return at ? Figure(*at) : "never"; }

} // namespace

std::string Indices(const std::array<double, 3>& hkl)
{
    return "(" + Figure(hkl[0]) + " " + Figure(hkl[1]) + " " + Figure(hkl[2]) + ")";
}

// The rows with each column as wide as its widest cell: the first column
// (a name) to the left, the figures to the right.
std::string Table(const std::vector<ReportRow>& rows)
{
    // The first pass finds the widths and the second pads to them, as no cell can be placed before
    // the widest one is known. Rows may differ in length; the list of widths grows to the longest.
    std::vector<std::size_t> widths;
    for (const ReportRow& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    std::string text;
    for (const ReportRow& row : rows) {
        std::string line = "    ";
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The subtraction cannot wrap below zero, since the first pass made widths[c] at least
            // this cell's size. Sizes are in bytes, so a cell with multi-byte characters would be
            // padded too little.
            const std::string padding(widths[c] - row[c].size(), ' ');
            // In a column 5 wide the figure "18" gets two separating spaces, three of padding and
            // then its digits. The first column is padded after its text instead.
            line += c == 0 ? row[c] + padding : "  " + padding + row[c];
        }
        // Padding after a lone first cell, or an empty last cell, would leave blanks at the line's
        // end. A row with no cells loses its indentation too and becomes an empty line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::string MeasuresReport(std::string_view file, const CrystalMeasures& m, ReportTables tables)
{
    std::string text = std::string(file) + "\n";
    text += "  " + std::to_string(m.faceCount) + " faces, " + std::to_string(m.presentCount) + " present, " +
            std::to_string(m.vertexCount) + " vertices\n";
    // The labels of these lines are padded by hand to 14 characters so that the figures start in
    // one column; a longer label means padding all of them anew.
    text += "  volume        " + Figure(m.volume) + "\n";
    text += "  surface area  " + Figure(m.surfaceArea) + "\n";
    text += "  sphericity    " + Figure(m.sphericity) + "\n";
    text += "  widths        a " + Figure(m.widths[0]) + "  b " + Figure(m.widths[1]) + "  c " +
            Figure(m.widths[2]) + "\n";

    // The headings are an ordinary first row, so they count towards the column widths.
    std::vector<ReportRow> forms = {{"hkl", "faces", "present", "area %", "vanishes at"}};
    // firstFace is 1-based, hence the 1 taken off before indexing.
    for (const FormMeasures& f : m.forms)
        forms.push_back({Indices(m.faces[static_cast<std::size_t>(f.firstFace - 1)].hkl), std::to_string(f.faces),
                         std::to_string(f.present), Percent(f.areaFraction), Vanishing(f.vanishesAt)});
    text += "  forms\n" + Table(forms);

    if (tables.faces) {
        std::vector<ReportRow> faces = {{"face", "hkl", "distance", "colour", "corners", "area", "vanishes at"}};
        for (std::size_t i = 0; i < m.faces.size(); ++i) {
            const FaceMeasures& f = m.faces[i];
            // The printed number is 1-based, which matches the face numbers the edge table shows.
            faces.push_back({std::to_string(i + 1), Indices(f.hkl), Figure(f.distance), std::to_string(f.colour),
                             std::to_string(f.corners), Figure(f.area), Vanishing(f.vanishesAt)});
        }
        text += "  faces\n" + Table(faces);
    }
    if (tables.edges) {
        std::vector<ReportRow> edges = {{"faces", "length", "angle"}};
        for (const EdgeMeasures& e : m.edges)
            edges.push_back({std::to_string(e.faceA) + " " + std::to_string(e.faceB), Figure(e.length),
                             Figure(e.angle)});
        text += "  edges\n" + Table(edges);
    }
    return text;
}

std::string WulffReport(const WulffMeasures& w)
{
    std::vector<ReportRow> families = {{"hkl", "energy", "area %", "on shape"}};
    for (const WulffFamilyMeasures& f : w.families)
        families.push_back({IndicesText(f.indices), Figure(f.energy), Percent(f.areaFraction), f.onShape ? "yes" : "no"});
    std::string text = "  surface energies\n" + Table(families);
    text += "  weighted surface energy  " + Figure(w.weightedSurfaceEnergy) + "\n";
    text += "  anisotropy               " + Figure(w.anisotropy) + "\n";
    text += "  shape factor             " + Figure(w.shapeFactor) + "\n";
    text += "  effective radius         " + Figure(w.effectiveRadius) + "\n";
    // This line appears only for a crystal with an interface. The share is stored as a fraction,
    // and Percent scales it.
    if (w.interface)
        text += "  interface " + IndicesText(w.interface->indices) + "  contact area " + Figure(w.interface->contactArea) + "  height " +
                Figure(w.interface->height) + "  free surface " + Percent(w.interface->freeSurfaceShare) + " %\n";
    return text;
}

} // namespace quanvex
