// What `quanvex forms --bfdh` predicted, as a table for people or one JSON line.
//
//   std::vector<std::optional<double>> shares = SurfaceShares(model, habit);   // of the built crystal
//   std::fputs(HabitTable(habit, shares).c_str(), stdout);
//   //  form       reflection  faces  d (A)      distance  surface
//   //  {2 1 1}    (2 1 1)        24  4.897651   1.000000    71.3 %
//   //  {1 1 0}    (2 2 0)        12  4.241508   1.154701    28.7 %
//   std::puts(HabitJsonLine("garnet.cif", "Ia-3d", habit, shares).c_str());
//
// A form is named by its face of greatest indices without common factor; the
// reflection is the allowed multiple its spacing d was taken from. d is in the
// cell's unit (angstroms for structure files); the distance is the one
// written, d of the first form over d of this one. The surface share is the
// form's part of the built crystal's surface, 0 for a form that is cut away,
// and nothing (null) when the crystal does not close.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crystallography/habit_prediction.h"
#include "model/crystal_model.h"

namespace quanvex {

// The model is built from a description holding the forms' faces, written
// as indexing says.
std::vector<std::optional<double>> SurfaceShares(const CrystalModel& model, const std::vector<PredictedForm>& habit,
                                                 FaceIndexing indexing = FaceIndexing::Reflection);

std::string HabitTable(const std::vector<PredictedForm>& habit, const std::vector<std::optional<double>>& shares);

std::string HabitJsonLine(const std::string& source, const std::string& symmetry,
                          const std::vector<PredictedForm>& habit, const std::vector<std::optional<double>>& shares);

} // namespace quanvex
