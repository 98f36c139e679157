/*
 * Turns a class symbol, or a set of rotation matrices, into a PointGroup. A constant table
 * supplies the names and crystal systems, while the matrices are fetched from the database on each
 * call and not cached. Lookup by symbol reduces the input to a key, resolves aliases and scans the
 * table. Lookup by rotations builds the classes one after another until the matrices agree, which
 * works by plain comparison because both lists are sorted and free of repeats.
 */
#include "crystallography/point_group.h"

#include <algorithm>
#include <array>
#include <cctype>


namespace quanvex {
namespace {

struct ClassSetting {
    const char* symbol;
    const char* schoenflies;
    CrystalSystem system;
    bool standard;   // the setting the Schoenflies symbol names
};

// The 32 classes and five further settings, marked false. Each symbol with P in front has to be
// one the database finds, or its class ends up without rotations. The order here is also that of
// the list of accepted symbols.
constexpr std::array<ClassSetting, 37> ClassSettings = {{
    {"1", "C1", CrystalSystem::Triclinic, true},
    {"-1", "Ci", CrystalSystem::Triclinic, true},
    {"2", "C2", CrystalSystem::Monoclinic, true},
    {"m", "Cs", CrystalSystem::Monoclinic, true},
    {"2/m", "C2h", CrystalSystem::Monoclinic, true},
    {"222", "D2", CrystalSystem::Orthorhombic, true},
    {"mm2", "C2v", CrystalSystem::Orthorhombic, true},
    {"mmm", "D2h", CrystalSystem::Orthorhombic, true},
    {"4", "C4", CrystalSystem::Tetragonal, true},
    {"-4", "S4", CrystalSystem::Tetragonal, true},
    {"4/m", "C4h", CrystalSystem::Tetragonal, true},
    {"422", "D4", CrystalSystem::Tetragonal, true},
    {"4mm", "C4v", CrystalSystem::Tetragonal, true},
    {"-42m", "D2d", CrystalSystem::Tetragonal, true},
    {"-4m2", "D2d", CrystalSystem::Tetragonal, false},
    {"4/mmm", "D4h", CrystalSystem::Tetragonal, true},
    {"3", "C3", CrystalSystem::Trigonal, true},
    {"-3", "C3i", CrystalSystem::Trigonal, true},
    {"321", "D3", CrystalSystem::Trigonal, true},
    {"312", "D3", CrystalSystem::Trigonal, false},
    {"3m1", "C3v", CrystalSystem::Trigonal, true},
    {"31m", "C3v", CrystalSystem::Trigonal, false},
    {"-3m1", "D3d", CrystalSystem::Trigonal, true},
    {"-31m", "D3d", CrystalSystem::Trigonal, false},
    {"6", "C6", CrystalSystem::Hexagonal, true},
    {"-6", "C3h", CrystalSystem::Hexagonal, true},
    {"6/m", "C6h", CrystalSystem::Hexagonal, true},
    {"622", "D6", CrystalSystem::Hexagonal, true},
    {"6mm", "C6v", CrystalSystem::Hexagonal, true},
    {"-6m2", "D3h", CrystalSystem::Hexagonal, true},
    {"-62m", "D3h", CrystalSystem::Hexagonal, false},
    {"6/mmm", "D6h", CrystalSystem::Hexagonal, true},
    {"23", "T", CrystalSystem::Cubic, true},
    {"m-3", "Th", CrystalSystem::Cubic, true},
    {"432", "O", CrystalSystem::Cubic, true},
    {"-43m", "Td", CrystalSystem::Cubic, true},
    {"m-3m", "Oh", CrystalSystem::Cubic, true},
}};

// Short names in common use for the settings above.
struct Alias {
    const char* name;
    const char* symbol;
};
// A target must be a symbol of ClassSettings and not itself an alias, because FindSetting calls
// itself with it: "32" leads to "321", which matches no alias, so the table scan follows. A circle
// of aliases would never return.
constexpr std::array<Alias, 6> Aliases = {{
    {"32", "321"}, {"3m", "3m1"}, {"-3m", "-3m1"}, {"S2", "-1"}, {"S6", "-3"}, {"C1h", "m"},
}};

std::string Key(std::string_view symbol)
{
    // Typed and tabled symbols both pass through here before they are compared, so "M -3 M" and
    // "m-3m" share one key. The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    std::string key;
    for (char c : symbol)
        if (c != ' ' && c != '\t')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

PointGroup MakePointGroup(const SpaceGroupDatabase& database, const ClassSetting& setting)
{
    PointGroup group;
    group.symbol = setting.symbol;
    group.schoenflies = setting.schoenflies;
    group.system = setting.system;
    // The primitive space group of the class has the class's rotations and no
    // other operations; its standard setting is the class's setting.
    if (const std::optional<int> hall = database.findHallNumber(std::string("P") + setting.symbol)) {
        std::vector<IntMatrix3> rotations;
        for (const SymmetryOperation& operation : database.settingOperations(*hall))
            rotations.push_back(operation.rotation);
        group.rotations = DistinctRotations(std::move(rotations));
    }
    // When the database does not find the symbol, the group still carries its names and system,
    // but its rotation list is empty.
    return group;
}

const ClassSetting* FindSetting(const std::string& key)
{
    for (const Alias& alias : Aliases)
        if (Key(alias.name) == key)
            return FindSetting(Key(alias.symbol));
    // Schoenflies names count only on standard rows: D3 stands beside both 321 and 312 but means
    // 321. The pointer leads into the constant table, so it stays valid after the call.
    for (const ClassSetting& setting : ClassSettings)
        if (Key(setting.symbol) == key || (setting.standard && Key(setting.schoenflies) == key))
            return &setting;
    return nullptr;
}

} // namespace

std::vector<IntMatrix3> DistinctRotations(std::vector<IntMatrix3> rotations)
{
    // std::unique drops only neighbouring repeats, so the sort has to come first. Centring
    // translations repeat each rotation: the 96 operations of Ia-3d come down to 48.
    std::sort(rotations.begin(), rotations.end());
    rotations.erase(std::unique(rotations.begin(), rotations.end()), rotations.end());
    return rotations;
}

std::optional<PointGroup> FindPointGroup(const SpaceGroupDatabase& database, std::string_view symbol)
{
    const ClassSetting* setting = FindSetting(Key(symbol));
    if (setting == nullptr)
        return std::nullopt;
    return MakePointGroup(database, *setting);
}

std::optional<PointGroup> PointGroupOfRotations(const SpaceGroupDatabase& database,
                                                const std::vector<IntMatrix3>& rotations)
{
    const std::vector<IntMatrix3> wanted = DistinctRotations(rotations);
    for (const ClassSetting& setting : ClassSettings) {
        // Every try queries the database again. Settings of one class are told apart here, since
        // 321 and 312 have their twofold axes along different directions and so different
        // matrices.
        PointGroup group = MakePointGroup(database, setting);
        if (group.rotations == wanted)
            return group;
    }
    return std::nullopt;
}

std::string AcceptedPointGroupSymbols()
{
    std::string hermannMauguin;
    std::string schoenflies;
    for (const ClassSetting& setting : ClassSettings) {
        hermannMauguin += (hermannMauguin.empty() ? "" : ", ") + std::string(setting.symbol);
        // Without this test D2d, D3, C3v, D3d and D3h would be listed twice.
        if (setting.standard)
            schoenflies += (schoenflies.empty() ? "" : ", ") + std::string(setting.schoenflies);
    }
    return hermannMauguin + " (32, 3m, -3m mean 321, 3m1, -3m1) or " + schoenflies;
}

} // namespace quanvex
