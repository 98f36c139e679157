// Replacing a file as a whole, so that no failure leaves it half written.
//
//   std::string reason = ReplaceFile("SHAPE\\CUBE.SHP", text);
//   if (!reason.empty()) tell the user "could not write: " + reason;
//
// The bytes go to a temporary file in the same directory, which is flushed to
// the disk and then takes the file's name in one step. On any failure the old
// file (if there was one) is left as it was and the temporary file is removed.
#pragma once

#include <string>
#include <string_view>

namespace quanvex {

// Empty when the file now holds exactly the bytes; otherwise why it does not.
std::string ReplaceFile(std::string_view programPath, std::string_view bytes);

} // namespace quanvex
