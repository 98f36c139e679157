#include "model/crystal_model.h"

#include <algorithm>

namespace quanvex {

void CrystalModel::Clear()
{
    // Only the faces in use hold anything: the others were never written or
    // were cleared when their crystal was.
    const std::size_t used = static_cast<std::size_t>(std::clamp<int>(faceCount, 0, MaxFaces)) + 1;
    std::fill(faceVisible.begin(), faceVisible.begin() + std::min(used, faceVisible.size()), false);
    std::fill(cornerLists.begin(), cornerLists.begin() + std::min(used, cornerLists.size()), CornerList{});
    faceCount = 0;
    vertexCount = 0;
}

void CrystalModel::Trim()
{
    const std::size_t faces = static_cast<std::size_t>(std::max<int>(faceCount, 0)) + 1;
    faceList.Trim(faces);
    faceColour.Trim(faces);
    planeList.Trim(faces);
    faceVisible.Trim(faces);
    cornerLists.Trim(faces);
    for (CornerList& list : cornerLists)
        list.corner.Trim(list.count > 0 ? static_cast<std::size_t>(list.count) + 2 : 0);
    vertexTable.Trim(static_cast<std::size_t>(std::max<int>(vertexCount, 0)) + 1);
}

} // namespace quanvex
