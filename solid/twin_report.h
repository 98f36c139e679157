// A twin's measures as a readable report or one line of JSON Lines.
//
//   std::string text = TwinReport("SHAPE/SPINEL.IND", model, request, measures);
//   std::string line = TwinJsonLine("SHAPE/SPINEL.IND", model, request, measures);   // no line end
//
//   SHAPE/SPINEL.IND
//     twin of 2 individuals, in contact on (1 1 1) at 0, by the mirror across (1 1 1)
//     volume        6.9282
//     surface area  20.7846
//     faces
//       individual  hkl         area
//       1           (1 1 1)     1.29904
//     edges
//       faces                   length  angle  re-entrant
//       1 (1 1 1) / 2 (1 1 -1)  ...
//
// Individuals are counted from 1 in the report (the crystal itself is 1) and
// from 0 in JSON. JSON keys: file, twin {individuals, contact (null or
// {hkl, distance}), operations [{element "mirror"|"axis", indices, angle}],
// volume, surface_area, individual_volumes, faces [{individual, face, hkl,
// area}], edges [{faces [[individual, face], [individual, face]], length,
// angle, reentrant}]}; face 0 is a composition plane, hkl then its indices.
#pragma once

#include <string>
#include <string_view>

#include "model/crystal_model.h"
#include "solid/twin_measures.h"
#include "solid/twin_solid.h"

namespace quanvex {

std::string TwinReport(std::string_view file, const CrystalModel& model, const TwinRequest& request,
                       const TwinMeasures& measures);

std::string TwinJsonLine(std::string_view file, const CrystalModel& model, const TwinRequest& request,
                         const TwinMeasures& measures);

} // namespace quanvex
