#include "model/crystal_model.h"

#include <algorithm>

namespace quanvex {

void CrystalModel::Clear()
{
    // Only the faces in use hold anything: the others were never written or
    // were cleared when their crystal was.
    const int used = std::clamp<int>(faceCount, 0, MaxFaces);
    std::fill(faceVisible.begin(), faceVisible.begin() + used + 1, false);
    std::fill(cornerLists.begin(), cornerLists.begin() + used + 1, CornerList{});
    faceCount = 0;
    vertexCount = 0;
}

} // namespace quanvex
