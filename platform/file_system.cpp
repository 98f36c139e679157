#include "platform/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace quanvex {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return UpperAscii(c); });
    return upper;
}

// Letters compare without regard to case; other bytes (the code page's
// accented letters among them) must be equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::string Join(const std::string& directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    if (directory.back() == '/')
        return directory + std::string(name);
    return directory + '/' + std::string(name);
}

// The entry of directory whose name is component in some case: the exact
// spelling when it exists, else the first such name in byte order, so that the
// same file is chosen every time. Empty when there is none.
std::string FindEntry(const std::string& directory, const std::string& component)
{
    struct stat status {};
    if (::lstat(Join(directory, component).c_str(), &status) == 0)
        return component;
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (EqualIgnoringCase(name, component) && (found.empty() || name < found))
            found = name;
    }
    ::closedir(listing);
    return found;
}

// Splits a program path at its separators, leaving out empty components.
std::vector<std::string> Components(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A star stands for any run of characters and a question mark for one; a
// question mark may also stand for nothing at the end, as on the old system
// ("A?.IND" finds A.IND).
bool MatchesWildcards(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?'))
        ++p;
    return p == pattern.size();
}

// Both texts in capitals. A mask with a point matches the part of the name
// before its last point and the extension separately, so "*.IND" wants the
// extension IND, "*.*" takes every name and "*." the names without extension.
// A mask without a point is matched against the whole name.
bool MatchesMask(std::string_view mask, std::string_view name)
{
    const std::size_t maskPoint = mask.rfind('.');
    if (maskPoint == std::string_view::npos)
        return MatchesWildcards(mask, name);
    const std::size_t namePoint = name.rfind('.');
    const std::string_view base = namePoint == std::string_view::npos ? name : name.substr(0, namePoint);
    const std::string_view extension = namePoint == std::string_view::npos ? std::string_view() : name.substr(namePoint + 1);
    return MatchesWildcards(mask.substr(0, maskPoint), base) && MatchesWildcards(mask.substr(maskPoint + 1), extension);
}

bool StatHost(std::string_view programPath, struct stat& status, NameMatch match = NameMatch::AnyCase)
{
    const std::string hostPath = HostPath(programPath, match);
    if (hostPath.empty() || hostPath.find('\0') != std::string::npos)
        return false;
    return ::stat(hostPath.c_str(), &status) == 0;
}

} // namespace

std::string HostPath(std::string_view programPath, NameMatch match)
{
    const bool absolute = !programPath.empty() && IsSeparator(programPath.front());
    std::string result = absolute ? "/" : "";
    // Once a component is missing, nothing below it can exist, so the rest is
    // kept as given.
    bool searching = match == NameMatch::AnyCase;
    for (const std::string& component : Components(programPath)) {
        std::string name = component;
        if (searching && component != "." && component != "..") {
            std::string found = FindEntry(result, component);
            if (found.empty())
                searching = false;
            else
                name = std::move(found);
        }
        result = Join(result, name);
    }
    return result;
}

std::vector<std::string> FindFiles(std::string_view mask)
{
    std::size_t lastSeparator = mask.size();
    while (lastSeparator > 0 && !IsSeparator(mask[lastSeparator - 1]))
        --lastSeparator;
    const std::string pattern = UpperAscii(mask.substr(lastSeparator));
    std::string directory = lastSeparator == 0 ? "." : HostPath(mask.substr(0, lastSeparator));
    if (pattern.empty() || directory.find('\0') != std::string::npos)
        return {};
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        // Names with a leading point are this system's hidden files, which the
        // old search left out like the hidden and system files it knew.
        if (name.empty() || name.front() == '.')
            continue;
        std::string upper = UpperAscii(name);
        if (!MatchesMask(pattern, upper))
            continue;
        struct stat status {};
        if (::stat(Join(directory, name).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        names.push_back(std::move(upper));
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    // Two files that differ only in case open as one, so they are listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool FileExists(std::string_view programPath, NameMatch match)
{
    struct stat status {};
    return StatHost(programPath, status, match) && S_ISREG(status.st_mode);
}

bool DirectoryExists(std::string_view programPath)
{
    struct stat status {};
    return StatHost(programPath, status) && S_ISDIR(status.st_mode);
}

bool EraseFile(std::string_view programPath)
{
    if (!FileExists(programPath))
        return false;
    return ::unlink(HostPath(programPath).c_str()) == 0;
}

} // namespace quanvex
