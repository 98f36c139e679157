#include "cli/command.h"

#include <charconv>
#include <cstdio>

namespace quanvex {

int UsageError(const std::string& commandName, const std::string& problem)
{
    std::fprintf(stderr, "%s\n", UsageLine(commandName, problem).c_str());
    return ExitBadInput;
}

std::string UsageLine(const std::string& commandName, const std::string& problem)
{
    std::string line = problem;
    // CLI11's own texts can run over lines; the usage error is always one.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    const std::string prefix = commandName.empty() ? "quanvex" : "quanvex " + commandName;
    return prefix + ": " + line + "; see quanvex --help";
}

bool IsShapeFilePath(const std::string& path)
{
    return path.size() >= 4 && (path.compare(path.size() - 4, 4, ".shp") == 0 ||
                                path.compare(path.size() - 4, 4, ".SHP") == 0);
}

const CLI::Validator& NotEmpty()
{
    static const CLI::Validator notEmpty(
        [](const std::string& text) { return text.empty() ? std::string("an empty name names no file") : std::string(); },
        "", "NOT_EMPTY");
    return notEmpty;
}

CLI::Validator WholeNumberFrom(int lowest, int highest)
{
    return CLI::Validator(
        [lowest, highest](const std::string& text) {
            int value = 0;
            const char* const end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && value >= lowest && value <= highest)
                return std::string();
            return "takes a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                   ", found " + text;
        },
        "", "WHOLE_NUMBER");
}

} // namespace quanvex
