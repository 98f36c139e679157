/*
 * Turns problems into a line on standard error and an exit code, and supplies two checks for
 * option texts. UsageLine builds the text UsageError prints; Refuse hands usage problems to
 * UsageError and takes the code of the printed others from ExitCodeOf. TellNotWritten grades by
 * itself, since a File problem there is an output: it gives 1, where ExitCodeOf gives 2.
 */
#include "cli/command.h"

#include <algorithm>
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
    // A line end closing the message is a space by now and would leave a gap before "; see":
    // "bad\n" ends as "bad".
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    const std::string prefix = commandName.empty() ? "quanvex" : "quanvex " + commandName;
    return prefix + ": " + line + "; see quanvex --help";
}

const CLI::Validator& NotEmpty()
{
    // Static because the caller gets a reference, which must outlive this call.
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
            // An empty result accepts the text. Reading "1.5" gives 1 but stops at the point, so
            // stop == end refuses it; empty or overflowing text sets error.
            if (error == std::errc() && stop == end && value >= lowest && value <= highest)
                return std::string();
            return "takes a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                   ", found " + text;
        },
        "", "WHOLE_NUMBER");
}

int ExitCodeOf(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::None: return ExitDone;
    case ProblemKind::Usage:
    case ProblemKind::BadInput:
    case ProblemKind::File: return ExitBadInput;
    case ProblemKind::MissingModule: break;
    }
    return ExitOutputNotWritten;
}

int Refuse(const std::string& commandName, const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::None: return ExitDone;
    case ProblemKind::Usage: return UsageError(commandName, problem.message);
    case ProblemKind::MissingModule:
        std::fprintf(stderr, "quanvex %s: %s\n", commandName.c_str(), problem.message.c_str());
        break;
    case ProblemKind::BadInput:
    case ProblemKind::File: std::fprintf(stderr, "%s\n", problem.message.c_str()); break;
    }
    return ExitCodeOf(problem);
}

int TellNotWritten(const std::string& commandName, const std::vector<Problem>& problems)
{
    int code = ExitDone;
    for (const Problem& problem : problems) {
        std::fprintf(stderr, "quanvex %s: %s\n", commandName.c_str(), problem.message.c_str());
        const bool badInput = problem.kind == ProblemKind::Usage || problem.kind == ProblemKind::BadInput;
        // The maximum is the gravest because the codes rise with gravity: 1 then 2, or 2 then 1,
        // gives 2.
        code = std::max(code, badInput ? ExitBadInput : ExitOutputNotWritten);
    }
    return code;
}

} // namespace quanvex
