// The ways crystallographers write a space group, each read as one setting of
// spglib's tables, and the refusal of what names none.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crystallography/reflection_conditions.h"
#include "crystallography/space_group.h"
#include "crystallography/spglib_database.h"
#include "crystallography/symmetry_choice.h"

namespace quanvex {
namespace {

struct Notation {
    const char* symbol;
    int hallNumber;           // spglib's setting; 0 when the symbol is refused
    int number;
    const char* fullSymbol;   // of the setting
    const char* suggestion;   // of a refused symbol: what follows its name in the refusal
};

const Notation Notations[] = {
    // Short symbols give the standard setting, full symbols their own, numbers the standard.
    {"P2_1/c", 81, 14, "P 1 2_1/c 1", nullptr},
    {"P 1 21/n 1", 82, 14, "P 1 2_1/n 1", nullptr},
    {"Pbnm", 294, 62, "P 2_1/b 2_1/n 2_1/m", nullptr},
    {"P b n m", 294, 62, "P 2_1/b 2_1/n 2_1/m", nullptr},
    {"14", 81, 14, "P 1 2_1/c 1", nullptr},
    {"P 1 1 b", 26, 7, "P 1 1 b", nullptr},
    // Short symbols of the other monoclinic cells: unique axis b; unique axis c by the full symbol only.
    {"P21/n", 82, 14, "P 1 2_1/n 1", nullptr},
    {"P2_1/n", 82, 14, "P 1 2_1/n 1", nullptr},
    {" P 21/n ", 82, 14, "P 1 2_1/n 1", nullptr},
    {"I2/a", 92, 15, "I 1 2/a 1", nullptr},
    {"A2/n", 91, 15, "A 1 2/n 1", nullptr},
    {"P2/n", 73, 13, "P 1 2/n 1", nullptr},
    {"Pn", 22, 7, "P 1 n 1", nullptr},
    {"Ia", 41, 9, "I 1 a 1", nullptr},
    {"P 1 1 21/n", 85, 14, "P 1 1 2_1/n", nullptr},
    {"Pb", 0, 0, "", " (did you mean P1, P2, P3?)"},
    // Origin choices (the first is the bare symbol's) and the axes of R groups.
    {"Fd-3m", 525, 227, "F 4_1/d -3 2/m", nullptr},
    {"Fd-3m:1", 525, 227, "F 4_1/d -3 2/m", nullptr},
    {"Fd-3m:2", 526, 227, "F 4_1/d -3 2/m", nullptr},
    {"227:2", 526, 227, "F 4_1/d -3 2/m", nullptr},
    {"Pn-3n:1", 518, 222, "P 4/n -3 2/n", nullptr},
    {"Pn-3n:2", 519, 222, "P 4/n -3 2/n", nullptr},
    {"R-3m", 458, 166, "R -3 2/m", nullptr},
    {"R-3m:H", 458, 166, "R -3 2/m", nullptr},
    {"R-3m:R", 459, 166, "R -3 2/m", nullptr},
    {"R3:R", 434, 146, "R 3", nullptr},
    {"P21/c:R", 0, 0, "", " (did you mean P2_1/c?)"},
    {"Fm-3m:2", 0, 0, "", " (did you mean Fm-3m?)"},
    {"Pm-3m:3", 0, 0, "", " (did you mean Pm-3m?)"},
    {"Fd-3m:", 0, 0, "", " (did you mean Fd-3m?)"},
    // Cubic symbols without the bar, only where no group has the symbol as written.
    {"Fm3m", 523, 225, "F 4/m -3 2/m", nullptr},
    {"Ia3d", 530, 230, "I 4_1/a -3 2/d", nullptr},
    {"Pm3", 494, 200, "P 2/m -3", nullptr},
    {"Fd3m", 525, 227, "F 4_1/d -3 2/m", nullptr},
    {"Fd3m:2", 526, 227, "F 4_1/d -3 2/m", nullptr},
    {"Pn3n", 518, 222, "P 4/n -3 2/n", nullptr},
    {"Pa3", 501, 205, "P 2_1/a -3", nullptr},
    {"F 4/m 3 2/m", 523, 225, "F 4/m -3 2/m", nullptr},
    {"P23", 489, 195, "P 2 3", nullptr},
    {"F432", 505, 209, "F 4 3 2", nullptr},
    {"I213", 493, 199, "I 2_1 3", nullptr},
    // Screw axes with their subscript in brackets, as older files write them.
    {"P2(1)/c", 81, 14, "P 1 2_1/c 1", nullptr},
    {"P 1 2(1)/n 1", 82, 14, "P 1 2_1/n 1", nullptr},
    {"P2(1)2(1)2(1)", 115, 19, "P 2_1 2_1 2_1", nullptr},
    {"P 4(2)/m n m", 419, 136, "P 4_2/m 2_1/n 2/m", nullptr},
    // The e-glide groups by their symbols before 2002: each setting by its own old symbol.
    {"C m c a", 304, 64, "C 2/m 2/c 2_1/e", nullptr},
    {"Bmab", 309, 64, "B 2/m 2_1/e 2/b", nullptr},
    {"Abm2", 191, 39, "A e m 2", nullptr},
    {"C2mb", 194, 39, "C 2 m e", nullptr},
    {"Aba2", 203, 41, "A e a 2", nullptr},
    {"Cmma", 316, 67, "C 2/m 2/m 2/e", nullptr},
    {"Cmmb", 317, 67, "C 2/m 2/m 2/e", nullptr},
    {"Ccca", 322, 68, "C 2/c 2/c 2/e", nullptr},
    {"Ccca:2", 323, 68, "C 2/c 2/c 2/e", nullptr},
    {"Cccb:2", 325, 68, "C 2/c 2/c 2/e", nullptr},
    {"Bbcb", 330, 68, "B 2/b 2/e 2/b", nullptr},
    {"Cmca:R", 0, 0, "", " (did you mean Cmce, Cmcm, Pmca?)"},
    // Hall symbols, after the Hermann-Mauguin readings or alone after "Hall:".
    {"-P 2ybc", 81, 14, "P 1 2_1/c 1", nullptr},
    {"-P 2yn", 82, 14, "P 1 2_1/n 1", nullptr},
    {"  -P   2yn ", 82, 14, "P 1 2_1/n 1", nullptr},
    {"P 2ac 2ab", 115, 19, "P 2_1 2_1 2_1", nullptr},
    {"-R 3 2\"", 458, 166, "R -3 2/m", nullptr},
    {"P 3*", 434, 146, "R 3", nullptr},
    {"P 2", 3, 3, "P 1 2 1", nullptr},
    {"Hall: P 2", 4, 3, "P 1 1 2", nullptr},
    {"HALL:-P 2yn", 82, 14, "P 1 2_1/n 1", nullptr},
    {"Hall: P21/n", 0, 0, "", ""},
    {"Hall: P 2x x", 0, 0, "", " (did you mean P 2 2, P 2c 2, P 2x?)"},
    {"Hall:-P2yn", 0, 0, "", " (did you mean -P 2yn?)"},
    // Slips, by edits of the comparison keys of short and full symbols.
    {"P2_1/q", 0, 0, "", " (did you mean P2_1/c, P2_1/m?)"},
    {"P 1 21/q 1", 0, 0, "", " (did you mean P 1 2_1/a 1, P 1 2_1/c 1, P 1 2_1/m 1?)"},
    {"Xa-3d", 0, 0, "", " (did you mean Ia-3d?)"},
    {"ia-3d", 0, 0, "", " (did you mean Ia-3d?)"},
    {"Ia-3b", 0, 0, "", " (did you mean Ia-3, Ia-3d?)"},
    {"Fm3x", 0, 0, "", " (did you mean F23, F432, Fm-3?)"},
    {"231", 0, 0, "", ""},
    {"0", 0, 0, "", ""},
};

TEST(SpaceGroupNotations, EachNamesItsSettingOrIsRefusedWithTheNearestSymbols)
{
    for (const Notation& n : Notations) {
        const std::optional<int> hall = SpglibDatabase().findHallNumber(n.symbol);
        const std::optional<SpaceGroup> group = FindSpaceGroup(n.symbol);
        const SymmetryChoice choice = ResolveSymmetry("", n.symbol);
        if (n.hallNumber == 0) {
            EXPECT_FALSE(hall) << n.symbol << " read as " << hall.value_or(0);
            EXPECT_FALSE(group) << n.symbol;
            EXPECT_EQ(choice.problem.rfind("unknown space group '" + std::string(n.symbol) + "'" + n.suggestion +
                                               "; give its Hermann-Mauguin symbol (",
                                           0),
                      0u)
                << choice.problem;
            continue;
        }
        ASSERT_TRUE(hall) << n.symbol;
        EXPECT_EQ(*hall, n.hallNumber) << n.symbol;
        ASSERT_TRUE(group) << n.symbol;
        EXPECT_EQ(group->number, n.number) << n.symbol;
        EXPECT_EQ(group->fullSymbol, n.fullSymbol) << n.symbol;
        EXPECT_TRUE(choice.ok()) << n.symbol << ": " << choice.problem;
    }
}

// Each setting is named by a symbol of its own that reads back as a setting
// of the same group with the same absences (the settings two old symbols
// name alike differ only in their origin); the standard setting's is its
// short symbol.
TEST(SpaceGroupNotations, EachSettingsOwnSymbolReadsBackAsThatSetting)
{
    const SpaceGroupDatabase& database = SpglibDatabase();
    int standard = 0;
    for (int hall = 1; hall <= HallNumberCount; ++hall) {
        const SettingInfo info = database.describeSetting(hall);
        const std::optional<int> back = database.findHallNumber(info.settingSymbol);
        ASSERT_TRUE(back) << hall << " " << info.settingSymbol;
        const SettingInfo found = database.describeSetting(*back);
        EXPECT_EQ(found.number, info.number) << hall << " " << info.settingSymbol;
        EXPECT_EQ(found.settingSymbol, info.settingSymbol) << hall;
        const SpaceGroup mine = SpaceGroupOfOperations(database, info, database.settingOperations(hall));
        const SpaceGroup theirs = SpaceGroupOfOperations(database, found, database.settingOperations(*back));
        EXPECT_EQ(mine.pointGroup.rotations, theirs.pointGroup.rotations) << hall << " " << info.settingSymbol;
        const ReflectionConditions a = SpaceGroupConditions(mine), b = SpaceGroupConditions(theirs);
        for (int h = -4; h <= 4; ++h)
            for (int k = -4; k <= 4; ++k)
                for (int l = -4; l <= 4; ++l)
                    ASSERT_EQ(IsReflectionAllowed(a, {h, k, l}), IsReflectionAllowed(b, {h, k, l}))
                        << hall << " " << info.settingSymbol << " (" << h << " " << k << " " << l << ")";
        if (hall == 1 || database.describeSetting(hall - 1).number != info.number) {
            EXPECT_EQ(info.settingSymbol, info.shortSymbol) << hall;
            ++standard;
        }
    }
    EXPECT_EQ(standard, 230);
    const std::pair<int, const char*> named[] = {
        {82, "P2_1/n"}, {83, "P2_1/a"}, {92, "I2/a"}, {85, "P112_1/n"}, {294, "Pbnm"}, {331, "Bbeb:2"},
        {526, "Fd-3m:2"}, {459, "R-3m:R"}, {458, "R-3m"}, {519, "Pn-3n:2"},
    };
    for (const auto& [hall, symbol] : named)
        EXPECT_EQ(database.describeSetting(hall).settingSymbol, symbol) << hall;
}

bool SameTranslation(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    for (int i = 0; i < 3; ++i) {
        const double apart = a[i] - b[i];
        if (std::abs(apart - std::round(apart)) > 1e-9)
            return false;
    }
    return true;
}

bool HasOperation(const SpaceGroup& group, const IntMatrix3& rotation, const std::array<double, 3>& translation)
{
    return std::any_of(group.operations.begin(), group.operations.end(), [&](const SymmetryOperation& operation) {
        return operation.rotation == rotation && SameTranslation(operation.translation, translation);
    });
}

constexpr IntMatrix3 Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr IntMatrix3 Inversion = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

std::size_t CentringTranslations(const SpaceGroup& group)
{
    return static_cast<std::size_t>(std::count_if(group.operations.begin(), group.operations.end(),
                                                  [](const SymmetryOperation& operation) {
                                                      return operation.rotation == Identity;
                                                  }));
}

TEST(SpaceGroupNotations, SettingsHaveTheirOwnOperations)
{
    // P21/n: the screw axis along b at x = z = 1/4, the glide n.
    const std::optional<SpaceGroup> p21n = FindSpaceGroup("P21/n");
    ASSERT_TRUE(p21n);
    EXPECT_TRUE(HasOperation(*p21n, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5, 0.5, 0.5}));
    EXPECT_FALSE(HasOperation(*FindSpaceGroup("P21/c"), {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5, 0.5, 0.5}));

