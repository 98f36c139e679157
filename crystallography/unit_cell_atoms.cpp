/*
 * Fills one unit cell with atoms and finds the shortest distance between atoms of the resulting
 * crystal. Filling moves each site by the operations, wraps the images and drops repeats; the
 * search then takes such a list with the same edges and tries lattice translations for each pair.
 * Both compare lengths in space, not in fractional coordinates, against one tolerance.
 */
#include "crystallography/unit_cell_atoms.h"

#include <algorithm>
#include <cmath>

namespace quanvex {
std::array<double, 3> IntoCell(const std::array<double, 3>& fractional)
{
    std::array<double, 3> inside{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Subtracting the floor also handles negatives: -0.25 becomes 0.75. A tiny negative such
        // as -1e-20 rounds to exactly 1, which the next test turns into 0.
        inside[i] = fractional[i] - std::floor(fractional[i]);
        if (inside[i] >= 1)
            inside[i] = 0;
    }
    return inside;
}

std::vector<AtomSite> AtomsOfUnitCell(const std::vector<AtomSite>& sites,
                                      const std::vector<SymmetryOperation>& operations, const Mat33& edges)
{
    std::vector<AtomSite> atoms;
    for (const AtomSite& site : sites) {
        // Repeats are sought from here on, so only images of the current site are compared.
        const std::size_t first = atoms.size();
        const auto add = [&](const std::array<double, 3>& f) {
            const std::array<double, 3> inside = IntoCell(f);
            for (std::size_t a = first; a < atoms.size(); ++a) {
                std::array<double, 3> apart{};
                // Taking off the nearest whole number compares across cell faces: 0.9999999 and
                // 0.0000001 come out 2e-7 apart, not almost 1.
                for (std::size_t i = 0; i < 3; ++i)
                    apart[i] = inside[i] - atoms[a].position[i] - std::round(inside[i] - atoms[a].position[i]);
                if (Length(LatticeDirection(edges, apart)) < SameAtomDistance)
                    return;
            }
            AtomSite atom = site;
            atom.position = inside;
            atoms.push_back(std::move(atom));
        };
        // The listed position goes in first and so is the one kept; the identity's image is then
        // dropped as a repeat.
        add(site.position);
        for (const SymmetryOperation& operation : operations) {
            std::array<double, 3> moved = operation.translation;
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j)
                    moved[i] += operation.rotation[i][j] * site.position[j];
            add(moved);
        }
    }
    return atoms;
}

double ShortestAtomDistance(const std::vector<AtomSite>& atoms, const Mat33& edges)
{
    if (atoms.empty())
        return 0;
    // An atom and its own image one edge away bound the answer.
    double shortest = std::min({Length(edges[0]), Length(edges[1]), Length(edges[2])});
    const Mat33 reciprocal = ReciprocalRows(edges);
    // Starting j at i includes an atom's own translated images; its zero distance to itself fails
    // the lower limit below.
    for (std::size_t i = 0; i < atoms.size(); ++i)
        for (std::size_t j = i; j < atoms.size(); ++j) {
            std::array<double, 3> apart{};
            for (std::size_t k = 0; k < 3; ++k)
                apart[k] = atoms[j].position[k] - atoms[i].position[k];
            // A pair nearer than shortest has each coordinate of its
            // difference within shortest |r_k| of 0.
            std::array<long, 3> low{}, high{};
            for (std::size_t k = 0; k < 3; ++k) {
                // With a reach of 0.3 and a difference of 0.9, the bounds are ceil(-1.2) = -1 and
                // floor(-0.6) = -1, so one translation is tried. The reach shrinks as shorter
                // pairs are found.
                const double reach = shortest * Length(reciprocal[k]);
                low[k] = static_cast<long>(std::ceil(-reach - apart[k]));
                high[k] = static_cast<long>(std::floor(reach - apart[k]));
            }
            for (long u = low[0]; u <= high[0]; ++u)
                for (long v = low[1]; v <= high[1]; ++v)
                    for (long w = low[2]; w <= high[2]; ++w) {
                        const double d = Length(LatticeDirection(edges, {apart[0] + double(u), apart[1] + double(v),
                                                                apart[2] + double(w)}));
                        if (d >= SameAtomDistance && d < shortest)
                            shortest = d;
                    }
        }
    return shortest;
}

} // namespace quanvex
