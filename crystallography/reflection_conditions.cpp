/*
 * Decides whether a reflection can occur by testing it against a list of symmetry operations. The
 * list holds either the translations of a centring, paired with the identity rotation, or all
 * operations of a space group, so one test serves both. An empty list, as for P, allows every
 * reflection.
 */
#include "crystallography/reflection_conditions.h"

#include <cctype>
#include <cmath>

namespace quanvex {
namespace {

using Translation = std::array<double, 3>;

std::vector<Translation> CentringTranslations(Centring centring)
{
    constexpr double Half = 0.5;
    constexpr double Third = 1.0 / 3.0;
    switch (centring) {
    case Centring::P: return {};
    case Centring::A: return {{0, Half, Half}};
    case Centring::B: return {{Half, 0, Half}};
    case Centring::C: return {{Half, Half, 0}};
    case Centring::I: return {{Half, Half, Half}};
    case Centring::F: return {{0, Half, Half}, {Half, 0, Half}, {Half, Half, 0}};
    // The first translation gives (1 0 0) the phase 2/3, so it is absent; (1 1 0) gets 1 from both
    // and is allowed.
    case Centring::R: return {{2 * Third, Third, Third}, {Third, 2 * Third, 2 * Third}};
    }
    return {};
}

constexpr IntMatrix3 Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

} // namespace

std::optional<Centring> ParseCentring(std::string_view letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    switch (std::toupper(static_cast<unsigned char>(letter[0]))) {
    case 'P': return Centring::P;
    case 'A': return Centring::A;
    case 'B': return Centring::B;
    case 'C': return Centring::C;
    case 'I': return Centring::I;
    case 'F': return Centring::F;
    case 'R': return Centring::R;
    default: return std::nullopt;
    }
}

ReflectionConditions CentringConditions(Centring centring)
{
    ReflectionConditions conditions;
    for (const Translation& t : CentringTranslations(centring))
        conditions.operations.push_back(SymmetryOperation{Identity, t});
    return conditions;
}

ReflectionConditions SpaceGroupConditions(const SpaceGroup& group)
{
    return ReflectionConditions{group.operations};
}

bool IsReflectionAllowed(const ReflectionConditions& conditions, const MillerIndex& h)
{
    // The database's translations are multiples of 1/12 at finest.
    constexpr double Tolerance = 1e-6;
    for (const SymmetryOperation& operation : conditions.operations) {
        // An operation that moves h sets no condition on it. For a c glide normal to b, (1 1 1)
        // becomes (1 -1 1) and is skipped, while (1 0 1) stays and gets the phase 1/2: absent.
        if (TransformIndices(operation.rotation, h) != h)
            continue;
        const double phase = h[0] * operation.translation[0] + h[1] * operation.translation[1] +
                             h[2] * operation.translation[2];
        // With twelfths the smallest distance from a whole number is about 0.083, so the tolerance
        // only absorbs rounding.
        if (std::abs(phase - std::round(phase)) > Tolerance)
            return false;
    }
    return true;
}

} // namespace quanvex
