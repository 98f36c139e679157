// What a reader or a construction step reports back to its caller.
//
//   LoadResult result = ReadCrystalFile(model, "CUBE.IND");
//   if (!result.ok()) show(result.error.Message());   // "SHAPE\CUBE.IND, line 3: ..."
//   for (const std::string& warning : result.warnings) show(warning);
#pragma once

#include <string>
#include <vector>

namespace quanvex {

struct LoadError {
    std::string file;     // the path as the user knows it
    int line = 0;         // 0 when the problem is not on one line
    std::string reason;
    int systemError = 0;  // errno of a file that could not be opened or read, else 0

    // "FILE, line N: REASON", or "FILE: REASON" without a line.
    std::string Message() const;
};

struct LoadResult {
    LoadError error;                   // reason empty while all went well
    std::vector<std::string> warnings; // the crystal was built, but the user should know

    bool ok() const { return error.reason.empty(); }
    static LoadResult Failure(std::string file, int line, std::string reason, int systemError = 0)
    {
        LoadResult result;
        result.error = LoadError{std::move(file), line, std::move(reason), systemError};
        return result;
    }
};

} // namespace quanvex
