/*
 * Splits a file named at start into a folder to work in, a shape folder prefix and a bare name. It
 * fills in the result without changing the current directory; the caller does that. On failure the
 * problem text is set and the name stays empty.
 */
#include "shell/start_file.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "model/crystal_file.h"

namespace quanvex {
namespace {

// The longest name the title line and the model's file name hold.
constexpr std::size_t MaxNameLength = 255;

// The second argument must already be in capitals, since only the first is converted. The sizes
// are compared first because std::equal reads as many characters of upper as text has.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

bool IsShapeFileName(const std::string& name)
{
    // The length test keeps size() - 4 from wrapping below zero.
    return name.size() >= 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".SHP");
}

StartFile PlaceStartFile(const std::string& file)
{
    StartFile start;
    start.shapeFolder = std::string(ShapeDirectory);
    std::error_code error;
    // Normalising removes "." and ".." steps by text alone; a path ending in a slash gets an empty
    // file name and is refused below.
    const std::filesystem::path path = std::filesystem::absolute(file, error).lexically_normal();
    const std::string name = path.filename().string();
    // The program's paths separate folders by backslashes too, so a name
    // holding one would open another file than the one named.
    if (error || name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
        name.size() > MaxNameLength) {
        start.problem = file + ": cannot be opened by this name";
        return start;
    }
    const std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        start.problem = file + ": the folder " + folder.string() + " does not exist";
        return start;
    }
    // A root folder is its own parent, which the last test excludes.
    if (EqualsIgnoringCase(folder.filename().string(), "SHAPE") && folder.has_parent_path() &&
        folder.parent_path() != folder) {
        start.workingDirectory = folder.parent_path();
        start.shapeFolder = folder.filename().string() + "\\";
    } else {
        start.workingDirectory = folder;
        start.shapeFolder.clear();
    }
    start.name = name;
    return start;
}

} // namespace quanvex
