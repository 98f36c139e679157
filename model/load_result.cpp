/*
 * Turns a failure's file, line and reason into one line of text.
 */
#include "model/load_result.h"

namespace quanvex {

std::string LoadError::Message() const
{
    if (line > 0)
        return file + ", line " + std::to_string(line) + ": " + reason;
    return file + ": " + reason;
}

} // namespace quanvex
