#include "crystallography/spglib_database.h"

#include <spglib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

namespace quanvex {
namespace {

// A suggestion further than this from what was typed is another group, not a slip.
constexpr std::size_t MostEditsOfANearSymbol = 2;

constexpr int FirstMonoclinicNumber = 3;
constexpr int LastMonoclinicNumber = 15;
constexpr int LastOrthorhombicNumber = 74;
constexpr int FirstCubicNumber = 195;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The key a Hermann-Mauguin symbol is compared by: no blanks, no underscores,
// no brackets ("P 2(1)/c", "P2_1/c" and "P21/c" are one key).
std::string SymbolKey(std::string_view symbol)
{
    std::string key;
    for (char c : symbol)
        if (!IsBlank(c) && c != '_' && c != '(' && c != ')')
            key += c;
    return key;
}

// The groups with an e-glide as the tables wrote them before 2002, each
// setting with one of its two glides; axes: the setting's, as spglib's
// choice gives them after any origin choice ("" for the standard axes).
struct OldGlideSymbol {
    const char* symbol;
    int number;
    std::string_view axes;
};

constexpr OldGlideSymbol OldGlideSymbols[] = {
    {"Abm2", 39, ""}, {"Bma2", 39, "ba-c"}, {"B2cm", 39, "cab"}, {"C2mb", 39, "-cba"}, {"Cm2a", 39, "bca"}, {"Ac2m", 39, "a-cb"},
    {"Aba2", 41, ""}, {"Bba2", 41, "ba-c"}, {"B2cb", 41, "cab"}, {"C2cb", 41, "-cba"}, {"Cc2a", 41, "bca"}, {"Ac2a", 41, "a-cb"},
    {"Cmca", 64, ""}, {"Ccmb", 64, "ba-c"}, {"Abma", 64, "cab"}, {"Acam", 64, "-cba"}, {"Bbcm", 64, "bca"}, {"Bmab", 64, "a-cb"},
    {"Cmma", 67, ""}, {"Cmmb", 67, "ba-c"}, {"Abmm", 67, "cab"}, {"Acmm", 67, "-cba"}, {"Bmcm", 67, "bca"}, {"Bmam", 67, "a-cb"},
    {"Ccca", 68, ""}, {"Cccb", 68, "ba-c"}, {"Abaa", 68, "cab"}, {"Acaa", 68, "-cba"}, {"Bbcb", 68, "bca"}, {"Bbab", 68, "a-cb"},
};

// The key a Hall symbol is compared by: its blanks count, as they part the
// operators ("P 2 2" is not "P 22"), but a run of them is one blank.
std::string HallKey(std::string_view symbol)
{
    std::string key;
    for (char c : symbol) {
        if (!IsBlank(c))
            key += c;
        else if (!key.empty() && key.back() != ' ')
            key += ' ';
    }
    if (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

// "Hall:" (any case, blanks around it allowed) asks for the Hall reading only.
std::optional<std::string_view> AfterHallPrefix(std::string_view symbol)
{
    constexpr std::string_view prefix = "hall:";
    while (!symbol.empty() && IsBlank(symbol.front()))
        symbol.remove_prefix(1);
    if (symbol.size() < prefix.size())
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(symbol[i])) != prefix[i])
            return std::nullopt;
    return symbol.substr(prefix.size());
}

// A Hermann-Mauguin symbol and the setting suffix after its ':' (empty without one).
std::pair<std::string_view, std::string_view> SplitSuffix(std::string_view symbol)
{
    const std::size_t colon = symbol.rfind(':');
    if (colon == std::string_view::npos)
        return {symbol, {}};
    return {symbol.substr(0, colon), symbol.substr(colon + 1)};
}

// Whether a setting has the origin (1, 2) or axes (H, R) a suffix asks for.
// spglib's choice is "1" or "2" for the origin, with the axes of a
// non-standard orthorhombic setting after it ("2cab"), and "H" or "R" for
// the axes of rhombohedral groups.
bool ChoiceFits(std::string_view choice, const std::string& suffix)
{
    if (suffix.empty())
        return true;
    if (suffix == "H" || suffix == "R")
        return choice == suffix;
    return (suffix == "1" || suffix == "2") && choice.substr(0, 1) == suffix;
}

// One way of reading a symbol's key: the settings whose short or full
// symbol has this key, within a range of space-group numbers.
struct Reading {
    std::string key;
    bool fullSymbol = false;
    int lowestNumber = 1;
    int highestNumber = 230;
};

// The first setting in spglib's order that the reading names and the suffix
// fits; spglib lists the standard setting of a number first, then origin
// choice 2 after origin choice 1, rhombohedral axes after hexagonal ones.
std::optional<int> FirstSetting(const Reading& reading, const std::string& suffix)
{
    for (int hall = 1; hall <= HallNumberCount; ++hall) {
        const SpglibSpacegroupType type = spg_get_spacegroup_type(hall);
        if (type.number < reading.lowestNumber || type.number > reading.highestNumber)
            continue;
        const char* symbol = reading.fullSymbol ? type.international_full : type.international_short;
        if (SymbolKey(symbol) == reading.key && ChoiceFits(type.choice, suffix))
            return hall;
    }
    return std::nullopt;
}

// spglib's choice of a setting without its origin choice: its axes.
std::string_view AxesOfChoice(std::string_view choice)
{
    if (!choice.empty() && (choice.front() == '1' || choice.front() == '2'))
        choice.remove_prefix(1);
    return choice;
}

std::optional<int> SettingOfOldGlideSymbol(const std::string& key, const std::string& suffix)
{
    for (const OldGlideSymbol& old : OldGlideSymbols) {
        if (key != old.symbol)
            continue;
        for (int hall = 1; hall <= HallNumberCount; ++hall) {
            const SpglibSpacegroupType type = spg_get_spacegroup_type(hall);
            if (type.number == old.number && AxesOfChoice(type.choice) == old.axes && ChoiceFits(type.choice, suffix))
                return hall;
        }
    }
    return std::nullopt;
}

std::optional<int> SettingOfNumber(const std::string& key, const std::string& suffix)
{
    if (key.size() > 3)
        return std::nullopt;
    const int number = std::stoi(key);
    for (int hall = 1; hall <= HallNumberCount; ++hall) {
        const SpglibSpacegroupType type = spg_get_spacegroup_type(hall);
        if (type.number == number && ChoiceFits(type.choice, suffix))
            return hall;
    }
    return std::nullopt;
}

// Monoclinic short symbols of the other cell choices ("P21/n", "I2/a") are the
// full symbols "L 1 X 1" with unique axis b; spglib's short symbol is that of
// the standard cell only.
Reading UniqueAxisB(const std::string& key)
{
    return {key.substr(0, 1) + "1" + key.substr(1) + "1", true, FirstMonoclinicNumber, LastMonoclinicNumber};
}

// The cubic symbols of the older tables write the second position's -3 as 3
// ("Fm3m", "Ia3d", "Pa3"): the bar goes before the first 3 that follows a
// letter; empty when there is no such 3.
std::string WithCubicBar(const std::string& key)
{
    for (std::size_t i = 1; i < key.size(); ++i)
        if (key[i] == '3' && std::isalpha(static_cast<unsigned char>(key[i - 1])))
            return key.substr(0, i) + "-" + key.substr(i);
    return {};
}

std::optional<int> FindHermannMauguin(std::string_view symbol)
{
    const auto [body, suffixText] = SplitSuffix(symbol);
    const std::string key = SymbolKey(body);
    const std::string suffix = SymbolKey(suffixText);
    if (key.empty() || (body.size() < symbol.size() && suffix.empty()))
        return std::nullopt;
    if (key.find_first_not_of("0123456789") == std::string::npos)
        return SettingOfNumber(key, suffix);
    // The old symbols before spglib's own: it writes one setting of Ccce (origin 2, axes bca) Bbcb,
    // which is the old symbol of the setting's origin choice 1.
    if (const std::optional<int> hall = SettingOfOldGlideSymbol(key, suffix))
        return hall;
    // Short symbols first, so that a standard symbol always gives the standard setting.
    std::vector<Reading> readings = {{key, false}, {key, true}, UniqueAxisB(key)};
    if (const std::string barred = WithCubicBar(key); !barred.empty()) {
        readings.push_back({barred, false, FirstCubicNumber});
        readings.push_back({barred, true, FirstCubicNumber});
    }
    for (const Reading& reading : readings)
        if (const std::optional<int> hall = FirstSetting(reading, suffix))
            return hall;
    return std::nullopt;
}

std::optional<int> FindHallSymbol(std::string_view symbol)
{
    const std::string key = HallKey(symbol);
    if (key.empty())
        return std::nullopt;
    for (int hall = 1; hall <= HallNumberCount; ++hall)
        if (HallKey(spg_get_spacegroup_type(hall).hall_symbol) == key)
            return hall;
    return std::nullopt;
}

// The setting's own short symbol (SettingInfo::settingSymbol) from its full one.
std::string SettingSymbol(const SpglibSpacegroupType& type)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = type.international_full; *c != '\0'; ++c) {
        if (!IsBlank(*c)) {
            part += *c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    std::string symbol;
    // A monoclinic setting's choice is its unique axis and cell, "b1", "-b2", "c3".
    std::string_view uniqueAxis = type.choice;
    if (!uniqueAxis.empty() && uniqueAxis.front() == '-')
        uniqueAxis.remove_prefix(1);
    if (type.number > LastOrthorhombicNumber || parts.size() != 4) {
        symbol = type.international_short;
    } else if (type.number > LastMonoclinicNumber) {
        // Each direction by its plane alone: "P 2_1/b 2_1/n 2_1/m" is Pbnm.
        symbol = parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::size_t slash = parts[i].find('/');
            symbol += slash == std::string::npos ? parts[i] : parts[i].substr(slash + 1);
        }
    } else if (uniqueAxis.substr(0, 1) == "b") {
        symbol = parts[0] + parts[2];
    } else {
        for (const std::string& each : parts)
            symbol += each;
    }
    if (type.choice[0] == '2')
        symbol += ":2";
    else if (std::string_view(type.choice) == "R")
        symbol += ":R";
    return symbol;
}

SettingInfo DescribeSetting(int hallNumber)
{
    const SpglibSpacegroupType type = spg_get_spacegroup_type(hallNumber);
    SettingInfo info;
    info.number = type.number;
    info.shortSymbol = type.international_short;
    info.fullSymbol = type.international_full;
    info.settingSymbol = SettingSymbol(type);
    info.pointGroup = type.pointgroup_international;
    info.pointGroupSchoenflies = type.pointgroup_schoenflies;
    return info;
}

std::vector<SymmetryOperation> SettingOperations(int hallNumber)
{
    struct Tables {
        int rotations[192][3][3];
        double translations[192][3];
    };
    const auto tables = std::make_unique<Tables>();
    const int count = spg_get_symmetry_from_database(tables->rotations, tables->translations, hallNumber);
    std::vector<SymmetryOperation> operations(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t n = 0; n < operations.size(); ++n)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                operations[n].rotation[i][j] = tables->rotations[n][i][j];
            operations[n].translation[i] = tables->translations[n][i];
        }
    return operations;
}

