/*
 * Moves the whole process into a new, uniquely named directory, aborting when it cannot be made or
 * entered.
 */
#include "fuzz/fuzz_scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quanvex::fuzz {

void EnterScratchDirectory()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    // mkdtemp replaces the X's in place, so this string afterwards holds the real path.
    std::string pattern = (base / "quanvex-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("quanvex fuzz: cannot make a scratch directory");
        std::abort();
    }
    std::filesystem::current_path(pattern, error);
    if (error) {
        std::fprintf(stderr, "quanvex fuzz: cannot enter %s\n", pattern.c_str());
        std::abort();
    }
    // Relative names, so these come after the change of directory.
    std::filesystem::create_directory("SHAPE", error);
    std::filesystem::create_directory("PS", error);
}

} // namespace quanvex::fuzz
