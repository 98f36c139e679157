/*
 * Tells structure files from descriptions, opens the module that reads them and words a read error
 * with its place. IsStructureFile lets the name decide first and opens the file only when the
 * ending settles nothing.
 */
#include "crystallography/structure_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace quanvex {

std::string StructureFile::Message() const
{
    if (errorLine > 0)
        return path + ":" + std::to_string(errorLine) + ": " + error;
    return path + ": " + error;
}

ModuleTable<StructureReader> OpenStructureModule()
{
    return OpenModuleTable<StructureReader>({StructureModuleName, "structure module", StructureModuleEntry});
}

namespace {

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending)
{
    // Keeps the subtraction below from stepping before the start of text.
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

bool IsStructureFile(const std::string& path)
{
    if (EndsWithIgnoringCase(path, ".cif") || EndsWithIgnoringCase(path, ".mmcif"))
        return true;
    // A description opens with numbers; a CIF with comments, then a data block.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A file that cannot be opened yields no lines, so it ends in false like one with no content
    // in its first 100 lines.
    for (int read = 0; read < 100 && std::getline(in, line); ++read) {
        if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        // Tested before the '#' lines are skipped, since the magic comment is one of them.
        if (line.compare(0, 6, "#\\#CIF") == 0)
            return true;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string word = line.substr(first, 5);
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The first line with content decides: "DATA_urea" is cut and lowered to "data_" and
        // matches.
        return word == "data_";
    }
    return false;
}

} // namespace quanvex
