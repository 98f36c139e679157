// Atoms written as the files simulation and structure programs read: extended
// XYZ, a CIF of space group P1, and PDB.
//
//   AtomList atoms{{"Na", "Cl"}, {0, 1, ...}, {{0, 0, 0}, {2.82, 0, 0}, ...}, cell};
//   std::string xyz = EncodeExtendedXyz(atoms);
//   std::optional<AtomFileKind> kind = AtomFileKindOfPath("particle.pdb");   // Pdb
//   std::string problem;
//   std::string text = EncodeAtomFile(atoms, *kind, problem);   // put in place with platform/output_file.h
//
// The atoms are a finite cluster, not a periodic crystal, and each file says so
// in its own way:
//  - extended XYZ: the count, then Lattice="ax ay az bx by bz cx cy cz" (the
//    structure's unit cell, in the frame of the positions),
//    Properties=species:S:1:pos:R:3 and pbc="F F F"; positions in Angstrom
//    with 8 decimals.
//  - CIF: space group P 1 in a box cell around the cluster, not the
//    structure's cell: an orthogonal box along the positions' x, y and z,
//    centred on their origin, reaching BoxMargin beyond the farthest atom
//    each way and rounded up to whole Angstrom. Fractional coordinates (10
//    decimals) are of the box, whose corner is at minus half its edges: a
//    reader's Cartesian positions are the atoms' shifted by half the box,
//    which the file's comment gives. Labels are the element and its running
//    number (Na1, Na2, ..., Cl1, ...).
//  - PDB: CRYST1 with the same box and P 1, then one HETATM record per atom
//    at its position as given (not shifted), with 3 decimals as the format
//    has room for, element in columns 77-78, all in one residue UNL (the
//    PDB's unknown ligand) of chain A, so that readers keep the atoms'
//    order; serial numbers beyond 99999 in hybrid-36. A position that does
//    not fit the columns is refused.
// Numbers are written in the C form whatever the locale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/geometry.h"

namespace quanvex {

struct AtomList {
    std::vector<std::string> elements;    // "Na", "Cl": the symbols the atoms use
    std::vector<std::uint32_t> elementOf; // each atom's, an index into elements
    std::vector<Vec3> positions;          // Angstrom
    Mat33 cell{};                         // the unit cell's edges as rows, in the positions' frame
};

// Angstrom of empty space between the farthest atom and the box's side.
inline constexpr double BoxMargin = 5.0;

enum class AtomFileKind { Xyz, Cif, Pdb };

// By the name's ending, in any case: .xyz and .extxyz, .cif, .pdb and .ent.
std::optional<AtomFileKind> AtomFileKindOfPath(const std::string& path);

// Half the box's edges along x, y and z.
Vec3 BoxHalfEdges(const AtomList& atoms);

std::string EncodeExtendedXyz(const AtomList& atoms);
std::string EncodeAtomCif(const AtomList& atoms);
// problem is set, and nothing given, when a position does not fit the columns.
std::string EncodePdb(const AtomList& atoms, std::string& problem);

// The file of a kind; for a PDB file, problem as EncodePdb sets it.
std::string EncodeAtomFile(const AtomList& atoms, AtomFileKind kind, std::string& problem);

} // namespace quanvex
