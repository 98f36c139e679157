// Which form each face of a crystal belongs to.
//
//   FaceForms forms = FormsByDistanceAndColour(model);   // no crystal class given
//   FaceForms orbits = FormsFromLabels(orbitOfFace);     // a class given: its symmetry orbits
//   int form = forms.formOf[i];                          // face i from 1 to faceCount; 0-based
//
// Forms are numbered in the order of their first face in the file. Without a
// crystal class the faces of one form are those with the same central distance
// and colour, which is how a description written by hand marks a form. With a
// class, the orbit of each face under the class's symmetry decides, whatever
// the distances and colours; FormsFromLabels takes any such grouping.
#pragma once

#include <span>
#include <vector>

#include "model/crystal_model.h"

namespace quanvex {

struct FaceForms {
    std::vector<int> formOf;   // entry 0 unused (-1); then one entry per face
    int count = 0;
};

FaceForms FormsByDistanceAndColour(const CrystalModel& model);

// labelOfFace holds one label per face, entry 0 unused; faces with equal
// labels form one form.
FaceForms FormsFromLabels(std::span<const int> labelOfFace);

} // namespace quanvex
