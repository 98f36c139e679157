#include "analysis/face_forms.h"

#include <algorithm>

namespace quanvex {

FaceForms FormsFromLabels(std::span<const int> labelOfFace)
{
    FaceForms forms;
    forms.formOf.assign(labelOfFace.size(), -1);
    std::vector<int> labels;   // the label of each form found so far
    for (std::size_t i = 1; i < labelOfFace.size(); ++i) {
        const auto known = std::find(labels.begin(), labels.end(), labelOfFace[i]);
        forms.formOf[i] = static_cast<int>(known - labels.begin());
        if (known == labels.end())
            labels.push_back(labelOfFace[i]);
    }
    forms.count = static_cast<int>(labels.size());
    return forms;
}

FaceForms FormsByDistanceAndColour(const CrystalModel& model)
{
    // Each face is labelled with the first face of the same distance and colour.
    const int faceCount = std::max<int>(model.faceCount, 0);
    std::vector<int> firstOfKind(static_cast<std::size_t>(faceCount) + 1, 0);
    for (int i = 1; i <= faceCount; ++i) {
        int first = 1;
        while (first < i && (model.faceList[first].distance != model.faceList[i].distance ||
                              model.faceColour[first] != model.faceColour[i]))
            ++first;
        firstOfKind[static_cast<std::size_t>(i)] = first;
    }
    return FormsFromLabels(firstOfKind);
}

} // namespace quanvex
