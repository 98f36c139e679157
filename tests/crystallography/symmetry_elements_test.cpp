// The symmetry elements of each crystal class, held to the tables of the 32
// classes, in cells of each system that are not right-angled where the system
// allows it.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crystallography/point_group.h"
#include "crystallography/symmetry_elements.h"

namespace quanvex {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// A cell of each system: its edges a, b, c as the columns, and the inverse,
// worked out by hand.
struct CellFrame {
    Matrix edges;
    Matrix toFractional;
};

CellFrame CellOf(CrystalSystem system)
{
    const double s = std::sin(100 * 3.14159265358979323846 / 180), c = std::cos(100 * 3.14159265358979323846 / 180);
    const double r3 = std::sqrt(3.0);
    switch (system) {
    case CrystalSystem::Triclinic:
    case CrystalSystem::Cubic: return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
    case CrystalSystem::Monoclinic:   // unique axis b along y, beta = 100 degrees
        return {{{{1.2 * s, 0, 0}, {0, 1.4, 0}, {1.2 * c, 0, 1}}}, {{{1 / (1.2 * s), 0, 0}, {0, 1 / 1.4, 0}, {-c / s, 0, 1}}}};
    case CrystalSystem::Orthorhombic: return {{{{1, 0, 0}, {0, 1.3, 0}, {0, 0, 0.8}}}, {{{1, 0, 0}, {0, 1 / 1.3, 0}, {0, 0, 1.25}}}};
    case CrystalSystem::Tetragonal: return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1.7}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1 / 1.7}}}};
    case CrystalSystem::Trigonal:
    case CrystalSystem::Hexagonal:
        return {{{{1, -0.5, 0}, {0, r3 / 2, 0}, {0, 0, 1.6}}}, {{{1, 1 / r3, 0}, {0, 2 / r3, 0}, {0, 0, 1 / 1.6}}}};
    }
    return {};
}

// The class's rotations in its cell's Cartesian frame: E R E^-1.
SymmetryElements ElementsOf(const PointGroup& group)
{
    const CellFrame cell = CellOf(group.system);
    std::vector<CartesianOperation> operations;
    for (const IntMatrix3& rotation : group.rotations) {
        CartesianOperation operation{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l)
                        operation[i][j] += cell.edges[i][k] * rotation[k][l] * cell.toFractional[l][j];
        operations.push_back(operation);
    }
    return SymmetryElementsOf(operations);
}

// "6 2x6 m7 centre": the axes by kind (count x kind where more than one),
// then the mirrors and the centre.
std::string Summary(const SymmetryElements& elements)
{
    std::string text;
    for (const int kind : {6, 4, 3, 2, -6, -4, -3}) {
        int count = 0;
        for (const SymmetryAxis& axis : elements.axes)
            count += (axis.rotoinversion ? -axis.order : axis.order) == kind ? 1 : 0;
        if (count > 0)
            text += (text.empty() ? "" : " ") + (count > 1 ? std::to_string(count) + "x" : "") + std::to_string(kind);
    }
    if (!elements.mirrorNormals.empty())
        text += (text.empty() ? "m" : " m") + std::to_string(elements.mirrorNormals.size());
    if (elements.centre)
        text += text.empty() ? "centre" : " centre";
    return text;
}

struct ClassElements {
    const char* symbol;
    const char* elements;
};

