/*
 * Tells a predicted habit as a text table or as one JSON line, with the share each form has in the
 * crystal's surface. SurfaceShares measures the built model and returns one entry per form, in the
 * order of habit. HabitTable and HabitJsonLine match shares to forms by that position and accept a
 * list that is shorter or has empty entries.
 */
#include "cli/habit_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "analysis/crystal_measures.h"
#include "analysis/face_forms.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

using Json = nlohmann::ordered_json;

std::string IndexText(const MillerIndex& h)
{
    return std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]);
}

// Text wider than the column is kept whole and pushes the rest of the row to the right; nothing is
// cut off.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

} // namespace

// The indexing must be the one the model was built with, as faces are matched to forms by their
// indices.
std::vector<std::optional<double>> SurfaceShares(const CrystalModel& model, const std::vector<PredictedForm>& habit,
                                                 FaceIndexing indexing)
{
    std::vector<std::optional<double>> shares(habit.size());
    const MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
    // Without a positive area there is nothing to divide by, so all shares stay empty, meaning
    // unknown.
    if (!measured.ok() || !(measured.measures.surfaceArea > 0))
        return shares;
    for (std::size_t n = 0; n < habit.size(); ++n) {
        double area = 0;
        for (const FaceMeasures& face : measured.measures.faces) {
            const MillerIndex index = {static_cast<int>(face.hkl[0]), static_cast<int>(face.hkl[1]),
                                       static_cast<int>(face.hkl[2])};
            // With coprime indexing the model holds (1 1 0) where the habit lists the reflection
            // (2 2 0), so the habit's index is reduced before the two are compared.
            const bool ofForm = std::any_of(habit[n].faces.begin(), habit[n].faces.end(), [&](const MillerIndex& h) {
                return (indexing == FaceIndexing::Coprime ? CoprimeIndex(h) : h) == index;
            });
            if (ofForm)
                area += face.area;
        }
        // A form with no face left on the crystal gets a share of 0, which is different from an
        // empty one.
        shares[n] = area / measured.measures.surfaceArea;
    }
    return shares;
}

std::string HabitTable(const std::vector<PredictedForm>& habit, const std::vector<std::optional<double>>& shares)
{
    std::string table = "form        reflection   faces  d           distance  surface\n";
    for (std::size_t n = 0; n < habit.size(); ++n) {
        const PredictedForm& form = habit[n];
        // The braces hold the coprime indices and the next column the reflection itself: {1 1 0}
        // stands beside (2 2 0).
        table += Padded("{" + IndexText(CoprimeIndex(form.index)) + "}", 12);
        table += Padded("(" + IndexText(form.index) + ")", 12);
        table += RightAligned(std::to_string(form.faces.size()), 6) + "  ";
        table += Padded(FixedNumber(form.spacing, 6), 12);
        table += Padded(FixedNumber(form.distance, 6), 10);
        // A share of 0.1234 is shown as 12.3 %. The dash for an unknown share is padded to the
        // same seven characters.
        table += n < shares.size() && shares[n] ? RightAligned(FixedNumber(100 * *shares[n], 1) + " %", 7) : "      -";
        table += "\n";
    }
    return table;
}

std::string HabitJsonLine(const std::string& source, const std::string& symmetry,
                          const std::vector<PredictedForm>& habit, const std::vector<std::optional<double>>& shares)
{
    Json line;
    line["file"] = source;
    line["symmetry"] = symmetry;
    Json forms = Json::array();
    for (std::size_t n = 0; n < habit.size(); ++n) {
        const PredictedForm& form = habit[n];
        const MillerIndex index = CoprimeIndex(form.index);
        Json entry;
        entry["form"] = Json::array({index[0], index[1], index[2]});
        entry["reflection"] = Json::array({form.index[0], form.index[1], form.index[2]});
        entry["multiplicity"] = form.faces.size();
        entry["d"] = form.spacing;
        // Rounded to the six decimals that the table shows as well: 0.8164966 becomes 0.816497.
        entry["distance"] = std::round(double{form.distance} * 1e6) / 1e6;
        // Unlike the table's percentage this is the plain fraction, from 0 to 1 and not rounded;
        // null stands for unknown.
        entry["surface_share"] = n < shares.size() && shares[n] ? Json(*shares[n]) : Json(nullptr);
        forms.push_back(std::move(entry));
    }
    line["forms"] = std::move(forms);
    return line.dump();
}

} // namespace quanvex
