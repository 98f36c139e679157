// A face's label as the workbench's panes show it in text: the indices as the
// pictures write them (a bar over each negative one, h k i l on hexagonal
// axes), in brackets, with a prime for each individual of a twin after the
// first, as the twin's pictures and stereogram mark them.
//
//   QString text = FaceLabel(*held.model, 3, 1);   // "(1̅11)′": the face's pole on the second individual
//
// The bar is the combining overline (U+0305) after each digit of a negative
// index, so the text needs no markup; indices of more than one digit are kept
// apart by a thin space, as the pictures keep them apart. Face numbers are
// 1-based; a number the model does not have gives "".
#pragma once

#include <QString>

#include "model/crystal_model.h"

namespace quanvex {

QString FaceLabel(const CrystalModel& model, int face, int individual = 0);

} // namespace quanvex
