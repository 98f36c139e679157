// Telling a mistyped command from a file the viewer is to open, and naming the
// command that was probably meant.
//
//   if (LooksLikeCommandWord("mesure"))                        // no such file, no '.' or '/'
//       NearestCommand("mesure", {"build", "forms", "measure"});   // "measure"
//
// A word that names an existing file, or holds a '.' or a '/', is always a
// file: descriptions and shape files have extensions, and paths have folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quanvex {

bool LooksLikeCommandWord(const std::string& word);

// The command closest to word by edits (a letter added, removed, changed, or
// two neighbours swapped), ignoring case; empty when none is close enough to
// be what was meant.
std::string NearestCommand(std::string_view word, const std::vector<std::string>& commands);

} // namespace quanvex
