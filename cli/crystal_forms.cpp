/*
 * Sorts a crystal's faces into forms, by distance and colour alone or, when a symmetry is chosen,
 * by the orbits of its point group. In the second case faces are labelled in ascending order, so
 * that a face can take over the label of an earlier face of its orbit.
 */
#include "cli/crystal_forms.h"

#include <algorithm>

#include "crystallography/form_expansion.h"

namespace quanvex {
namespace {

// Whether a face's indices are whole numbers, as the forms of a class need.
bool WholeIndices(const MillerFace& face, MillerIndex& indices)
{
    const float values[3] = {face.h, face.k, face.l};
    for (int i = 0; i < 3; ++i) {
        // 2.0 survives the trip through int and passes; 2.5 comes back as 2 and fails.
        if (!(values[i] == static_cast<float>(static_cast<int>(values[i]))))
            return false;
        indices[static_cast<std::size_t>(i)] = static_cast<int>(values[i]);
    }
    return true;
}

} // namespace

FaceForms FormsOfSymmetry(const CrystalModel& model, const std::optional<SymmetryChoice>& choice)
{
    if (!choice)
        return FormsByDistanceAndColour(model);
    // Faces count from 1, so entry 0 only fills the gap.
    std::vector<int> labelOfFace(static_cast<std::size_t>(model.faceCount) + 1, 0);
    for (int i = 1; i <= model.faceCount; ++i) {
        // A face with fractional indices keeps this label and stays a form of its own.
        labelOfFace[static_cast<std::size_t>(i)] = i;
        MillerIndex indices{};
        if (!WholeIndices(model.faceList[i], indices))
            continue;
        const std::vector<MillerIndex> orbit = ExpandForm(choice->pointGroup, indices);
        for (int j = 1; j < i; ++j) {
            MillerIndex other{};
            if (model.faceList[j].distance == model.faceList[i].distance &&
                WholeIndices(model.faceList[j], other) &&
                std::find(orbit.begin(), orbit.end(), other) != orbit.end()) {
                labelOfFace[static_cast<std::size_t>(i)] = labelOfFace[static_cast<std::size_t>(j)];
                break;
            }
        }
    }
    return FormsFromLabels(labelOfFace);
}

} // namespace quanvex