    // Origin choice 2 puts the origin on a centre of symmetry, choice 1 a quarter away from one.
    const std::optional<SpaceGroup> originOne = FindSpaceGroup("Fd-3m:1");
    const std::optional<SpaceGroup> originTwo = FindSpaceGroup("Fd-3m:2");
    ASSERT_TRUE(originOne && originTwo);
    EXPECT_TRUE(HasOperation(*originTwo, Inversion, {0, 0, 0}));
    EXPECT_FALSE(HasOperation(*originOne, Inversion, {0, 0, 0}));
    EXPECT_TRUE(HasOperation(*originOne, Inversion, {0.25, 0.25, 0.25}));
    EXPECT_EQ(originOne->pointGroup.rotations, originTwo->pointGroup.rotations);

    // Rhombohedral axes: the primitive cell, no centring; hexagonal axes: three lattice points a cell.
    const std::optional<SpaceGroup> rhombohedral = FindSpaceGroup("R-3m:R");
    const std::optional<SpaceGroup> hexagonal = FindSpaceGroup("R-3m:H");
    ASSERT_TRUE(rhombohedral && hexagonal);
    EXPECT_EQ(rhombohedral->operations.size(), 12u);
    EXPECT_EQ(CentringTranslations(*rhombohedral), 1u);
    EXPECT_EQ(hexagonal->operations.size(), 36u);
    EXPECT_EQ(CentringTranslations(*hexagonal), 3u);
    EXPECT_TRUE(HasOperation(*hexagonal, Identity, {2.0 / 3, 1.0 / 3, 1.0 / 3}));
}

} // namespace
} // namespace quanvex
