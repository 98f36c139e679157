#include "crystallography/spglib_database.h"

#include <spglib.h>

#include <memory>

namespace quanvex {
namespace {

// The key a symbol is compared by: no blanks, no underscores.
std::string SymbolKey(std::string_view symbol)
{
    std::string key;
    for (char c : symbol)
        if (c != ' ' && c != '_' && c != '\t')
            key += c;
    return key;
}

std::optional<int> StandardSettingOfNumber(int number)
{
    for (int hall = 1; hall <= HallNumberCount; ++hall)
        if (spg_get_spacegroup_type(hall).number == number)
            return hall;
    return std::nullopt;
}

SettingInfo DescribeSetting(int hallNumber)
{
    const SpglibSpacegroupType type = spg_get_spacegroup_type(hallNumber);
    SettingInfo info;
    info.number = type.number;
    info.shortSymbol = type.international_short;
    info.fullSymbol = type.international_full;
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
    const std::string key = SymbolKey(symbol);
    if (key.empty())
        return std::nullopt;
    if (key.find_first_not_of("0123456789") == std::string::npos) {
        if (key.size() > 3)
            return std::nullopt;
        return StandardSettingOfNumber(std::stoi(key));
    }
    // Short symbols first, so that a standard symbol always gives the standard setting.
    for (int hall = 1; hall <= HallNumberCount; ++hall)
        if (SymbolKey(spg_get_spacegroup_type(hall).international_short) == key)
            return hall;
    for (int hall = 1; hall <= HallNumberCount; ++hall)
        if (SymbolKey(spg_get_spacegroup_type(hall).international_full) == key)
            return hall;
    return std::nullopt;
}

} // namespace

const SpaceGroupDatabase& SpglibDatabase()
{
    static constexpr SpaceGroupDatabase spglib{DescribeSetting, SettingOperations, FindHallNumber};
    return spglib;
}

} // namespace quanvex
