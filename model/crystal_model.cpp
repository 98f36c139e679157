#include "model/crystal_model.h"

namespace quanvex {

void CrystalModel::Clear()
{
    faceCount = 0;
    vertexCount = 0;
    faceVisible.fill(false);
    cornerLists.fill(CornerList{});
}

} // namespace quanvex
