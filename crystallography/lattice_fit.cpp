#include "crystallography/lattice_fit.h"

#include <algorithm>
#include <cmath>

namespace quanvex {
namespace {

constexpr double LengthTolerance = 0.001;   // relative
constexpr double AngleTolerance = 0.01;     // degrees

bool SameLength(float x, float y)
{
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
        return rightAngles && SameLength(cell.a, cell.b) && SameLength(cell.b, cell.c) &&
               SameLength(cell.a, cell.c);
    }
    return true;
}

} // namespace

std::optional<std::string> LatticeFitWarning(const Cell& cell, const PointGroup& group)
{
    if (Fits(cell, group.system))
        return std::nullopt;
    const LatticeNeed need = NeedOf(group.system);
    return std::string("the cell does not fit the ") + need.name + " lattice of " + group.symbol + " (" +
           need.condition + ", within 0.1 % and 0.01 degrees)";
}

} // namespace quanvex
