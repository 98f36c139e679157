/*
 * Writes a list of atoms as the text of an extended XYZ, CIF or PDB file, the kind being chosen
 * from a path's ending. Each encoder returns the whole file as one string, and a dispatcher picks
 * the encoder. CIF and PDB describe a rectangular box sized from the atoms, while XYZ writes the
 * cell the list carries. Only the PDB encoder can refuse, because its columns are of fixed width;
 * it then returns empty text and fills the problem.
 */
#include "export/atom_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/text_stream.h"

namespace quanvex {
namespace {

// printf's %.<decimals>f without a sign on a value that rounds to 0.
std::string Fixed(double value, int decimals)
{
    std::string text = FixedNumber(value, decimals);
    // The search finds a character other than sign, zero and point only if the rounded value is
    // not zero: "-0.000" loses its sign, "-0.050" keeps it.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Right-aligned in width columns.
std::string Column(const std::string& text, std::size_t width)
{
    // Text that is too long is returned uncut and would shift the columns after it, so a caller
    // must check the length where that can happen.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    // The size test comes first, since the unsigned subtraction would wrap for a text shorter than
    // the ending.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A serial number in five columns: decimal to 99999, then hybrid-36 (A0000 ...,
// then a0000 ...), as the PDB's readers take larger numbers.
std::string Serial(std::size_t number)
{
    // Block counts the five-character codes that begin with a letter, 43670016 for each letter
    // case.
    constexpr std::size_t Decimal = 100000, Block = 26ull * 36 * 36 * 36 * 36;
    if (number < Decimal)
        return Column(std::to_string(number), 5);
    number -= Decimal;
    const char* digits = number < Block ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    // The added 10 * 36^4 makes the leading digit at least 10, which is a letter. Thus 100000
    // leaves 0 and gives A0000, and 43770016 leaves exactly Block and gives a0000.
    std::size_t value = (number < Block ? number : number - Block) + 10ull * 36 * 36 * 36 * 36;
    std::string text(5, '0');
    for (int i = 4; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value % 36];
        value /= 36;
    }
    return text;
}

} // namespace

std::optional<AtomFileKind> AtomFileKindOfPath(const std::string& path)
{
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The longer ending needs its own test: "p.extxyz" ends in "txyz", not in ".xyz".
    if (EndsWith(lower, ".xyz") || EndsWith(lower, ".extxyz"))
        return AtomFileKind::Xyz;
    if (EndsWith(lower, ".cif"))
        return AtomFileKind::Cif;
    if (EndsWith(lower, ".pdb") || EndsWith(lower, ".ent"))
        return AtomFileKind::Pdb;
    return std::nullopt;
}

Vec3 BoxHalfEdges(const AtomList& atoms)
{
    // Starting from zero gives an empty list a box made of the margin alone. Taking the largest
    // absolute coordinate keeps the box centred on the origin, even for a lopsided particle.
    Vec3 reach{0, 0, 0};
    for (const Vec3& p : atoms.positions)
        for (std::size_t k = 0; k < 3; ++k)
            reach[k] = std::max(reach[k], std::fabs(p[k]));
    // The half edges come out as whole numbers, so the CIF remark loses nothing by giving the
    // corner to one decimal.
    for (double& half : reach)
        half = std::ceil(half + BoxMargin);
    return reach;
}

std::string EncodeExtendedXyz(const AtomList& atoms)
{
    std::string text = std::to_string(atoms.positions.size()) + "\nLattice=\"";
    // The sum is zero only for the very first number, so the nine entries are separated by single
    // spaces with none after the quote.
    for (std::size_t e = 0; e < 3; ++e)
        for (std::size_t k = 0; k < 3; ++k)
            text += (e + k == 0 ? "" : " ") + Fixed(atoms.cell[e][k], 8);
    text += "\" Properties=species:S:1:pos:R:3 pbc=\"F F F\"\n";
    for (std::size_t a = 0; a < atoms.positions.size(); ++a) {
        const Vec3& p = atoms.positions[a];
        text += atoms.elements[atoms.elementOf[a]] + " " + Fixed(p[0], 8) + " " + Fixed(p[1], 8) + " " +
                Fixed(p[2], 8) + "\n";
    }
    return text;
}

std::string EncodeAtomCif(const AtomList& atoms)
{
    const Vec3 half = BoxHalfEdges(atoms);
    std::string text = "# " + std::to_string(atoms.positions.size()) +
                       " atoms of a crystal particle, written by QUANVEX, in a box of space group P 1.\n"
                       "# The box's corner is at (" +
                       Fixed(-half[0], 1) + ", " + Fixed(-half[1], 1) + ", " + Fixed(-half[2], 1) +
                       ") Angstrom of the particle's frame: its centre is the crystal's centre.\n"
                       "data_particle\n";
    const char* names[3] = {"a", "b", "c"};
    for (std::size_t k = 0; k < 3; ++k)
        text += std::string("_cell_length_") + names[k] + " " + Fixed(2 * half[k], 4) + "\n";
    text += "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
            "_space_group_name_H-M_alt 'P 1'\n_space_group_IT_number 1\n"
            "loop_\n_space_group_symop_operation_xyz\n'x, y, z'\n"
            "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n";
    // One counter per entry of the element list numbers the labels: atoms Na, Cl, Na become Na1,
    // Cl1, Na2.
    std::vector<std::size_t> running(atoms.elements.size(), 0);
    for (std::size_t a = 0; a < atoms.positions.size(); ++a) {
        const std::string& element = atoms.elements[atoms.elementOf[a]];
        text += element + std::to_string(++running[atoms.elementOf[a]]) + " " + element;
        // Adding the half edge moves the origin from the box's centre to its corner before
        // dividing by the full edge. With a half edge of 10, x = -4 becomes 0.3 and the centre
        // 0.5. The margin is what keeps atoms off the faces.
        for (std::size_t k = 0; k < 3; ++k)
            text += " " + Fixed((atoms.positions[a][k] + half[k]) / (2 * half[k]), 10);
        text += "\n";
    }
    return text;
}

std::string EncodePdb(const AtomList& atoms, std::string& problem)
{
    // The box supplies only the edges in CRYST1. Coordinates stay in the particle's own frame,
    // unlike the CIF's, so negative values are normal here.
    const Vec3 half = BoxHalfEdges(atoms);
    std::string text = "REMARK   1 " + std::to_string(atoms.positions.size()) +
                       " ATOMS OF A CRYSTAL PARTICLE, WRITTEN BY QUANVEX\n"
                       "CRYST1" +
                       Column(Fixed(2 * half[0], 3), 9) + Column(Fixed(2 * half[1], 3), 9) +
                       Column(Fixed(2 * half[2], 3), 9) + "  90.00  90.00  90.00 P 1           1\n";
    for (std::size_t a = 0; a < atoms.positions.size(); ++a) {
        const std::string element = Upper(atoms.elements[atoms.elementOf[a]]);
        std::string coordinates;
        for (double x : atoms.positions[a]) {
            const std::string number = Fixed(x, 3);
            // The rounded text is measured, not the number: 9999.9996 becomes "10000.000", nine
            // characters, and is refused. The first such atom ends the encoding, and the text
            // built so far is discarded.
            if (number.size() > 8) {
                problem = "atom " + std::to_string(a + 1) + " lies " + Fixed(x, 3) +
                          " Angstrom out, beyond what the PDB's coordinate columns hold (-999.999 to 9999.999)";
                return "";
            }
            coordinates += Column(number, 8);
        }
        // Columns: serial 7-11, name 13-16 (a one-letter element from 14), residue 18-20,
        // chain 22, residue number 23-26, x y z 31-54, occupancy, B, element 77-78.
        const std::string name = element.size() == 1 ? " " + element + "  " : element + std::string(4 - element.size(), ' ');
        // The literal blanks are part of the layout: one before the name fills column 12, and ten
        // after the B value lead to the element in column 77. Changing any width here moves the
        // fields behind it.
        text += "HETATM" + Serial(a + 1) + " " + name + " UNL A   1    " + coordinates +
                "  1.00  0.00          " + Column(element, 2) + "  \n";
    }
    text += "END\n";
    return text;
}

std::string EncodeAtomFile(const AtomList& atoms, AtomFileKind kind, std::string& problem)
{
    // The problem is not cleared here or in the encoders, so pass it in empty if it is to tell
    // success from failure.
    switch (kind) {
    case AtomFileKind::Xyz: return EncodeExtendedXyz(atoms);
    case AtomFileKind::Cif: return EncodeAtomCif(atoms);
    case AtomFileKind::Pdb: return EncodePdb(atoms, problem);
    }
    return "";
}

} // namespace quanvex
