// The text of an errno value, for messages, safe to call from many threads at
// once (strerror may share one buffer between them).
//
//   problem = path + ": " + SystemErrorText(errno);   // "No such file or directory"
#pragma once

#include <string>

namespace quanvex {

std::string SystemErrorText(int code);

} // namespace quanvex
