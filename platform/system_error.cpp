#include "platform/system_error.h"

#include <cstring>

namespace quanvex {

std::string SystemErrorText(int code)
{
    char buffer[256] = {};
    // The GNU strerror_r gives either its own constant text or the buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

} // namespace quanvex
