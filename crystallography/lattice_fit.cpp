/*
 * Compares a cell's lengths and angles with what a crystal system demands and words the mismatch
 * for the user. Two tests work together: fixed conditions for each system, and a general check
 * that a group's rotation matrices leave the cell's metric tensor unchanged. The second accepts
 * settings the fixed conditions do not describe, so LatticeFitWarning speaks up only when both
 * fail. A cell on the wrong trigonal axes is told apart from an ordinary misfit by looking for one
 * particular threefold rotation.
 */
#include "crystallography/lattice_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quanvex {
namespace {

constexpr double LengthTolerance = 0.001;   // relative
constexpr double AngleTolerance = 0.01;     // degrees

bool SameLength(float x, float y)
{
    // The limit follows the longer length, so the order of the arguments does not matter: 5.000
    // and 5.004 agree (0.004 <= 0.005004), 5.000 and 5.006 do not.
    return std::abs(double{x} - double{y}) <= LengthTolerance * std::max(std::abs(double{x}), std::abs(double{y}));
}

bool AngleIs(float angle, double degrees)
{
    return std::abs(double{angle} - degrees) <= AngleTolerance;
}

struct LatticeNeed {
    const char* name;
    const char* condition;
};

LatticeNeed NeedOf(CrystalSystem system)
{
    switch (system) {
    // Fits accepts every triclinic cell, so LatticeFitWarning never prints this empty condition.
    case CrystalSystem::Triclinic: return {"triclinic", ""};
    case CrystalSystem::Monoclinic: return {"monoclinic", "alpha = gamma = 90 degrees"};
    case CrystalSystem::Orthorhombic: return {"orthorhombic", "alpha = beta = gamma = 90 degrees"};
    case CrystalSystem::Tetragonal: return {"tetragonal", "a = b and alpha = beta = gamma = 90 degrees"};
    case CrystalSystem::Trigonal: return {"trigonal", "a = b, alpha = beta = 90 and gamma = 120 degrees"};
    case CrystalSystem::Hexagonal: return {"hexagonal", "a = b, alpha = beta = 90 and gamma = 120 degrees"};
    case CrystalSystem::Cubic: return {"cubic", "a = b = c and alpha = beta = gamma = 90 degrees"};
    }
    return {"", ""};
}

bool Fits(const Cell& cell, CrystalSystem system)
{
    const bool rightAngles = AngleIs(cell.alpha, 90) && AngleIs(cell.beta, 90) && AngleIs(cell.gamma, 90);
    switch (system) {
    case CrystalSystem::Triclinic: return true;
    case CrystalSystem::Monoclinic: return AngleIs(cell.alpha, 90) && AngleIs(cell.gamma, 90);
    case CrystalSystem::Orthorhombic: return rightAngles;
    case CrystalSystem::Tetragonal: return rightAngles && SameLength(cell.a, cell.b);
    case CrystalSystem::Trigonal:
    case CrystalSystem::Hexagonal:
        return SameLength(cell.a, cell.b) && AngleIs(cell.alpha, 90) && AngleIs(cell.beta, 90) &&
               AngleIs(cell.gamma, 120);
    case CrystalSystem::Cubic:
        // Agreement within a tolerance does not carry over: 1.0000 and 1.0009 agree, as do 1.0009
        // and 1.0018, but 1.0000 and 1.0018 do not. Hence all three pairs are tested.
        return rightAngles && SameLength(cell.a, cell.b) && SameLength(cell.b, cell.c) &&
               SameLength(cell.a, cell.c);
    }
    return true;
}

using Metric = std::array<std::array<double, 3>, 3>;

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// Entry [i][j] is the dot product of axes i and j: squared lengths on the diagonal, angles in the
// rest. The matrix is symmetric.
Metric MetricOf(const Cell& cell)
{
    const double a = cell.a, b = cell.b, c = cell.c;
    const double ca = std::cos(cell.alpha * DegreesToRadians);
    const double cb = std::cos(cell.beta * DegreesToRadians);
    const double cg = std::cos(cell.gamma * DegreesToRadians);
    return {{{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca}, {a * c * cb, b * c * ca, c * c}}};
}

// The threefold axis along a + b + c of rhombohedral axes: x, y, z -> z, x, y.
bool HasRhombohedralThreefold(const PointGroup& group)
{
    // Each matrix is the inverse of the other, so finding either one is enough. Cubic classes hold
    // them too, but AxesProblem returns for those before it asks.
    const IntMatrix3 cycle = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    const IntMatrix3 back = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    return std::find(group.rotations.begin(), group.rotations.end(), cycle) != group.rotations.end() ||
           std::find(group.rotations.begin(), group.rotations.end(), back) != group.rotations.end();
}

} // namespace