const ClassElements Classes[] = {
    {"1", ""},
    {"-1", "centre"},
    {"2", "2"},
    {"m", "m1"},
    {"2/m", "2 m1 centre"},
    {"222", "3x2"},
    {"mm2", "2 m2"},
    {"mmm", "3x2 m3 centre"},
    {"4", "4"},
    {"-4", "-4"},
    {"4/m", "4 m1 centre"},
    {"422", "4 4x2"},
    {"4mm", "4 m4"},
    {"-42m", "2x2 -4 m2"},
    {"-4m2", "2x2 -4 m2"},
    {"4/mmm", "4 4x2 m5 centre"},
    {"3", "3"},
    {"-3", "-3 centre"},
    {"321", "3 3x2"},
    {"312", "3 3x2"},
    {"3m1", "3 m3"},
    {"31m", "3 m3"},
    {"-3m1", "3x2 -3 m3 centre"},
    {"-31m", "3x2 -3 m3 centre"},
    {"6", "6"},
    {"-6", "-6 m1"},
    {"6/m", "6 m1 centre"},
    {"622", "6 6x2"},
    {"6mm", "6 m6"},
    {"-6m2", "3x2 -6 m4"},
    {"-62m", "3x2 -6 m4"},
    {"6/mmm", "6 6x2 m7 centre"},
    {"23", "4x3 3x2"},
    {"m-3", "3x2 4x-3 m3 centre"},
    {"432", "3x4 4x3 6x2"},
    {"-43m", "4x3 3x-4 m6"},
    {"m-3m", "3x4 6x2 4x-3 m9 centre"},
};

TEST(SymmetryElements, EveryClassHasTheElementsOfItsTable)
{
    for (const ClassElements& expected : Classes) {
        const std::optional<PointGroup> group = FindPointGroup(expected.symbol);
        ASSERT_TRUE(group) << expected.symbol;
        EXPECT_EQ(Summary(ElementsOf(*group)), expected.elements) << expected.symbol;
    }
}

// Each direction is a unit vector, and the elements stand where the cell puts
// them: the monoclinic axis and mirror normal along b, the main axis of the
// tetragonal and hexagonal classes along c, the mirrors of -6m2 at right
// angles to c or holding c and one of its 2-fold axes.
TEST(SymmetryElements, DirectionsFollowTheCell)
{
    const auto dot = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    const auto along = [&](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return std::abs(std::abs(dot(u, v)) - 1) < 1e-12;
    };
    const SymmetryElements monoclinic = ElementsOf(*FindPointGroup("2/m"));
    ASSERT_EQ(monoclinic.axes.size(), 1u);
    EXPECT_TRUE(along(monoclinic.axes[0].direction, {0, 1, 0}));
    EXPECT_TRUE(along(monoclinic.mirrorNormals.at(0), {0, 1, 0}));

    for (const char* symbol : {"-4", "4/mmm", "-3", "-6m2", "6/mmm"}) {
        const SymmetryElements elements = ElementsOf(*FindPointGroup(symbol));
        const int main = symbol[0] == '-' ? std::stoi(symbol + 1) : symbol[0] - '0';
        int onC = 0;
        for (const SymmetryAxis& axis : elements.axes) {
            EXPECT_NEAR(dot(axis.direction, axis.direction), 1.0, 1e-12) << symbol;
            if (along(axis.direction, {0, 0, 1})) {
                ++onC;
                EXPECT_EQ(axis.order, main) << symbol;
                EXPECT_EQ(axis.rotoinversion, symbol[0] == '-') << symbol;
            }
        }
        EXPECT_EQ(onC, 1) << symbol;
    }

    const SymmetryElements d3h = ElementsOf(*FindPointGroup("-6m2"));
    for (const std::array<double, 3>& normal : d3h.mirrorNormals) {
        int holding = 0;
        for (const SymmetryAxis& axis : d3h.axes)
            holding += axis.order == 2 && std::abs(dot(normal, axis.direction)) < 1e-12 ? 1 : 0;
        EXPECT_TRUE(along(normal, {0, 0, 1}) || (std::abs(normal[2]) < 1e-12 && holding == 1));
    }
}

TEST(SymmetryElements, OperationsOfNoRotationAreLeftOut)
{
    // A trace of 2.5 belongs to no crystallographic rotation.
    const CartesianOperation odd = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.5}}};
    const CartesianOperation inversion = {{{-1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}}};
    const SymmetryElements elements = SymmetryElementsOf({odd, inversion});
    EXPECT_TRUE(elements.axes.empty());
    EXPECT_TRUE(elements.mirrorNormals.empty());
    EXPECT_TRUE(elements.centre);
}

} // namespace
} // namespace quanvex
