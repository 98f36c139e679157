// The atoms of a crystal structure inside a built crystal: a particle of any
// crystal's shape (a Wulff shape among them) filled with its structure, for
// simulations, and written as extended XYZ, CIF or PDB.
//
//   AtomStructureResult read = ReadAtomStructure("halite.cif", "");   // "" for the first block with a cell
//   if (!read.ok()) refuse(read.problem);                 // no atom sites, a site without an element, ...
//   ParticleRequest request;
//   request.diameter = 4.0;                               // nm, the effective diameter; or request.count = 5000
//   request.centre = "Na1";                               // the crystal's centre on that site; "" the cell origin
//   ParticleResult made = AtomsInCrystal(crystal, read.structure, request);
//   if (!made.ok()) refuse(made.problem);                 // open crystal, size <= 0, more than 10 million atoms
//   made.particle.counts;                                 // {{"Na", 2123}, {"Cl", 2046}}
//   const std::string inputs[] = {crystal.file, read.structure.path};
//   Problem written = WriteParticle(made.particle, "particle.xyz", std::nullopt, inputs);
//
// The particle is the crystal's polyhedron magnified by a scale s about its
// centre O (the origin of its faces' central distances): the faces' exact
// planes in double (analysis/exact_planes.h), in the crystal's model frame,
// with the structure's cell put in the same frame (its edges as the cell
// frame has them, c along z, turned half a turn about y). O sits on the
// lattice point (0, 0, 0) of the cell, or on the named atom site. Every atom
// of the lattice whose place is inside every plane is kept (n.x <= s d, to
// within 1e-9 of s times the largest central distance: atoms on a face stay).
// Central distances times s are Angstrom, as the structure's cell is.
// s comes from
//  - an effective diameter D in nm: the diameter of the sphere of the
//    particle's volume, 2 (3 V s^3 / 4 pi)^(1/3) = 10 D Angstrom, V the
//    crystal's volume at its central distances; or
//  - an atom count N: the smallest s at which at least N atoms are inside,
//    found by bisection (analysis/particle_atoms.h), then widened by 1e-9 of
//    itself: atoms that enter together (a shell of equivalent atoms) all come
//    in, so there may be more.
// An atom is on the surface when it lies within one nearest-neighbour
// distance of a face's plane, nearer than that distance (the next layer of a
// simple cubic {100} face, one distance deep, is not): the shortest distance
// between two atoms of the structure, computed over its cell's translations.
//
// Everything here may run on many threads at once, as the rest of the API.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/crystal.h"
#include "api/problem.h"
#include "crystallography/space_group_database.h"
#include "crystallography/structure_file.h"
#include "export/atom_files.h"
#include "model/crystal_model.h"

namespace quanvex {

// A structure's atoms, one unit cell of them.
struct AtomStructure {
    std::string path;                 // as given
    std::string origin;               // "halite.cif (block halite): F 4/m -3 2/m (No. 225) from ..."
    Cell cell;
    std::vector<AtomSite> sites;      // as the file lists them
    std::vector<AtomSite> atoms;      // the cell's, the sites moved by the space group's operations
    double nearest = 0;               // the shortest distance between two atoms, Angstrom
    std::vector<std::string> warnings;
};

struct AtomStructureResult {
    Problem problem;
    AtomStructure structure;
    bool ok() const { return problem.ok(); }
};

// A structure file's cell, symmetry (as a habit takes it, see
// crystallography/structure_symmetry.h) and atom sites, through the
// structure and space-group modules.
AtomStructureResult ReadAtomStructure(const std::string& path, const std::string& block);
// The same of a file read already, with the reader and database at hand
// (tests and tools link them).
AtomStructureResult AtomStructureOf(const StructureFile& file, const StructureReader& reader,
                                    const SpaceGroupDatabase& database);

// How messages name the request's values: "size", or "--size" on a command line.
struct ParticleWords {
    std::string size = "size";
    std::string count = "count";
    std::string centre = "centre";
};

struct ParticleRequest {
    std::optional<double> diameter;   // nm: the effective diameter
    std::optional<long long> count;   // at least this many atoms
    std::string centre;               // an atom site's label; "" for the cell's origin
    ParticleWords words;
};

// No particle is made of more atoms than this.
inline constexpr std::size_t MostParticleAtoms = 10'000'000;

struct Particle {
    AtomList atoms;                   // positions from the crystal's centre, Angstrom; cell in the same frame
    std::vector<bool> surface;        // for each atom
    std::vector<std::pair<std::string, std::size_t>> counts;   // by element, in the order of atoms.elements
    std::size_t surfaceAtoms = 0;
    double scale = 0;                 // Angstrom per unit of the crystal's central distances
    double diameter = 0;              // the effective diameter reached, nm
    double nearest = 0;               // Angstrom: the surface's depth
    std::vector<std::string> notes;   // how the scale was found, one line each
    std::vector<std::string> warnings;
};

struct ParticleResult {
    Problem problem;
    Particle particle;
    bool ok() const { return problem.ok(); }
};

// Exactly one of diameter and count; refused: both or neither, a diameter
// not above 0, a count below 1 or above the most, a centre that names no
// site, an open crystal, a count when the centre is not inside every face,
// and more atoms than MostParticleAtoms.
ParticleResult AtomsInCrystal(const HeldCrystal& crystal, const AtomStructure& structure,
                              const ParticleRequest& request);

// Writes the atoms as kind, or as the path's ending names (AtomFileKindOfPath)
// when kind is not given. Nothing is written over an input (SameFileProblem):
// inputs are the crystal's file and the structure's, "" passed over.
Problem WriteParticle(const AtomList& atoms, const std::string& path, std::optional<AtomFileKind> kind,
                      std::span<const std::string> inputs);

} // namespace quanvex
