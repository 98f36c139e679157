// A first habit from the lattice alone: the forms of largest interplanar
// spacing d_hkl among the reflections that occur (Bravais-Friedel), and with
// the absences of a space group's glides and screws too (Donnay-Harker).
//
//   PointGroup cubic = *FindPointGroup("m-3m");
//   ReflectionConditions garnet = SpaceGroupConditions(*FindSpaceGroup("Ia-3d"));
//   std::vector<PredictedForm> habit = PredictHabit(cell, cubic, garnet, 2);
//   // {211} at 1.00, then {110} as (220) at 1.15
//   LoadResult added = AppendPredictedForms(rows, habit, "garnet.ind");
//
// The search takes every direction with indices from -6 to 6 by its smallest
// allowed multiple that stays within 6 (in Ia-3d (110) is absent, (220) is
// not), one form per orbit under the class's rotations, named by its greatest
// face (by h, then k, then l). Forms go by decreasing d; equal spacings by the
// smaller largest index, then the smaller sum of indices, then the greater
// face. A form's central distance is d of the first form over its own d, so
// the first stands at 1.00; its colour is the next of HabitColours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crystallography/point_group.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/symmetry_operation.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

inline constexpr int LargestSearchIndex = 6;

// Light red, light green, light blue, yellow, light cyan, light magenta, red,
// green, blue, brown, cyan, magenta, light grey, white, dark grey; then again.
inline constexpr std::array<std::int16_t, 15> HabitColours = {12, 10, 9, 14, 11, 13, 4, 2, 1, 6, 3, 5, 7, 15, 8};

struct PredictedForm {
    MillerIndex index{};               // the form's greatest face
    double spacing = 0;                // d_hkl, in the unit of the cell's edges
    float distance = 0;                // d of the first form / d_hkl
    std::int16_t colour = 0;
    std::vector<MillerIndex> faces;    // as ExpandForm gives them
};

// The face indices of a reflection: its indices over their greatest common
// divisor ((2 2 0) gives (1 1 0)); (0 0 0) stays as it is.
MillerIndex CoprimeIndex(const MillerIndex& reflection);

// d_hkl of the cell (edges and angles in degrees), in double.
double InterplanarSpacing(const Cell& cell, const MillerIndex& h);

// At most formCount forms; fewer when the search finds fewer.
std::vector<PredictedForm> PredictHabit(const Cell& cell, const PointGroup& group,
                                        const ReflectionConditions& conditions, int formCount);

// How the faces of a predicted form are written: by the reflection whose
// spacing placed them ((220), calcite's (0006)), or by their face indices,
// the reflection's divided by their greatest common divisor ((110), (0001)).
enum class FaceIndexing : std::uint8_t { Reflection, Coprime };

// Adds the forms' faces after the rows (a face already there keeps its row).
// More than MaxFaces faces in all is refused and leaves the rows as they were.
LoadResult AppendPredictedForms(std::vector<CrystalRow>& rows, const std::vector<PredictedForm>& forms,
                                const std::string& fileLabel, FaceIndexing indexing = FaceIndexing::Reflection);

} // namespace quanvex
