// A held crystal (api/crystal.h) as bytes and back, so that a crystal can be
// pickled, cross to another process (a Dask or multiprocessing task's result)
// and come back equal: the same faces, corners and cell to the bit, the same
// file, description, symmetry and notes.
//
//   std::string bytes = CrystalState(crystal);
//   HeldResult back = CrystalFromState(bytes);   // Usage problem for bytes that are no crystal's
//
// The bytes begin with a tag and a version; a version this program does not
// know is refused, never guessed at. Numbers are little-endian whatever the machine.
#pragma once

#include <string>
#include <string_view>

#include "api/crystal.h"

namespace quanvex {

std::string CrystalState(const HeldCrystal& crystal);
HeldResult CrystalFromState(std::string_view bytes);

} // namespace quanvex
