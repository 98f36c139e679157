/*
 * Turns the areas of a measured crystal into the figures of its equilibrium shape, in two passes
 * over the families. The first gathers each family's area and the totals; the second needs those
 * totals for the fractions and the spread of energies. With no free area or no volume, the figures
 * that divide by them keep their default of 0.
 */
#include "analysis/wulff_measures.h"

#include <cmath>
#include <numbers>

namespace quanvex {

WulffMeasures MeasureWulff(const CrystalMeasures& measures, std::span<const WulffFamily> families, int interfaceForm,
                           const InterfaceMeasures& interface)
{
    WulffMeasures wulff;
    wulff.volume = measures.volume;
    wulff.surfaceArea = measures.surfaceArea;
    wulff.corners = measures.vertexCount;
    wulff.edges = static_cast<int>(measures.edges.size());

    double free = 0, energyTimesArea = 0;
    for (const WulffFamily& given : families) {
        WulffFamilyMeasures family;
        family.indices = given.indices;
        family.energy = given.energy;
        // A form of -1, one beyond the measured forms or the interface's own leaves the area at 0:
        // the family stays listed but adds nothing to the sums.
        if (given.form >= 0 && static_cast<std::size_t>(given.form) < measures.forms.size() &&
            given.form != interfaceForm)
            family.area = measures.forms[static_cast<std::size_t>(given.form)].area;
        family.onShape = family.area > 0;
        free += family.area;
        energyTimesArea += family.energy * family.area;
        wulff.families.push_back(family);
    }
    wulff.freeSurfaceArea = free;
    if (free > 0) {
        wulff.weightedSurfaceEnergy = energyTimesArea / free;
        double squares = 0;
        for (WulffFamilyMeasures& family : wulff.families) {
            family.areaFraction = family.area / free;
            const double apart = family.energy - wulff.weightedSurfaceEnergy;
            // Energies 1.0 and 0.9 on areas 3 and 1 have the weighted energy 0.975; squares is
            // 0.000625 * 0.75 + 0.005625 * 0.25 = 0.001875, so the anisotropy is about 0.044.
            squares += apart * apart * family.areaFraction;
        }
        wulff.anisotropy = std::sqrt(squares) / wulff.weightedSurfaceEnergy;
    }
    if (wulff.volume > 0) {
        wulff.shapeFactor = wulff.surfaceArea / std::pow(wulff.volume, 2.0 / 3.0);
        wulff.effectiveRadius = std::cbrt(0.75 * wulff.volume / std::numbers::pi);
    }
    if (interfaceForm >= 0 && static_cast<std::size_t>(interfaceForm) < measures.forms.size()) {
        InterfaceMeasures contact = interface;
        contact.contactArea = measures.forms[static_cast<std::size_t>(interfaceForm)].area;
        contact.freeSurfaceShare = wulff.surfaceArea > 0 ? free / wulff.surfaceArea : 0;
        wulff.interface = contact;
    }
    return wulff;
}

} // namespace quanvex