std::optional<int> FindHallNumber(std::string_view symbol)
{
    if (const std::optional<std::string_view> hallSymbol = AfterHallPrefix(symbol))
        return FindHallSymbol(*hallSymbol);
    if (const std::optional<int> hall = FindHermannMauguin(symbol))
        return hall;
    return FindHallSymbol(symbol);
}

// Characters added, removed or changed to make one key the other.
std::size_t EditDistance(std::string_view from, std::string_view to)
{
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 0; i < from.size(); ++i) {
        current[0] = i + 1;
        for (std::size_t j = 0; j < to.size(); ++j)
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, previous[j] + (from[i] == to[j] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous[to.size()];
}

std::vector<std::string> NearSymbols(std::string_view symbol, std::size_t most)
{
    const std::optional<std::string_view> hallSymbol = AfterHallPrefix(symbol);
    // A wrong suffix is measured without it: "Fm-3m:2" is near Fm-3m.
    const std::string key = hallSymbol ? HallKey(*hallSymbol) : SymbolKey(SplitSuffix(symbol).first);
    // A number is right or out of range; the symbols a digit away are no help.
    if (key.find_first_not_of("0123456789") == std::string::npos)
        return {};
    auto keyOf = [&](std::string_view name) { return hallSymbol ? HallKey(name) : SymbolKey(name); };
    // Short keys are a few characters: two edits would reach anything.
    const std::size_t farthest = std::min(MostEditsOfANearSymbol, key.size() / 2);

    // One name a key, the short symbol before the full one ("P1", not "P 1").
    std::map<std::string, std::pair<std::size_t, std::string>> nearByKey;
    for (int hall = 1; hall <= HallNumberCount; ++hall) {
        const SpglibSpacegroupType type = spg_get_spacegroup_type(hall);
        std::vector<std::string_view> names = {type.hall_symbol};
        if (!hallSymbol)
            names = {type.international_short, type.international_full};
        for (std::string_view name : names) {
            std::string nameKey = keyOf(name);
            if (const std::size_t edits = EditDistance(key, nameKey); edits <= farthest)
                nearByKey.try_emplace(std::move(nameKey), edits, std::string(name));
        }
    }
    std::vector<std::pair<std::size_t, std::string>> near;   // by edits, then by name
    for (auto& [nameKey, found] : nearByKey)
        near.push_back(std::move(found));
    std::sort(near.begin(), near.end());
    std::vector<std::string> nearest;
    for (const auto& [edits, name] : near) {
        if (nearest.size() == most || edits > near.front().first)
            break;
        nearest.push_back(name);
    }
    return nearest;
}

} // namespace

const SpaceGroupDatabase& SpglibDatabase()
{
    static constexpr SpaceGroupDatabase spglib{DescribeSetting, SettingOperations, FindHallNumber, NearSymbols};
    return spglib;
}

} // namespace quanvex
