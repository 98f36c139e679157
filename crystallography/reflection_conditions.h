// Which reflections (h k l) a lattice or a space group lets occur.
//
//   ReflectionConditions bravais = CentringConditions(Centring::I);   // h + k + l even
//   ReflectionConditions garnet = SpaceGroupConditions(*FindSpaceGroup("Ia-3d"));
//   IsReflectionAllowed(garnet, {1, 1, 0});   // false: (110) is absent, (220) is not
//
// A reflection h is absent when some operation (R, t) of the list leaves it as
// it is (R^T h = h) and shifts its phase (h . t not a whole number). For a
// centring the list is its lattice translations alone; for a space group it is
// every operation, so glide planes and screw axes take their share.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "crystallography/space_group.h"
#include "crystallography/symmetry_operation.h"

namespace quanvex {

// R is the obverse rhombohedral centring of hexagonal axes: -h + k + l = 3n.
enum class Centring { P, A, B, C, I, F, R };

// One letter, P, A, B, C, I, F or R, in either case.
std::optional<Centring> ParseCentring(std::string_view letter);

struct ReflectionConditions {
    std::vector<SymmetryOperation> operations;
};

ReflectionConditions CentringConditions(Centring centring);
ReflectionConditions SpaceGroupConditions(const SpaceGroup& group);

bool IsReflectionAllowed(const ReflectionConditions& conditions, const MillerIndex& h);

} // namespace quanvex
