// The numbers of an equilibrium (Wulff) shape, from a built crystal's measures
// and the surface energy of each family of faces.
//
//   // forms: one form per family (FormsFromLabels), the interface's face a form of its own
//   MeasureResult measured = MeasureCrystal(model, forms);
//   std::vector<WulffFamily> families = {{{1, 0, 0}, 1.0, 0}, {{1, 1, 1}, 0.9, 1}};   // with their forms
//   WulffMeasures wulff = MeasureWulff(measured.measures, families, interfaceForm);  // -1: no interface
//   wulff.weightedSurfaceEnergy;  wulff.families[1].areaFraction;
//
// The definitions are those of pymatgen's WulffShape, so that its users get
// the same figures: a family's area fraction is its area over the surface;
// the weighted surface energy is sum(gamma A) / sum(A); the anisotropy is
// sqrt(sum((gamma - weighted)^2 fraction)) / weighted; the shape factor is
// the surface over the volume to the power 2/3; the effective radius is that
// of the sphere of the same volume, (3 V / 4 pi)^(1/3). A family that has no
// area on the shape (or whose faces an earlier family holds already) is not
// on it.
//
// A particle on a substrate (the Winterbottom construction) has one more
// form, its interface with the substrate: the families' fractions, the
// weighted energy and the anisotropy are then those of the free surface, the
// surface minus the contact; the shape factor, the volume and the effective
// radius are the whole particle's.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/crystal_measures.h"

namespace quanvex {

// A family as it was given: its indices (three, or four on hexagonal axes)
// and its surface energy.
struct WulffFamily {
    std::vector<int> indices;
    double energy = 0;
    int form = -1;   // its form in the measures (0-based); -1 when an earlier family has all its faces
};

struct WulffFamilyMeasures {
    std::vector<int> indices;
    double energy = 0;
    double area = 0;
    double areaFraction = 0;    // of the (free) surface
    bool onShape = false;
};

struct InterfaceMeasures {
    std::vector<int> indices;   // of the interface plane, as given
    double contactArea = 0;
    double height = 0;          // how far the particle reaches above the interface plane
    double freeSurfaceShare = 0;   // the free surface over the whole surface
};

struct WulffMeasures {
    std::vector<WulffFamilyMeasures> families;   // one per family given, in their order
    double volume = 0;
    double surfaceArea = 0;     // the whole surface, the contact included
    double freeSurfaceArea = 0; // the surface the families make
    double weightedSurfaceEnergy = 0;
    double anisotropy = 0;
    double shapeFactor = 0;
    double effectiveRadius = 0;
    int corners = 0;
    int edges = 0;
    std::optional<InterfaceMeasures> interface;
};

// interfaceForm is the 0-based form of the interface, or -1. The
// interface's indices and height (the particle's reach above its plane,
// analysis/support_value.h) are the caller's, read only with an interface.
WulffMeasures MeasureWulff(const CrystalMeasures& measures, std::span<const WulffFamily> families, int interfaceForm,
                           const InterfaceMeasures& interface = {});

} // namespace quanvex
