// One crystal's measures as one line of JSON Lines, for scripts:
//
//   std::string line = MeasuresJsonLine("SHAPE/QUARTZ.IND", measured.measures);   // no line end
//   // {"file":"SHAPE/QUARTZ.IND","faces":18,"present":18,"vertices":26,"volume":...}
//
// Keys in this order: file, faces, present, vertices, volume, surface_area,
// sphericity, widths [wa, wb, wc], face_list (per face: hkl, distance, colour,
// present, corners, area, vanishes_at, pole {x, y, upper} on the standard
// stereogram's unit primitive, phi and rho in degrees: analysis/face_poles.h), forms (hkl of the first face, faces,
// present, area, area_fraction, vanishes_at) and edges (faces [i, j], length,
// angle). Whole Miller indices are written as integers; a face or form that
// never vanishes has vanishes_at null. Numbers carry every digit a double holds.
// A crystal built from surface energies adds "wulff" last (analysis/wulff_measures.h):
// families (hkl as given, energy, area, area_fraction, on_shape), not_on_shape,
// weighted_surface_energy, anisotropy, shape_factor, effective_radius, volume,
// surface_area, tot_corner_sites, tot_edges and, on a substrate, interface
// (hkl, contact_area, height, free_surface_area, free_surface_share).
#pragma once

#include <string>
#include <string_view>

#include "analysis/crystal_measures.h"
#include "analysis/wulff_measures.h"

namespace quanvex {

std::string MeasuresJsonLine(std::string_view file, const CrystalMeasures& measures,
                             const WulffMeasures* wulff = nullptr);

} // namespace quanvex
