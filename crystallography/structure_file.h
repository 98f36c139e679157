// Crystal structure files (CIF, mmCIF) as far as a habit and its atoms need
// them: the cell, what the file says of its symmetry and, when asked for, its
// atom sites, read by the structure module.
//
//   ModuleTable<StructureReader> opened = OpenStructureModule();
//   StructureFile file = opened.table->read("urea.cif", "");   // "" for the first block with a cell
//   if (!file.ok()) refuse(file.Message());                    // "urea.cif:12: ..."
//   file.lengths[0];                  // "5.565": the text, its uncertainty "(3)" dropped
//   file.symmetry.operations;         // "x,y,z", "-x,-y,z", ... when the file lists them
//   StructureFile atoms = opened.table->readWithSites("halite.cif", "");
//   atoms.sites[0];                   // {"Na1", "Na", {0, 0, 0}, 1}: as listed, not yet expanded
//
// The symmetry is taken as the file gives it; which of its statements wins is
// decided by crystallography/structure_symmetry.h. The reader throws nothing:
// a file that is not CIF, a block that is not there and a block without a
// cell come back as errors with the file's name and, where it has one, the line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crystallography/symmetry_operation.h"
#include "platform/program_module.h"

namespace quanvex {

// What a data block says of its symmetry, each item empty when absent.
struct StructureSymmetryTexts {
    std::vector<std::string> operations;   // "-x+1/2, y+1/2, -z+1/2" as written
    std::string operationsTag;             // the tag they came under
    std::string hall;                      // "-P 2yn"
    std::string hermannMauguin;            // "P 1 21/n 1", "R -3 m :H"
    std::string number;                    // "14"
};

// One atom site as the file lists it: of the asymmetric unit, before its
// symmetry makes the other atoms of the cell (crystallography/unit_cell_atoms.h).
struct AtomSite {
    std::string label;                // "Na1"; made from the element and the row ("Na3") when absent
    std::string element;              // "Na": the type symbol's element, else the label's
    std::array<double, 3> position{}; // fractional x, y, z, uncertainty dropped
    double occupancy = 1;             // 1 when not given
};

struct StructureFile {
    std::string path;
    std::string error;   // empty when read
    int errorLine = 0;   // 0 when the fault has no line
    int systemError = 0; // errno of a file that could not be opened or read, else 0
    std::string block;   // the data block read
    int blocksWithCell = 0;
    std::array<std::string, 3> lengths;   // a, b, c as written, without uncertainty
    std::array<std::string, 3> angles;    // alpha, beta, gamma
    StructureSymmetryTexts symmetry;
    // Read by readWithSites only: _atom_site_label, _atom_site_type_symbol,
    // _atom_site_fract_x/y/z and _atom_site_occupancy (or their mmCIF forms
    // with a point); an mmCIF file's Cartesian _atom_site.Cartn_x/y/z, of its
    // first model, are made fractional in the PDB's frame (a along x, b in
    // the xy plane).
    std::vector<AtomSite> sites;

    bool ok() const { return error.empty(); }
    // "path:line: error", or "path: error".
    std::string Message() const;
};

// Operations read from texts, or why they could not be.
struct ParsedOperations {
    std::vector<SymmetryOperation> operations;
    std::string problem;   // empty when read
};

// The space-group type of a list of operations in any setting.
struct IdentifiedOperations {
    int number = 0;        // 1 to 230; 0 when they are no space group
};

struct StructureReader {
    // blockName empty: the first block with a cell; else the block of that
    // name in any letter case, as CIF compares them.
    StructureFile (*read)(const std::string& path, const std::string& blockName);
    // "x,-y,z+1/2" and the like, one operation each; a translation may be
    // written with decimals ("0.5-x", "z+0.3333"), each a whole 24th of the cell.
    ParsedOperations (*parseOperations)(const std::vector<std::string>& texts);
    // Every operation of a Hall symbol, centring translations included.
    ParsedOperations (*operationsOfHall)(std::string_view hall);
    // Lattice: the cell's basis vectors as columns, for the tolerance of the search.
    IdentifiedOperations (*identify)(const std::vector<SymmetryOperation>& operations, const double lattice[3][3]);
    // read, and the block's atom sites; a block without them, a site without
    // coordinates or an element that is none are errors naming the block or site.
    StructureFile (*readWithSites)(const std::string& path, const std::string& blockName);
};

inline constexpr const char* StructureModuleName = "libquanvex_structures.so";
// The module's one entry point, extern "C":
//   const quanvex::StructureReader* quanvex_structure_reader();
inline constexpr const char* StructureModuleEntry = "quanvex_structure_reader";

ModuleTable<StructureReader> OpenStructureModule();

// The reader linked in, for tests and tools that link the library
// quanvex_structures; the program opens the module instead.
const StructureReader& LinkedStructureReader();

// Whether a source names a structure file rather than a description: its name
// ends in .cif or .mmcif (any case), or its first word is a CIF data block
// header (data_...) or the CIF magic comment (#\#CIF).
bool IsStructureFile(const std::string& path);

} // namespace quanvex
