// The forms a crystal's measures are grouped by, as `quanvex measure` groups them:
//
//   FaceForms forms = FormsOfSymmetry(model, prepared.choice);
//   MeasureResult measured = MeasureCrystal(model, forms);
//
// Without a crystal class: faces of equal distance and colour. With one: the
// faces of one symmetry orbit at one distance, each labelled by the first
// face of its form.
#pragma once

#include <optional>

#include "analysis/face_forms.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_model.h"

namespace quanvex {

FaceForms FormsOfSymmetry(const CrystalModel& model, const std::optional<SymmetryChoice>& choice);

} // namespace quanvex
