/*
 * Turns the cell and symmetry texts read from a structure file into a space group with its point
 * group, a setting name and warnings. ResolveStructure settles the cell first, because the later
 * steps measure against it, then finds a group from the file's names and another from its listed
 * operators, which win when both are there. Operations are compared as sets of integer keys, so
 * neither their order nor whole-cell translations count. Operators and Hall symbols go through
 * GroupOfOperations, other symbols and numbers through LookUp. A problem ends the work with a
 * message, while a disagreement that can be settled becomes a warning.
 */
#include "crystallography/structure_symmetry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

#include "crystallography/lattice_fit.h"
#include "crystallography/space_group.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

using OperationKey = std::array<int, 12>;

// Nine numbers for the rotation, row by row, then three for the translation in whole steps wrapped
// into one cell. Two operations that differ by a lattice vector therefore get the same key.
OperationKey KeyOf(const IntMatrix3& rotation, const std::array<double, 3>& translation)
{
    OperationKey key{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            key[static_cast<std::size_t>(3 * i + j)] = rotation[i][j];
    for (int i = 0; i < 3; ++i) {
        // Rounding absorbs decimals and floating-point error: with 24 steps to the cell, 0.3333 is
        // 7.9992 steps and becomes 8, the same as 1/3.
        const long steps = std::lround(translation[i] * TranslationSteps);
        // The remainder of a negative number is negative in C++, hence the second one: with 24
        // steps, -1/4 is -6, then 18, the key of 3/4.
        key[static_cast<std::size_t>(9 + i)] = static_cast<int>(((steps % TranslationSteps) + TranslationSteps) % TranslationSteps);
    }
    return key;
}

std::set<OperationKey> KeysOf(const std::vector<SymmetryOperation>& operations)
{
    std::set<OperationKey> keys;
    for (const SymmetryOperation& operation : operations)
        keys.insert(KeyOf(operation.rotation, operation.translation));
    return keys;
}

// Each operation once, whole translations aside.
std::vector<SymmetryOperation> Distinct(const std::vector<SymmetryOperation>& operations)
{
    std::set<OperationKey> seen;
    std::vector<SymmetryOperation> distinct;
    // The first of several equal operations is kept, in the list's order and with its translation
    // as given, not wrapped.
    for (const SymmetryOperation& operation : operations)
        if (seen.insert(KeyOf(operation.rotation, operation.translation)).second)
            distinct.push_back(operation);
    return distinct;
}

bool ReadNumber(const std::string& text, double& value)
{
    const std::optional<double> read = ParseDouble(text);
    // Infinity and NaN are refused here because NaN would pass the range checks of the callers,
    // every comparison with it being false. On failure value is left untouched.
    if (!read || !std::isfinite(*read))
        return false;
    value = *read;
    return true;
}

// The cell's basis vectors as columns: a along x, b in the xy plane.
void LatticeOf(const Cell& cell, double lattice[3][3])
{
    const double ca = std::cos(cell.alpha * DegreesToRadians), cb = std::cos(cell.beta * DegreesToRadians);
    const double cg = std::cos(cell.gamma * DegreesToRadians), sg = std::sin(cell.gamma * DegreesToRadians);
    // The y part of c follows from the angle between b and c: cos alpha = cg * cx + sg * cy.
    // CellFromTexts has turned away a gamma of 0 or 180 degrees, where sg would be zero.
    const double cx = cb, cy = (ca - cb * cg) / sg;
    // Rounding can push the difference slightly below zero in a very flat cell; the square root
    // would then be NaN.
    const double cz = std::sqrt(std::max(0.0, 1 - cx * cx - cy * cy));
    const double columns[3][3] = {{cell.a, 0, 0}, {cell.b * cg, cell.b * sg, 0}, {cell.c * cx, cell.c * cy, cell.c * cz}};
    // The vectors are written above one per row, so they are transposed here: lattice[0][1] is the
    // x part of b.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            lattice[row][column] = columns[column][row];
}

// "P -4 2_1 m" as crystallographers print it: "P -4 21 m".
std::string Printed(std::string symbol)
{
    symbol.erase(std::remove(symbol.begin(), symbol.end(), '_'), symbol.end());
    return symbol;
}

bool IsRhombohedralLattice(const SpaceGroup& group)
{
    return !group.symbol.empty() && group.symbol.front() == 'R';
}

// The setting's name for messages: "P 1 21/n 1 (No. 14)", with the axes of R
// groups and origin choice 2 ("F 41/d -3 2/m :2 (No. 227)").
std::string SettingName(const SpaceGroup& group, bool tabulated)
{
    std::string name = Printed(tabulated ? group.fullSymbol : group.symbol);
    // The rotations tell the axes, not the file's cell. A made-up cell with equal edges and three
    // angles of 80 degrees is kept by a threefold rotation that permutes the axes. In hexagonal
    // axes the rotation sends b to -a-b, which in this cell is about 1.53 edges long, so the cell
    // is not kept.
    if (IsRhombohedralLattice(group))
        name += CellKeptByRotations({1, 1, 1, 80, 80, 80}, group.pointGroup.rotations) ? " :R" : " :H";
    else if (tabulated && group.settingSymbol.ends_with(":2"))
        name += " :2";
    name += " (No. " + std::to_string(group.number) + ")";
    if (!tabulated)
        name += " in a setting of its own";
    return name;
}

// When tabulated is false, the operations match none of the database's settings, and the names in
// group are those of the type's standard setting, not of these axes.
struct NamedGroup {
    SpaceGroup group;
    bool tabulated = true;
};

// The space group of operations in any setting: named by the database's
// setting with exactly these operations, else by its type.
std::optional<NamedGroup> GroupOfOperations(const SpaceGroupDatabase& database, const StructureReader& reader,
                                            std::vector<SymmetryOperation> operations, const Cell& cell,
                                            std::string& problem)
{
    // Listed operators have already passed this test in ResolveStructure, whose message names
    // their tag; the operations of a Hall symbol meet it first here.
    if (!FormsGroup(operations)) {
        problem = "the " + std::to_string(operations.size()) + " symmetry operations do not form a group";
        return std::nullopt;
    }
    double lattice[3][3];
    LatticeOf(cell, lattice);
    const IdentifiedOperations type = reader.identify(operations, lattice);
    // Number 0 means that no type was found and must not reach the lookup.
    const std::optional<int> standard =
        type.number == 0 ? std::nullopt : database.findHallNumber(std::to_string(type.number));
    // A type is only found for operations of one: its class has as many rotations as theirs.
    const auto rotationCount = [](const std::vector<SymmetryOperation>& list) {
        std::vector<IntMatrix3> rotations;
        for (const SymmetryOperation& operation : list)
            rotations.push_back(operation.rotation);
        return DistinctRotations(std::move(rotations)).size();
    };
    // Distinct rotations are counted rather than operations because centring repeats each rotation
    // with other translations: a C-centred list is twice as long as a primitive one of the same
    // class, yet has the same rotations.
    if (!standard || rotationCount(database.settingOperations(*standard)) != rotationCount(operations)) {
        problem = "the symmetry operations are not those of a space group";
        return std::nullopt;
    }
    for (int hall = 1; hall <= HallNumberCount; ++hall) {
        const SettingInfo info = database.describeSetting(hall);
        // The cheap test of the number comes first, so operations are compared only for settings
        // of this type. Moving operations away inside the loop is harmless, as it happens only on
        // the way out.
        if (info.number == type.number && SameOperations(database.settingOperations(hall), operations))
            return NamedGroup{SpaceGroupOfOperations(database, info, std::move(operations)), true};
    }
    // The file's own operations are kept, with the description of the standard setting lent to
    // them.
    return NamedGroup{SpaceGroupOfOperations(database, database.describeSetting(*standard), std::move(operations)),
                      false};
}

// A symbol or number looked up as --space-group does; a bare R symbol takes
// rhombohedral axes when the cell has them.
std::optional<SpaceGroup> LookUp(const SpaceGroupDatabase& database, const std::string& symbol, const Cell& cell)
{
    // "R -3 m" with a rhombohedral cell is looked up again as "R -3 m:R"; if that finds nothing,
    // the first answer stands. A symbol that already has a colon has chosen its axes and is left
    // alone.
    std::optional<SpaceGroup> group = FindSpaceGroup(database, symbol);
    if (group && IsRhombohedralLattice(*group) && symbol.find(':') == std::string::npos &&
        IsRhombohedralAxes(cell))
        if (std::optional<SpaceGroup> rhombohedral = FindSpaceGroup(database, symbol + ":R"))
            return rhombohedral;
    return group;
}

} // namespace

