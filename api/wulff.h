// Shapes from surface energies: the Wulff construction (each face at a
// central distance proportional to its family's surface energy) and the
// Winterbottom construction (the same particle resting on a substrate).
//
//   EnergiesResult read = ReadEnergyTexts({"1,0,0=1.2", "1,1,1=0.9"}, "--energy");
//   if (!read.ok()) refuse(read.problem);                 // names the text and what is wrong
//   WulffRequest request{.cell = std::array<double, 6>{4.05, 4.05, 4.05, 90, 90, 90}, .families = read.families};
//   HeldResult shape = WulffCrystal(request);             // an ordinary held crystal: measure it, write it
//   MeasureLine line = MeasureHeld(shape.crystal);        // measure --json with its "wulff" numbers
//
// The cell and symmetry come from a description (its cell; its face lines are
// not used), a structure file (its cell and space group) or the request's
// cell; a class or space group named in the request wins over the file's.
// With none, the families are expanded by the lattice's own symmetry (the
// holohedry its cell keeps, crystallography/lattice_fit.h HolohedryOf), as
// pymatgen's WulffShape expands them. Each face of a family is
// placed at scale x its energy, so with the default scale of 1 a distance is
// an energy. A family whose faces an earlier family has already keeps them
// there and is not on the shape. Energies must be positive; an interface
// energy (the interface's energy minus the substrate's) may be any finite
// number, and its plane is one face, not a form.
//
// Nothing here prints; every call may run on many threads at once
// (api/crystal_api.h).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/wulff_measures.h"
#include "api/crystal.h"
#include "api/problem.h"

namespace quanvex {

// A family of faces and its energy, its indices as given: (h k l), or
// (h k i l) on hexagonal axes.
struct FamilyEnergy {
    std::vector<int> indices;
    double energy = 0;
};

struct EnergiesResult {
    Problem problem;
    std::vector<FamilyEnergy> families;
    bool ok() const { return problem.ok(); }
};

// "H,K,L=GAMMA" (or H,K,I,L=GAMMA) each; option names them in messages.
EnergiesResult ReadEnergyTexts(std::span<const std::string> texts, const std::string& option);
// A file of energies: a table of "h k l gamma" (or h k i l gamma) per line,
// "#" starting a comment; or JSON, either {"1,0,0": 1.2, ...} or
// [{"hkl": [1, 0, 0], "energy": 1.2}, ...].
EnergiesResult ReadEnergyFile(const std::string& path);

struct WulffRequest {
    std::string source;                        // a description or structure file; "" for cell
    std::optional<std::array<double, 6>> cell; // a, b, c, alpha, beta, gamma, when there is no source
    std::optional<StructureTexts> structure;   // a structure in memory: its cell and symmetry
    std::string symmetry;                      // a class or space group; "" for the source's or the lattice's
    std::string block;                         // of a structure file
    std::vector<FamilyEnergy> families;
    double scale = 1;                          // distance = scale x energy
    std::optional<FamilyEnergy> interface;     // the substrate's plane and the interface energy
    SourceWords words;                         // how messages name options
};

// What a held crystal built from energies keeps, to measure it as such.
struct WulffSource {
    std::vector<WulffFamily> families;   // their forms are the labels below
    std::vector<int> formOfFace;         // entry 0 unused; then the 0-based form of each face
    int interfaceForm = -1;              // the interface's form, or -1
    std::vector<int> interfaceIndices;
    double scale = 1;
    std::string symmetryNote;            // how the families were expanded, one line
};

// The crystal of the energies, or the problem: a family's energy that is not
// positive, indices that are not whole or all zero, a shape the energies leave
// open ("the energies leave the shape open towards [0 0 1]: give a family
// whose normal points there"), or more faces than a crystal holds.
HeldResult WulffCrystal(const WulffRequest& request);

// The Wulff numbers of a held crystal built from energies; nothing for another.
std::optional<WulffMeasures> MeasureHeldWulff(const HeldCrystal& crystal, const CrystalMeasures& measures);

} // namespace quanvex
