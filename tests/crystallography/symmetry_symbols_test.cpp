/*
 * Checks how crystal class and space group symbols are looked up, and how the two answers are
 * joined into one choice of symmetry. Tables of known symbols are fed to FindPointGroup and
 * FindSpaceGroup, and the groups that come back are compared by symbol, order, crystal system and
 * rotations. The space group tests lean on the class lookup: a group in a standard setting must
 * hold the same rotations as its class found by symbol. ResolveSymmetry is tested last, with a
 * class, a space group, both or neither, for its result and for the text of its problem. The tests
 * share no state beyond the constant table of classes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crystallography/point_group.h"
#include "crystallography/space_group.h"
#include "crystallography/symmetry_choice.h"

namespace quanvex {
namespace {

// One row of the table of classes. The symbol serves both as the text looked up and as the symbol
// expected back, so a row must use the spelling the program itself gives.
struct ClassCase {
    const char* symbol;
    const char* schoenflies;
    std::size_t order;
    CrystalSystem system;
};

// Every class in every setting the program takes, with the number of its rotations.
const ClassCase Classes[] = {
    {"1", "C1", 1, CrystalSystem::Triclinic},       {"-1", "Ci", 2, CrystalSystem::Triclinic},
    {"2", "C2", 2, CrystalSystem::Monoclinic},      {"m", "Cs", 2, CrystalSystem::Monoclinic},
    {"2/m", "C2h", 4, CrystalSystem::Monoclinic},   {"222", "D2", 4, CrystalSystem::Orthorhombic},
    {"mm2", "C2v", 4, CrystalSystem::Orthorhombic}, {"mmm", "D2h", 8, CrystalSystem::Orthorhombic},
    {"4", "C4", 4, CrystalSystem::Tetragonal},      {"-4", "S4", 4, CrystalSystem::Tetragonal},
    {"4/m", "C4h", 8, CrystalSystem::Tetragonal},   {"422", "D4", 8, CrystalSystem::Tetragonal},
    {"4mm", "C4v", 8, CrystalSystem::Tetragonal},   {"-42m", "D2d", 8, CrystalSystem::Tetragonal},
    {"-4m2", "D2d", 8, CrystalSystem::Tetragonal},  {"4/mmm", "D4h", 16, CrystalSystem::Tetragonal},
    {"3", "C3", 3, CrystalSystem::Trigonal},        {"-3", "C3i", 6, CrystalSystem::Trigonal},
    {"321", "D3", 6, CrystalSystem::Trigonal},      {"312", "D3", 6, CrystalSystem::Trigonal},
    {"3m1", "C3v", 6, CrystalSystem::Trigonal},     {"31m", "C3v", 6, CrystalSystem::Trigonal},
    {"-3m1", "D3d", 12, CrystalSystem::Trigonal},   {"-31m", "D3d", 12, CrystalSystem::Trigonal},
    {"6", "C6", 6, CrystalSystem::Hexagonal},       {"-6", "C3h", 6, CrystalSystem::Hexagonal},
    {"6/m", "C6h", 12, CrystalSystem::Hexagonal},   {"622", "D6", 12, CrystalSystem::Hexagonal},
    {"6mm", "C6v", 12, CrystalSystem::Hexagonal},   {"-6m2", "D3h", 12, CrystalSystem::Hexagonal},
    {"-62m", "D3h", 12, CrystalSystem::Hexagonal},  {"6/mmm", "D6h", 24, CrystalSystem::Hexagonal},
    {"23", "T", 12, CrystalSystem::Cubic},          {"m-3", "Th", 24, CrystalSystem::Cubic},
    {"432", "O", 24, CrystalSystem::Cubic},         {"-43m", "Td", 24, CrystalSystem::Cubic},
    {"m-3m", "Oh", 48, CrystalSystem::Cubic},
};

TEST(PointGroups, EveryClassIsKnownByItsSymbolWithItsRotations)
{
    for (const ClassCase& c : Classes) {
        const std::optional<PointGroup> group = FindPointGroup(c.symbol);
        // An unknown symbol gives an empty optional, so the test has to stop here before the lines
        // below read through it.
        ASSERT_TRUE(group) << c.symbol;
        EXPECT_EQ(group->symbol, c.symbol);
        EXPECT_EQ(group->schoenflies, c.schoenflies) << c.symbol;
        EXPECT_EQ(group->rotations.size(), c.order) << c.symbol;
        EXPECT_EQ(group->system, c.system) << c.symbol;
        EXPECT_NE(AcceptedPointGroupSymbols().find(c.symbol), std::string::npos) << c.symbol;
    }
}

TEST(PointGroups, SchoenfliesSymbolsAndShortNamesGiveTheFirstSetting)
{
    // Case and blanks do not count in a class name: "OH", "M-3M" and " m -3 m " are found. A name
    // shared by two settings gives the one listed first in Classes, as D3 gives 321 and not 312.
    const std::pair<const char*, const char*> names[] = {
        {"Oh", "m-3m"}, {"OH", "m-3m"}, {"D3", "321"},   {"C3v", "3m1"}, {"D3d", "-3m1"}, {"D2d", "-42m"},
        {"D3h", "-6m2"}, {"32", "321"}, {"3m", "3m1"},   {"-3m", "-3m1"}, {"S6", "-3"},    {"C1h", "m"},
        {"Td", "-43m"}, {"T", "23"},   {" m -3 m ", "m-3m"}, {"M-3M", "m-3m"},
    };
    for (const auto& [name, symbol] : names) {
        const std::optional<PointGroup> group = FindPointGroup(name);
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(group->symbol, symbol) << name;
    }
}

TEST(PointGroups, UnknownSymbolsAreRefused)
{
    for (const char* name : {"", "5", "m3m3", "Ia-3d", "-3m2", "D5", "C7v", "4/mm", "mm"})
        EXPECT_FALSE(FindPointGroup(name)) << name;
}

TEST(PointGroups, SettingsOfOneClassDiffer)
{
    // The first pair is spelt out because the type of the whole list is deduced from it; the bare
    // braces after it could not give one.
    for (const auto& [one, other] : {std::pair{"321", "312"}, {"3m1", "31m"}, {"-3m1", "-31m"},
                                     {"-42m", "-4m2"}, {"-6m2", "-62m"}})
        EXPECT_NE(FindPointGroup(one)->rotations, FindPointGroup(other)->rotations) << one;
}

struct SpaceGroupCase {
    const char* symbol;
    int number;
    std::size_t operations;
    const char* pointGroup;
};

TEST(SpaceGroups, ASymbolGivesItsStandardSettingAndItsClass)
{
    // The operations include the centring translations: Ia-3d has the 48 rotations of m-3m times 2
    // for the body-centred lattice, 96, and Fd-3m has 48 times 4, 192. P2_1/c, P21/c and P 1 21/c
    // 1 are three spellings of number 14, and a bare number is a symbol too.
    const SpaceGroupCase cases[] = {
        {"Ia-3d", 230, 96, "m-3m"},   {"Fd-3m", 227, 192, "m-3m"},  {"P2_1/c", 14, 4, "2/m"},
        {"P21/c", 14, 4, "2/m"},      {"P 1 21/c 1", 14, 4, "2/m"}, {"P3_121", 152, 6, "321"},
        {"P3221", 154, 6, "321"},     {"P3_112", 151, 6, "312"},    {"R-3m", 166, 36, "-3m1"},
        {"R3c", 161, 18, "3m1"},      {"P-31c", 163, 12, "-31m"},   {"P6_3/mmc", 194, 24, "6/mmm"},
        {"I-42d", 122, 16, "-42m"},   {"P-4n2", 118, 8, "-4m2"},    {"Pnma", 62, 8, "mmm"},
        {"230", 230, 96, "m-3m"},     {"1", 1, 1, "1"},
    };
    for (const SpaceGroupCase& c : cases) {
        const std::optional<SpaceGroup> group = FindSpaceGroup(c.symbol);
        ASSERT_TRUE(group) << c.symbol;
        EXPECT_EQ(group->number, c.number) << c.symbol;
        EXPECT_EQ(group->operations.size(), c.operations) << c.symbol;
        EXPECT_EQ(group->pointGroup.symbol, c.pointGroup) << c.symbol;
        // The symbol alone would not show that the rotations belong to the right setting: 152
        // needs those of 321 and 151 those of 312, both of order 6.
        EXPECT_EQ(group->pointGroup.rotations, FindPointGroup(c.pointGroup)->rotations) << c.symbol;
    }
}

TEST(SpaceGroups, AFullSymbolOfAnotherSettingKeepsItsOwnRotations)
{
    // Unique axis c: the two-fold axis lies along c, outside the settings of the classes.
    const std::optional<SpaceGroup> group = FindSpaceGroup("P 1 1 2");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->number, 3);
    EXPECT_EQ(group->pointGroup.symbol, "2");
    EXPECT_EQ(group->pointGroup.system, CrystalSystem::Monoclinic);
    // Takes (x, y, z) to (-x, -y, z), a half turn about c. The class still has the symbol 2, but
    // its rotations come from the space group's own operations.
    const IntMatrix3 twoFoldAlongC = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    EXPECT_NE(std::find(group->pointGroup.rotations.begin(), group->pointGroup.rotations.end(), twoFoldAlongC),
              group->pointGroup.rotations.end());
}

TEST(SpaceGroups, UnknownSymbolsAreRefused)
{
    // The lattice letter must be a capital here, unlike in class names, and the numbers end at
    // 230: both 0 and 231 are refused.
    for (const char* name : {"", "ia-3d", "Q1", "0", "231", "9999", "Pm-3m:3", "P2_1/q"})
        EXPECT_FALSE(FindSpaceGroup(name)) << name;
}

TEST(SymmetryChoice, NamesTheUnknownSymbolAndListsTheClasses)
{
    const SymmetryChoice unknownClass = ResolveSymmetry("m3", "");
    EXPECT_FALSE(unknownClass.ok());
    // A find that gives 0 means that the message starts with this text, so the refused symbol
    // comes first and the list of classes after it.
    EXPECT_EQ(unknownClass.problem.find("unknown crystal class 'm3'; the classes are 1, -1, 2, m, 2/m"), 0u);
    EXPECT_NE(unknownClass.problem.find("m-3m"), std::string::npos);
    EXPECT_NE(unknownClass.problem.find("Oh"), std::string::npos);
    EXPECT_EQ(unknownClass.problem.find('\n'), std::string::npos);

    const SymmetryChoice unknownGroup = ResolveSymmetry("", "Xa-3d");
    EXPECT_FALSE(unknownGroup.ok());
    EXPECT_EQ(unknownGroup.problem.find("unknown space group 'Xa-3d'"), 0u);
    EXPECT_NE(unknownGroup.problem.find("m-3m"), std::string::npos);

    // Exactly one of the two symbols must be given. A class beside a space group is refused even
    // when they agree, as m-3m and Ia-3d do.
    EXPECT_FALSE(ResolveSymmetry("m-3m", "Ia-3d").ok());
    EXPECT_FALSE(ResolveSymmetry("", "").ok());

    const SymmetryChoice garnet = ResolveSymmetry("", "Ia-3d");
    ASSERT_TRUE(garnet.ok());
    EXPECT_EQ(garnet.pointGroup.symbol, "m-3m");
    ASSERT_TRUE(garnet.spaceGroup);
    EXPECT_EQ(garnet.spaceGroup->number, 230);
    // A class alone settles the point group and leaves the space group empty, while a space group
    // fills in both.
    const SymmetryChoice quartz = ResolveSymmetry("32", "");
    ASSERT_TRUE(quartz.ok());
    EXPECT_EQ(quartz.pointGroup.symbol, "321");
    EXPECT_FALSE(quartz.spaceGroup);
}

} // namespace
} // namespace quanvex
