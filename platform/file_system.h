// Files by the program's own names: "SHAPE\\QUARTZ.IND" works on this system,
// directories are separated by backslashes and names match existing files in
// any case. A directory search gives ordinary files only, names in capitals.
//
//   std::string path = HostPath("SHAPE\\quartz.ind"); // "SHAPE/Quartz.ind" when that exists
//   std::vector<std::string> names = FindFiles("SHAPE\\*.IND"); // {"CUBE.IND", ...}
//   EraseFile("SCREEN_1");
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quanvex {

// How a name finds an existing file: with its letters as given, or (the
// viewer's own folders and files) in any case.
enum class NameMatch { Exact, AnyCase };

// The path on this system for a program path. With AnyCase each existing
// component is matched case-insensitively; a component that does not exist is
// kept as given, so creating "SHAPE\\NEW.IND" makes SHAPE/NEW.IND, and creating
// a name that exists in another case writes that file. With Exact only the
// separators are translated.
std::string HostPath(std::string_view programPath, NameMatch match = NameMatch::AnyCase);

// Names (without directory) of the ordinary files matching a mask whose last
// component may hold * and ?, in capitals, sorted by name.
std::vector<std::string> FindFiles(std::string_view mask);

bool FileExists(std::string_view programPath, NameMatch match = NameMatch::AnyCase);
bool DirectoryExists(std::string_view programPath);
bool EraseFile(std::string_view programPath);

} // namespace quanvex