// Returns an empty string on success and the problem otherwise. The cell is written only on
// success, and the checks are done in double before the values are narrowed to float.
std::string CellFromTexts(const std::array<std::string, 3>& lengths, const std::array<std::string, 3>& angles,
                          Cell& cell)
{
    static constexpr const char* LengthNames[3] = {"_cell_length_a", "_cell_length_b", "_cell_length_c"};
    static constexpr const char* AngleNames[3] = {"_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    double length[3], angle[3];
    for (int i = 0; i < 3; ++i) {
        if (lengths[i].empty())
            return std::string("the cell has no ") + LengthNames[i];
        // The order of the tests matters: length[i] has no value until ReadNumber succeeds.
        if (!ReadNumber(lengths[i], length[i]) || length[i] <= 0 || length[i] > 1e6)
            return std::string("the cell edge ") + LengthNames[i] + " must be a positive number, found " + lengths[i];
        // Angles left out of a file are right angles, as CIF says.
        if (angles[i].empty())
            angle[i] = 90;
        else if (!ReadNumber(angles[i], angle[i]) || angle[i] <= 0 || angle[i] >= 180)
            return std::string("the cell angle ") + AngleNames[i] + " must be a number between 0 and 180, found " +
                   angles[i];
    }
    const double ca = std::cos(angle[0] * DegreesToRadians), cb = std::cos(angle[1] * DegreesToRadians),
                 cg = std::cos(angle[2] * DegreesToRadians);
    // The squared volume of a cell with these angles and edges of 1. Three right angles give 1;
    // three of 120 degrees give 1 - 0.75 - 0.25 = 0, three vectors in one plane. Angles that
    // cannot meet at all give a negative number, and the small threshold below catches a zero
    // blurred by rounding.
    const double volumeFactor = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
    if (!(volumeFactor > 1e-9))
        return "the cell angles make no cell: each must be less than the sum of the other two, and the three "
               "less than 360 degrees";
    cell = Cell{static_cast<float>(length[0]), static_cast<float>(length[1]), static_cast<float>(length[2]),
                static_cast<float>(angle[0]),  static_cast<float>(angle[1]),  static_cast<float>(angle[2])};
    return "";
}

// Repeats and order do not matter, but axes and origin do: the same group about a shifted origin
// generally has other translations and compares as different.
bool SameOperations(const std::vector<SymmetryOperation>& a, const std::vector<SymmetryOperation>& b)
{
    return KeysOf(a) == KeysOf(b);
}

// Tests for the unit operation and for closure under every pair. Inverses need no test for
// invertible matrices, since the powers of an operation in a finite closed set come back to the
// unit. The cost grows with the square of the list: 192 operations make 36,864 products. An empty
// list fails for want of the unit.
bool FormsGroup(const std::vector<SymmetryOperation>& operations)
{
    const std::set<OperationKey> keys = KeysOf(operations);
    const IntMatrix3 unit = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (keys.count(KeyOf(unit, {0, 0, 0})) == 0)
        return false;
    for (const SymmetryOperation& x : operations)
        for (const SymmetryOperation& y : operations) {
            // x after y: R_x R_y, R_x t_y + t_x.
            IntMatrix3 rotation{};
            std::array<double, 3> translation{};
            for (int i = 0; i < 3; ++i) {
                translation[i] = x.translation[i];
                for (int j = 0; j < 3; ++j) {
                    translation[i] += x.rotation[i][j] * y.translation[j];
                    for (int k = 0; k < 3; ++k)
                        rotation[i][j] += x.rotation[i][k] * y.rotation[k][j];
                }
            }
            // KeyOf wraps the product's translation: the screw axis -x, y+1/2, -z applied twice
            // gives the unit rotation with translation (0, 1, 0), which has the key of the unit
            // operation.
            if (keys.count(KeyOf(rotation, translation)) == 0)
                return false;
        }
    return true;
}

StructureSource ResolveStructure(const SpaceGroupDatabase& database, const StructureReader& reader,
                                 const StructureFile& file)
{
    StructureSource source;
    const std::string label = file.path + " (block " + file.block + ")";
    // Whatever has been filled in so far is returned along with the problem, so a caller must look
    // at problem before using the rest.
    const auto refuse = [&](const std::string& problem) {
        source.problem = file.path + ": " + problem;
        return source;
    };
    if (const std::string problem = CellFromTexts(file.lengths, file.angles, source.cell); !problem.empty())
        return refuse(problem);
    const StructureSymmetryTexts& texts = file.symmetry;

    // What the file's names say, for the operators to be checked against or to stand alone.
    std::optional<NamedGroup> named;
    std::string namedBy;       // "the symbol P 21/c"
    std::string nameProblem;   // why the names give no group, naming what they say
    // Only one symbol is consulted, the Hall symbol before the Hermann-Mauguin one. A Hall symbol
    // that gives no group is not replaced by the other symbol or the number; its problem refuses
    // the file unless operators are listed.
    if (!texts.hall.empty()) {
        namedBy = "the Hall symbol " + texts.hall;
        const ParsedOperations hall = reader.operationsOfHall(texts.hall);
        if (hall.problem.empty()) {
            named = GroupOfOperations(database, reader, Distinct(hall.operations), source.cell, nameProblem);
        } else {
            nameProblem = hall.problem;
        }
        if (!named)
            nameProblem += " (" + namedBy + ")";
    } else if (!texts.hermannMauguin.empty()) {
        namedBy = "the symbol " + texts.hermannMauguin;
        if (std::optional<SpaceGroup> group = LookUp(database, texts.hermannMauguin, source.cell))
            named = NamedGroup{std::move(*group), true};
        else
            nameProblem = "unknown space group '" + texts.hermannMauguin + "'" +
                          NearSymbolsNote(database, texts.hermannMauguin);
    }
    // The number, alone or beside a symbol that is not known; operators say more than it does.
    if (!named && texts.hall.empty() && !texts.number.empty() &&
        (texts.hermannMauguin.empty() || texts.operations.empty())) {
        // Saved because nameProblem may be rewritten below. It either opens the warning that the
        // number was taken instead, or is joined to the number's own problem so that the message
        // tells of both.
        const std::string unknownSymbol = nameProblem;
        namedBy = "the space group number " + texts.number;
        if (std::optional<SpaceGroup> group = LookUp(database, texts.number, source.cell)) {
            named = NamedGroup{std::move(*group), true};
            if (!unknownSymbol.empty())
                source.warnings.push_back(unknownSymbol + "; " + namedBy + " is taken: " +
                                          SettingName(named->group, true) + ", its standard setting");
        } else {
            nameProblem = (unknownSymbol.empty() ? "" : unknownSymbol + ", and ") + "unknown space group number " +
                          texts.number + " (1 to 230)";
        }
    } else if (!named && !nameProblem.empty() && texts.hall.empty() && texts.operations.empty()) {
        nameProblem += ", and the file gives no symmetry operators or number instead";
    }

    bool tabulated = true;
    if (!texts.operations.empty()) {
        const ParsedOperations parsed = reader.parseOperations(texts.operations);
        if (!parsed.problem.empty())
            return refuse(parsed.problem);
        // Repeats are dropped before counting, so the numbers in the messages are of distinct
        // operations.
        std::vector<SymmetryOperation> operations = Distinct(parsed.operations);
        if (!FormsGroup(operations))
            return refuse("the " + std::to_string(operations.size()) + " symmetry operators of " +
                          texts.operationsTag + " do not form a group");
        std::string problem;
        const std::size_t count = operations.size();
        std::optional<NamedGroup> given = GroupOfOperations(database, reader, operations, source.cell, problem);
        if (!given)
            return refuse(problem);
        source.origin = label + ": " + SettingName(given->group, given->tabulated) + " from " +
                        std::to_string(count) + " symmetry operators";
        // Operations are compared, not names or numbers. Operators of P 21/n beside the symbol P
        // 21/c are both No. 14, yet they differ in their translations and bring the warning.
        if (named && !SameOperations(named->group.operations, given->group.operations))
            source.warnings.push_back("the symmetry operators give " +
                                      SettingName(given->group, given->tabulated) + " but " + namedBy + " means " +
                                      SettingName(named->group, named->tabulated) + "; the operators are taken");
        else if (!named && !nameProblem.empty())
            source.warnings.push_back(nameProblem + "; the operators are taken");
        // Carried out of the branch because the setting's name is made once, below, after the
        // group has been moved into the choice.
        tabulated = given->tabulated;
        source.choice.spaceGroup = std::move(given->group);
    } else if (named) {
        // Worded before the move below empties the named group.
        source.origin = label + ": " + SettingName(named->group, named->tabulated) + " from " + namedBy;
        tabulated = named->tabulated;
        source.choice.spaceGroup = std::move(named->group);
    } else if (!nameProblem.empty()) {
        return refuse(nameProblem);
    } else {
        std::optional<SpaceGroup> p1 = FindSpaceGroup(database, "P1");
        if (!p1)
            return refuse("space group P1 is not in the database");
        source.origin = label + ": P 1 (No. 1), the file giving no symmetry";
        source.warnings.push_back("the file gives no symmetry (no operators, Hall or Hermann-Mauguin symbol or "
                                  "number): the habit is that of P1");
        source.choice.spaceGroup = std::move(*p1);
    }
    // Taken from the space group in each case, so the two parts of the choice cannot disagree.
    source.choice.pointGroup = source.choice.spaceGroup->pointGroup;
    source.setting = SettingName(*source.choice.spaceGroup, tabulated);
    // Cell and group are both settled only here. A problem with the axes refuses the file, while a
    // doubtful fit of the cell to the point group only adds a warning.
    if (const std::optional<std::string> problem =
            AxesProblem(source.cell, source.choice.pointGroup, Printed(source.choice.spaceGroup->symbol)))
        return refuse(*problem);
    if (const std::optional<std::string> warning = LatticeFitWarning(source.cell, source.choice.pointGroup))
        source.warnings.push_back(*warning);
    return source;
}

} // namespace quanvex