bool IsRhombohedralAxes(const Cell& cell)
{
    return SameLength(cell.a, cell.b) && SameLength(cell.b, cell.c) && SameLength(cell.a, cell.c) &&
           std::abs(double{cell.alpha} - cell.beta) <= AngleTolerance &&
           std::abs(double{cell.beta} - cell.gamma) <= AngleTolerance && !AngleIs(cell.alpha, 90);
}

bool CellKeptByRotations(const Cell& cell, const std::vector<IntMatrix3>& rotations)
{
    const Metric g = MetricOf(cell);
    double largest = 0;
    for (const auto& row : g)
        for (double value : row)
            largest = std::max(largest, std::abs(value));
    // The 0.1 % of lengths on the squares, the 0.01 degrees of angles on the products.
    const double squareTolerance = 2 * LengthTolerance * largest;
    // A relative error e in a length changes its square by about 2e, and an angle error of d
    // radians changes a product by at most d times the two lengths. With a largest entry of 100
    // the limits are 0.2 and about 0.0175.
    const double productTolerance = AngleTolerance * DegreesToRadians * largest;
    // An empty list passes any cell, so a group without rotations causes neither a warning nor a
    // refusal.
    for (const IntMatrix3& r : rotations)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double kept = 0;   // (R^T G R)[i][j]
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l)
                        kept += r[k][i] * g[k][l] * r[l][j];
                if (std::abs(kept - g[i][j]) > (i == j ? squareTolerance : productTolerance))
                    return false;
            }
    return true;
}

std::optional<std::string> AxesProblem(const Cell& cell, const PointGroup& group, std::string_view symbol)
{
    if ((group.system != CrystalSystem::Trigonal && group.system != CrystalSystem::Hexagonal) ||
        CellKeptByRotations(cell, group.rotations))
        return std::nullopt;
    const std::string name(symbol);
    if (HasRhombohedralThreefold(group))
        return "the cell is not on rhombohedral axes (a = b = c, alpha = beta = gamma), as " + name +
               " is: give the space group on hexagonal axes (its symbol with :H) or the cell on "
               "rhombohedral axes";
    if (IsRhombohedralAxes(cell))
        return "the cell is on rhombohedral axes (a = b = c, alpha = beta = gamma) and " + name +
               " on hexagonal axes: give an R space group on rhombohedral axes (R-3m:R, R3c:R, ...) "
               "or the cell on hexagonal axes";
    // Any other misfit, such as a = 5 and b = 6, is not a mix-up of axes and is left to
    // LatticeFitWarning.
    return std::nullopt;
}

std::optional<std::string> LatticeFitWarning(const Cell& cell, const PointGroup& group)
{
    // A setting of its own (rhombohedral axes, unique axis c) fits when its
    // rotations keep the cell's lengths and angles.
    if (Fits(cell, group.system) || CellKeptByRotations(cell, group.rotations))
        return std::nullopt;
    const LatticeNeed need = NeedOf(group.system);
    // The tolerances are spelled out in this text, so it has to change together with the
    // constants.
    return std::string("the cell does not fit the ") + need.name + " lattice of " + group.symbol + " (" +
           need.condition + ", within 0.1 % and 0.01 degrees)";
}

const char* HolohedryOf(const Cell& cell)
{
    // The first fit wins, so stricter shapes come first: a cube would also pass as tetragonal,
    // orthorhombic or monoclinic. Trigonal is left out because Fits treats it like hexagonal. With
    // right angles, lengths 5, 5, 7 give 4/mmm but 5, 7, 7 give mmm, as only a = b is tested.
    static constexpr std::pair<CrystalSystem, const char*> Highest[] = {
        {CrystalSystem::Cubic, "m-3m"},         {CrystalSystem::Hexagonal, "6/mmm"},
        {CrystalSystem::Tetragonal, "4/mmm"},   {CrystalSystem::Orthorhombic, "mmm"},
        {CrystalSystem::Monoclinic, "2/m"}};
    for (const auto& [system, symbol] : Highest)
        if (Fits(cell, system))
            return symbol;
    return "-1";
}

} // namespace quanvex
