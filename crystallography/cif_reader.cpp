// Structure files read with gemmi, the only place that meets it: linked into
// the structure module and the tests (library quanvex_structures), never into
// the program itself. Space-group types are identified with spglib.
#include <spglib.h>

#define GEMMI_READ_CIF_IMPLEMENTATION
#include <gemmi/cif.hpp>
#include <gemmi/elem.hpp>
#include <gemmi/symmetry.hpp>
#include <gemmi/unitcell.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>

#include "crystallography/structure_file.h"
#include "model/text_stream.h"
#include "platform/system_error.h"

namespace quanvex {
namespace {

namespace cif = gemmi::cif;

// A structure of a large protein with its atoms runs to hundreds of megabytes;
// a file beyond this is no structure file anyone means to read.
constexpr std::streamoff LargestFile = std::streamoff{1} << 30;

StructureFile Failure(const std::string& path, const std::string& error, int line = 0, int systemError = 0)
{
    StructureFile file;
    file.path = path;
    file.error = error;
    file.errorLine = line;
    file.systemError = systemError;
    return file;
}

// A value as one line: a text field may hold line ends, and messages quote values.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

// The value of the first of the tags the block has as a single value, as
// text without quotes; "" when none has one ("?" and "." count as none).
std::string FirstValue(cif::Block& block, std::initializer_list<const char*> tags)
{
    // The order of the tags is their order of preference: a later tag is tried when the earlier
    // ones are absent or null. The null test is made on the raw value, before as_string strips the
    // quotes, because a quoted '?' is real text and a bare ? is not.
    for (const char* tag : tags) {
        if (const std::string* value = block.find_value(tag))
            if (!cif::is_null(*value))
                return OneLine(cif::as_string(*value));
        // A loop of one row says it as well as a pair does.
        cif::Column column = block.find_values(tag);
        // Loops with several rows are passed over, since no single row could speak for the block.
        if (column.length() == 1 && !cif::is_null(column[0]))
            return OneLine(cif::as_string(column[0]));
    }
    return "";
}

// "8.7038(14)" -> "8.7038".
std::string WithoutUncertainty(std::string text)
{
    // Cuts from the first bracket, and just when the text also ends with one: "90(2)" becomes
    // "90", while "90(2)x" stays whole and fails later as a number.
    const std::size_t open = text.find('(');
    if (open != std::string::npos && !text.empty() && text.back() == ')')
        text.erase(open);
    return text;
}

// CIF's block names are compared without regard to case.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal with three iterators reads as many
    // characters of b as a has. The casts matter since tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasCell(cif::Block& block)
{
    // Looks at the a edge alone; the other lengths and the angles may still be missing from a
    // block that passes.
    return !FirstValue(block, {"_cell_length_a", "_cell.length_a"}).empty();
}

void ReadSymmetry(cif::Block& block, StructureSymmetryTexts& symmetry)
{
    for (const char* tag : {"_space_group_symop_operation_xyz", "_space_group_symop.operation_xyz",
                            "_symmetry_equiv_pos_as_xyz", "_symmetry_equiv.pos_as_xyz"}) {
        // Takes the operations from the first tag that gives at least one, and never mixes two
        // lists. A column holding nothing but null values adds none, so the search goes on to the
        // next tag.
        cif::Column column = block.find_values(tag);
        if (column.length() == 0)
            continue;
        for (const std::string& value : column)
            if (!cif::is_null(value))
                symmetry.operations.push_back(OneLine(cif::as_string(value)));
        if (!symmetry.operations.empty()) {
            symmetry.operationsTag = tag;
            break;
        }
    }
    // These texts are read even when operations were found; choosing between them is left to the
    // user of the structure.
    symmetry.hall = FirstValue(block, {"_space_group_name_Hall", "_symmetry_space_group_name_Hall",
                                       "_space_group.name_Hall", "_symmetry.space_group_name_Hall"});
    symmetry.hermannMauguin =
        FirstValue(block, {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M",
                           "_space_group.name_H-M_alt", "_symmetry.space_group_name_H-M"});
    symmetry.number = FirstValue(block, {"_space_group_IT_number", "_symmetry_Int_Tables_number",
                                         "_space_group.IT_number", "_symmetry.Int_Tables_number"});
}

// The element a type symbol ("Na1+", "NA", "O2-") or a label ("Na1", "O1A",
// "Cl2") names, by its leading letters: two of a type symbol in any case, two
// of a label only with the second small ("CA1" is carbon, "Ca1" calcium),
// else the first alone. "" when they name none.
std::string ElementOf(const std::string& text, bool typeSymbol)
{
    // Counts at most two leading letters: "Na1+" gives 2, "O2-" gives 1, and "1H" gives 0 and so
    // no element.
    std::size_t letters = 0;
    while (letters < text.size() && letters < 2 && std::isalpha(static_cast<unsigned char>(text[letters])))
        ++letters;
    // When two letters name no element the first is still tried: "Ow1" fails as Ow and becomes
    // oxygen.
    if (letters == 2 && (typeSymbol || std::islower(static_cast<unsigned char>(text[1])))) {
        const gemmi::El two = gemmi::find_element(text.substr(0, 2).c_str());
        if (two != gemmi::El::X)
            return gemmi::element_name(two);
    }
    if (letters == 0)
        return "";
    // El::X is what gemmi gives for an unknown symbol, so it is turned into the empty string that
    // callers test for.
    const gemmi::El one = gemmi::find_element(text.substr(0, 1).c_str());
    return one == gemmi::El::X ? "" : gemmi::element_name(one);
}

// The number of a value, its uncertainty dropped; nothing for "?", "." and text.
std::optional<double> NumberOf(const std::string& value)
{
    if (cif::is_null(value))
        return std::nullopt;
    return ParseFiniteDouble(WithoutUncertainty(cif::as_string(value)));
}

// The first of the tags the block has as a column, with the tag found.
struct FoundColumn {
    // A tag left null means that no column was found, and callers test that rather than the
    // column. When set it points to a string literal from the caller's list, so it stays valid and
    // can be quoted in messages.
    cif::Column column;
    const char* tag = nullptr;
};

FoundColumn ColumnOf(cif::Block& block, std::initializer_list<const char*> tags)
{
    for (const char* tag : tags)
        if (cif::Column column = block.find_values(tag); column.length() > 0)
            return {column, tag};
    return {};
}

// Beyond this a coordinate, fractional or in Angstrom, places no atom of a structure.
constexpr double LargestCoordinate = 1e6;

// The atom sites of a block, or the problem that stops them.
std::string ReadSites(cif::Block& block, const StructureFile& file, std::vector<AtomSite>& sites)
{
    // Fills sites in row order and returns "" or the first problem. It reads the cell texts and
    // the block name from file, so the caller must set those first. On a problem sites may already
    // hold some atoms, and the caller throws them away.
    FoundColumn label = ColumnOf(block, {"_atom_site_label", "_atom_site.label", "_atom_site.label_atom_id"});
    FoundColumn type = ColumnOf(block, {"_atom_site_type_symbol", "_atom_site.type_symbol"});
    FoundColumn occupancy = ColumnOf(block, {"_atom_site_occupancy", "_atom_site.occupancy"});
    FoundColumn x = ColumnOf(block, {"_atom_site_fract_x", "_atom_site.fract_x"});
    FoundColumn y = ColumnOf(block, {"_atom_site_fract_y", "_atom_site.fract_y"});
    FoundColumn z = ColumnOf(block, {"_atom_site_fract_z", "_atom_site.fract_z"});
    // A macromolecular file places its atoms in Angstrom, in the PDB's frame.
    std::optional<gemmi::UnitCell> cartesian;
    FoundColumn model;
    // Cartesian columns are tried just when all three fractional ones are absent. A block with
    // fractional x alone keeps to the fractional tags and is refused below for the missing two.
    if (!x.tag && !y.tag && !z.tag) {
        x = ColumnOf(block, {"_atom_site.Cartn_x"});
        y = ColumnOf(block, {"_atom_site.Cartn_y"});
        z = ColumnOf(block, {"_atom_site.Cartn_z"});
        model = ColumnOf(block, {"_atom_site.pdbx_PDB_model_num"});
        if (x.tag && y.tag && z.tag) {
            double cell[6];
            for (int i = 0; i < 3; ++i) {
                cell[i] = ParseFiniteDouble(file.lengths[i]).value_or(0);
                // An angle not given counts as 90 degrees, while a text that is no number becomes
                // 0.
                cell[i + 3] = file.angles[i].empty() ? 90 : ParseFiniteDouble(file.angles[i]).value_or(0);
            }
            cartesian.emplace(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
            if (!cartesian->is_crystal())
                return "the cell makes no cell to place the atoms of _atom_site.Cartn_x in";
        }
    }
    if (!x.tag && !y.tag && !z.tag)
        return "has no atom sites (_atom_site_fract_x, _y, _z) in block " + file.block;
    if (!x.tag || !y.tag || !z.tag)
        return "the atom sites of block " + file.block + " need all three of " +
               std::string(cartesian ? "_atom_site.Cartn_x, _y, _z" : "_atom_site_fract_x, _y, _z");
    if (!label.tag && !type.tag)
        return "the atom sites of block " + file.block + " have neither _atom_site_label nor _atom_site_type_symbol";
    // The x column sets the number of rows; the other columns are checked against their own
    // lengths below, so a shorter one cannot be read past its end.
    const int rows = x.column.length();
    // The first row decides which model is kept, whatever its number is, and rows of other models
    // are skipped. Without this the atoms of an ensemble would lie on top of each other.
    const std::string firstModel = model.tag ? model.column[0] : "";
    for (int row = 0; row < rows; ++row) {
        if (model.tag && model.column[row] != firstModel)
            continue;   // the first model of an NMR ensemble
        AtomSite site;
        const std::string labelText = label.tag && row < label.column.length() && !cif::is_null(label.column[row])
                                          ? OneLine(cif::as_string(label.column[row]))
                                          : "";
        const std::string typeText = type.tag && row < type.column.length() && !cif::is_null(type.column[row])
                                         ? OneLine(cif::as_string(type.column[row]))
                                         : "";
        // The name used in messages: the label, or the row counted from 1 when there is none.
        const std::string named = labelText.empty() ? "row " + std::to_string(row + 1) : labelText;
        // The type symbol goes before the label because a label is ambiguous: "CA1" alone reads as
        // carbon, but with type symbol "CA" the site is calcium.
        site.element = typeText.empty() ? ElementOf(labelText, false) : ElementOf(typeText, true);
        if (site.element.empty())
            return "the atom site " + named + " names no element (" +
                   (typeText.empty() ? "label " + labelText : "type symbol " + typeText) + ")";
        // A site without a label gets its element and row number, so a sodium in the fifth row
        // becomes "Na5". Skipped rows count too.
        site.label = labelText.empty() ? site.element + std::to_string(row + 1) : labelText;
        FoundColumn* axes[3] = {&x, &y, &z};
        for (int i = 0; i < 3; ++i) {
            cif::Column& column = axes[i]->column;
            const std::optional<double> value = row < column.length() ? NumberOf(column[row]) : std::nullopt;
            if (!value)
                return "the atom site " + named + " has no number for " + axes[i]->tag;
            // The limit is tested on the value as the file gives it, before any conversion, so it
            // is in cell edges for fractional columns and in Angstrom for Cartesian ones.
            if (std::fabs(*value) > LargestCoordinate)
                return "the atom site " + named + " lies too far out: " + axes[i]->tag + " is " + GeneralNumber(*value);
            site.position[static_cast<std::size_t>(i)] = *value;
        }
        if (cartesian) {
            // Sites leave here as fractions of the cell edges whichever columns they came from, so
            // later code need not know the difference.
            const gemmi::Fractional f = cartesian->fractionalize(
                gemmi::Position(site.position[0], site.position[1], site.position[2]));
            site.position = {f.x, f.y, f.z};
        }
        // An absent or null occupancy leaves the default of AtomSite in place. A value that is
        // present but unreadable, or outside 0 to 1, refuses the whole file, so "1.2" is not cut
        // down to 1.
        if (occupancy.tag && row < occupancy.column.length() && !cif::is_null(occupancy.column[row])) {
            const std::optional<double> value = NumberOf(occupancy.column[row]);
            if (!value || *value < 0 || *value > 1)
                return "the atom site " + named + " has an occupancy that is no number from 0 to 1";
            site.occupancy = *value;
        }
        sites.push_back(std::move(site));
    }
    return "";
}

// Reads the whole file into memory, parses it, picks one block and copies its cell, symmetry and,
// when asked, its sites as text and numbers. Each way to fail returns a Failure with a message
// that reads on from the path.
StructureFile ReadStructureFile(const std::string& path, const std::string& blockName, bool withSites)
{
    // Only ordinary files are read: a pipe or a device could block or never end.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // errno is saved first, because building the message may make calls that change it.
        const int error = errno;
        return Failure(path, std::string("cannot be read: ") + SystemErrorText(error), 0, error);
    }
    if (!S_ISREG(status.st_mode))
        return Failure(path, "cannot be read: not a file", 0, S_ISDIR(status.st_mode) ? EISDIR : 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int error = errno;
        return Failure(path, std::string("cannot be read: ") + SystemErrorText(error), 0, error);
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return Failure(path, "cannot be read: not a file");
    // Checked before the buffer is made, so an oversized file costs no memory; a file of exactly 1
    // GiB still passes.
    if (size > LargestFile)
        return Failure(path, "is too large for a structure file (more than 1 GiB)");
    in.seekg(0);
    // The string is sized up front and filled in one read; a file that shrank since its size was
    // taken makes the read fail instead of leaving zero bytes at the end.
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return Failure(path, "cannot be read");
    // A byte order mark some editors put first is no part of the file.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);

    cif::Document document;
    try {
        document = cif::read_memory(text.data(), text.size(), path.c_str());
    } catch (const tao::pegtl::parse_error& error) {
        // This handler must stand before the one for std::exception, which is a base of
        // parse_error and would catch it without the line number.
        const auto& positions = error.positions();
        const int line = positions.empty() ? 0 : static_cast<int>(positions.front().line);
        return Failure(path, "is not a CIF file: " + std::string(error.message()), line);
    } catch (const std::exception& error) {
        return Failure(path, "is not a CIF file: " + std::string(error.what()));
    }
    if (document.blocks.empty())
        return Failure(path, "is not a CIF file: it has no data block");

    StructureFile file;
    file.path = path;
    // Points into document.blocks, which is not changed after parsing and lives until the function
    // returns.
    cif::Block* chosen = nullptr;
    for (cif::Block& block : document.blocks) {
        const bool withCell = HasCell(block);
        // The loop goes on after a block is chosen because blocksWithCell counts them all, which
        // tells a caller whether the choice was the only one.
        file.blocksWithCell += withCell ? 1 : 0;
        // Without a name the first block with a cell is taken. With a name the first match is
        // taken even if it has no cell, and its lengths are then empty strings.
        if (chosen == nullptr && (blockName.empty() ? withCell : SameIgnoringCase(block.name, blockName)))
            chosen = &block;
    }
    if (chosen == nullptr) {
        if (blockName.empty())
            return Failure(path, "has no data block with a cell (_cell_length_a ...)");
        std::string names;
        for (const cif::Block& block : document.blocks)
            names += (names.empty() ? "" : ", ") + block.name;
        return Failure(path, "has no data block " + blockName + "; its blocks are " + names);
    }
    file.block = chosen->name;
    const char* lengthTags[3][2] = {{"_cell_length_a", "_cell.length_a"},
                                    {"_cell_length_b", "_cell.length_b"},
                                    {"_cell_length_c", "_cell.length_c"}};
    const char* angleTags[3][2] = {{"_cell_angle_alpha", "_cell.angle_alpha"},
                                   {"_cell_angle_beta", "_cell.angle_beta"},
                                   {"_cell_angle_gamma", "_cell.angle_gamma"}};
    // The cell stays text here, with uncertainties cut off: "8.7038(14)" is kept as "8.7038". This
    // has to come before ReadSites, which parses these texts to place Cartesian atoms.
    for (int i = 0; i < 3; ++i) {
        file.lengths[i] = WithoutUncertainty(FirstValue(*chosen, {lengthTags[i][0], lengthTags[i][1]}));
        file.angles[i] = WithoutUncertainty(FirstValue(*chosen, {angleTags[i][0], angleTags[i][1]}));
    }
    ReadSymmetry(*chosen, file.symmetry);
    if (withSites)
        if (const std::string problem = ReadSites(*chosen, file, file.sites); !problem.empty())
            return Failure(path, problem);
    return file;
}

// The two functions below give ReadStructureFile the two-argument form that the table in
// LinkedStructureReader holds, without and with the atom sites.
StructureFile ReadStructure(const std::string& path, const std::string& blockName)
{
    return ReadStructureFile(path, blockName, false);
}

StructureFile ReadStructureWithSites(const std::string& path, const std::string& blockName)
{
    return ReadStructureFile(path, blockName, true);
}

// gemmi stores rotations and translations as integers in units of 1/DEN, where DEN is 24. The
// integer division for the rotation is exact provided each entry is a multiple of DEN, which
// ParseOperations checks before it calls this.
SymmetryOperation FromGemmi(const gemmi::Op& op)
{
    SymmetryOperation operation;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            operation.rotation[i][j] = op.rot[i][j] / gemmi::Op::DEN;
        // Translations into [0, 1), as the database gives them.
        const int whole = ((op.tran[i] % gemmi::Op::DEN) + gemmi::Op::DEN) % gemmi::Op::DEN;
        // A remainder in C++ keeps the sign of the left side, hence the added DEN: a translation
        // of -6 gives -6, then 18, then 0.75, the same shift as -1/4 within the cell.
        operation.translation[i] = static_cast<double>(whole) / gemmi::Op::DEN;
    }
    return operation;
}

// How far a translation written with decimals may be from its fraction: 0.33 is 1/3.
constexpr double FractionTolerance = 0.005;

// "0.5-x" as gemmi reads it, "1/2-x": each number written with a decimal
// point as its fraction; an empty problem when each is one.
std::string WithFractions(const std::string& text, std::string& problem)
{
    std::string written;
    for (std::size_t i = 0; i < text.size();) {
        // Finds the end of a run of digits and points starting at i. When no such run starts here,
        // stop equals i and the one character is copied as it is, so signs, letters, commas and
        // slashes pass through and a number is never negative.
        const std::size_t end = text.find_first_not_of("0123456789.", i);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop == i) {
            written += text[i++];
            continue;
        }
        const std::string number = text.substr(i, stop - i);
        i = stop;
        // Whole numbers stay untouched, so the "1" and "2" of "1/2" pass through as they are.
        if (number.find('.') == std::string::npos) {
            written += number;
            continue;
        }
        const std::optional<double> value = ParseFiniteDouble(number);
        // Rounds to the nearest whole step and then asks how far off that was. Both sides are
        // multiplied by TranslationSteps, so the tolerance is 0.005 of a cell edge: 0.33 is about
        // 0.0033 from 1/3 and passes.
        const long steps = value ? std::lround(*value * TranslationSteps) : 0;
        if (!value || std::fabs(*value * TranslationSteps - static_cast<double>(steps)) >
                          FractionTolerance * TranslationSteps) {
            problem = number + " is no translation of a space group (a fraction of a cell edge such as 0.5, "
                               "0.25 or 0.3333)";
            // The text returned with a problem is the unchanged input; callers must look at
            // problem first.
            return text;
        }
        // Reduces the fraction to lowest terms. For "1.0" steps equals TranslationSteps and the
        // result is "1" without a denominator; for "0.0" the gcd is TranslationSteps itself and
        // the result is "0".
        const long common = std::gcd(steps, static_cast<long>(TranslationSteps));
        written += std::to_string(steps / common);
        if (TranslationSteps / common != 1)
            written += "/" + std::to_string(TranslationSteps / common);
    }
    return written;
}

// Parses each text in turn and stops at the first bad one, with its original spelling in the
// message. Operations read before it stay in the result, so problem has to be checked before they
// are used.
ParsedOperations ParseOperations(const std::vector<std::string>& texts)
{
    ParsedOperations parsed;
    for (const std::string& text : texts) {
        try {
            std::string decimals;
            const std::string fractions = WithFractions(text, decimals);
            if (!decimals.empty()) {
                parsed.problem = "the symmetry operation '" + text + "' cannot be read: " + decimals;
                return parsed;
            }
            const gemmi::Op op = gemmi::parse_triplet(fractions);
            // The entries are scaled by DEN, so a determinant of 1 or -1 shows as DEN cubed or its
            // negative. Anything else would change the volume of the cell.
            if (op.det_rot() != gemmi::Op::DEN * gemmi::Op::DEN * gemmi::Op::DEN &&
                op.det_rot() != -gemmi::Op::DEN * gemmi::Op::DEN * gemmi::Op::DEN) {
                parsed.problem = "the symmetry operation '" + text + "' does not keep the lattice";
                return parsed;
            }
            // The determinant alone is not enough: halving one axis and doubling another also
            // gives 1, yet maps lattice points off the lattice. Each entry must be a whole number,
            // which also keeps the division in FromGemmi exact.
            for (const auto& row : op.rot)
                for (int value : row)
                    if (value % gemmi::Op::DEN != 0) {
                        parsed.problem = "the symmetry operation '" + text + "' does not keep the lattice";
                        return parsed;
                    }
            parsed.operations.push_back(FromGemmi(op));
        } catch (const std::exception& error) {
            parsed.problem = "the symmetry operation '" + text + "' cannot be read: " + error.what();
            return parsed;
        }
    }
    return parsed;
}

// Expands the symbol to the full list of operations, centring included. The string_view is copied
// into a std::string because gemmi wants a terminated C string. A symbol that cannot be read
// leaves the list empty and sets problem.
ParsedOperations OperationsOfHall(std::string_view hall)
{
    ParsedOperations parsed;
    try {
        const gemmi::GroupOps group = gemmi::symops_from_hall(std::string(hall).c_str());
        for (const gemmi::Op& op : group.all_ops_sorted())
            parsed.operations.push_back(FromGemmi(op));
    } catch (const std::exception& error) {
        parsed.problem = "the Hall symbol '" + std::string(hall) + "' cannot be read: " + error.what();
    }
    return parsed;
}

IdentifiedOperations Identify(const std::vector<SymmetryOperation>& operations, const double lattice[3][3])
{
    IdentifiedOperations identified;
    // No space group has more than 192 operations in its conventional cell (48 times 4 for
    // face-centred cubic), so a longer list is left unidentified. The bound also keeps the cast to
    // int below in range.
    if (operations.empty() || operations.size() > 192)
        return identified;
    // Arrays of fixed-size rows lie in one block of memory, which is the layout spglib's C
    // interface reads.
    const auto rotations = std::make_unique<int[][3][3]>(operations.size());
    const auto translations = std::make_unique<double[][3]>(operations.size());
    for (std::size_t n = 0; n < operations.size(); ++n)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rotations[n][i][j] = operations[n].rotation[i][j];
            translations[n][i] = operations[n].translation[i];
        }
    double basis[3][3];
    std::memcpy(basis, lattice, sizeof basis);
    // spglib judges the type from the operations together with the lattice, with 1e-5 as its
    // tolerance.
    const SpglibSpacegroupType type = spg_get_spacegroup_type_from_symmetry(
        rotations.get(), translations.get(), static_cast<int>(operations.size()), basis, 1e-5);
    // Space-group types run from 1 to 230, so another number means that no type was found; the
    // result then goes back as it was first made, without an error text.
    if (type.number < 1 || type.number > 230)
        return identified;
    identified.number = type.number;
    return identified;
}

} // namespace

const StructureReader& LinkedStructureReader()
{
    // The functions are matched to the fields of StructureReader by position, so their order must
    // follow that struct. The table is static, which keeps the returned reference valid for as
    // long as this code stays loaded.
    static constexpr StructureReader reader{ReadStructure, ParseOperations, OperationsOfHall, Identify,
                                            ReadStructureWithSites};
    return reader;
}

} // namespace quanvex
