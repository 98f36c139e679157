/*
 * Turns single faces into full symmetry forms and writes the resulting rows as a crystal
 * description. ExpandForms checks the cell's axes, then takes the source faces in order, passing
 * each through ExpandForm for its orbit and AppendForm for merging into the rows. The text side
 * picks just enough decimals for the cell numbers and hands them to the description writer along
 * with the rows. A refusal travels in the result's status and comes with no rows.
 */
#include "crystallography/form_expansion.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "crystallography/lattice_fit.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr float LargestIndex = 999;   // what the description's three-character field holds

bool IsWholeIndex(float x)
{
    // The finite test turns away NaN and infinities, and the bound ensures that a number passing
    // here converts to int exactly.
    return std::isfinite(x) && std::abs(x) <= LargestIndex && std::nearbyint(x) == x;
}

bool SameFace(const CrystalRow& row, const MillerIndex& face)
{
    return row.h == static_cast<float>(face[0]) && row.k == static_cast<float>(face[1]) &&
           row.l == static_cast<float>(face[2]);
}

// The scientific form with every digit a float needs to read back the same.
constexpr int ExactRealWidth = 26;

// The cell texts as the reader makes them, with the decimals the number needs.
std::string CellNumberText(float value, int width)
{
    constexpr int MostDecimals = 6;
    int decimals = 2;
    auto readBack = [](const std::string& text) { return ParseReal(TrimBlanks(text)).value; };
    // Adds a decimal until the text reads back as the same float, stopping at six: 11.526 gives
    // 11.53 at two decimals, which differs, then 11.526 at three, which matches.
    while (decimals < MostDecimals && readBack(FormatReal(value, width, decimals)) != value)
        ++decimals;
    // A number too small for six decimals (4E-11 would be written 0.000000,
    // which no cell may have, and the description would not read) is
    // written with all its digits.
    if (value != 0 && readBack(FormatReal(value, width, decimals)) == 0)
        return TrimBlanks(FormatReal(value, ExactRealWidth)) + " ";
    return RealText(value, width, decimals);
}

} // namespace

std::vector<MillerIndex> ExpandForm(const PointGroup& group, const MillerIndex& face)
{
    std::vector<MillerIndex> others;
    for (const IntMatrix3& rotation : group.rotations) {
        const MillerIndex image = TransformIndices(rotation, face);
        // Operations that leave the face in place are skipped, since the face is put in front
        // separately below.
        if (image != face)
            others.push_back(image);
    }
    // Sorting brings equal images together, which std::unique needs to drop them all. For (1 0 0)
    // in m-3m, 8 of the 48 operations return the face itself, and the other 40 images shrink to 5,
    // making 6 with the face.
    std::sort(others.begin(), others.end(), std::greater<>());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    others.insert(others.begin(), face);
    return others;
}

void AppendForm(std::vector<CrystalRow>& rows, std::span<const MillerIndex> faces, float distance,
                std::int16_t colour)
{
    for (const MillerIndex& face : faces) {
        // The search also covers rows added earlier in this same call, so a face repeated within
        // the list goes in once.
        const bool known = std::any_of(rows.begin(), rows.end(),
                                       [&](const CrystalRow& row) { return SameFace(row, face); });
        if (!known)
            rows.push_back(CrystalRow{static_cast<float>(face[0]), static_cast<float>(face[1]),
                                      static_cast<float>(face[2]), distance, static_cast<float>(colour)});
    }
}

ExpandedForms ExpandForms(const CrystalModel& source, const PointGroup& group, const std::string& fileLabel)
{
    ExpandedForms result;
    // The forms of a trigonal class on the wrong axes are not its forms.
    if (const std::optional<std::string> problem = AxesProblem(source.cell, group, group.symbol)) {
        result.status = LoadResult::Failure(fileLabel, 1, *problem);
        return result;
    }
    for (int i = 1; i <= source.faceCount; ++i) {
        const MillerFace& face = source.faceList[i];
        const int line = i + 2;
        if (!IsWholeIndex(face.h) || !IsWholeIndex(face.k) || !IsWholeIndex(face.l)) {
            result.status = LoadResult::Failure(fileLabel, line,
                                                "the indices of a form must be whole numbers from -999 to 999");
            result.rows.clear();
            return result;
        }
        const MillerIndex index = {static_cast<int>(face.h), static_cast<int>(face.k), static_cast<int>(face.l)};
        AppendForm(result.rows, ExpandForm(group, index), face.distance, source.faceColour[i]);
        // Tested after each form, so the refusal names the first line that passes the limit. The
        // count in the message includes the whole of that form but none of the later ones.
        if (result.rows.size() > static_cast<std::size_t>(MaxFaces)) {
            result.status = LoadResult::Failure(
                fileLabel, line,
                "the forms up to this line give " + std::to_string(result.rows.size()) + " faces in " +
                    group.symbol + "; a crystal has at most " + std::to_string(MaxFaces));
            result.rows.clear();
            return result;
        }
    }
    // Reached only when all the forms were accepted; a poor fit adds a warning and keeps the rows.
    if (const std::optional<std::string> warning = LatticeFitWarning(source.cell, group))
        result.status.warnings.push_back(*warning);
    return result;
}

CellTexts ExactCellTexts(const Cell& cell)
{
    return CellTexts{
        CellNumberText(cell.a, 4) + " " + CellNumberText(cell.b, 4) + " " + CellNumberText(cell.c, 4),
        CellNumberText(cell.alpha, 5) + " " + CellNumberText(cell.beta, 5) + " " + CellNumberText(cell.gamma, 5)};
}

std::string FormsDescriptionText(const Cell& cell, std::span<const CrystalRow> rows)
{
    const CellTexts texts = ExactCellTexts(cell);
    // Exact distance digits let the text be read back without changing the distances.
    return CrystalFileText(texts.lengths, texts.angles, rows, DistanceDigits::Exact);
}

} // namespace quanvex
