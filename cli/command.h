// What every command of the command line shares: its exit codes, the way it
// joins the program's CLI11 parser, and the one-line usage error.
//
//   Subcommand AddFormsCommand(CLI::App& program)
//   {
//       auto options = std::make_shared<FormsOptions>();
//       CLI::App* forms = program.add_subcommand("forms", "expand crystal forms by symmetry");
//       forms->add_option("SOURCE", options->source)->required();
//       return {forms, [options] { return RunForms(*options); }};
//   }
//
// The parser owns the options through the runner, which is called once the
// whole line has been parsed and only for the command that was given.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace quanvex {

inline constexpr int ExitDone = 0;
inline constexpr int ExitOutputNotWritten = 1;   // also: no display for the window, a module missing
inline constexpr int ExitBadInput = 2;           // a usage error or an unreadable input

struct Subcommand {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// Prints "quanvex COMMAND: problem; see quanvex --help" (one line) and gives ExitBadInput.
int UsageError(const std::string& commandName, const std::string& problem);
// That line, without its line end, unprinted.
std::string UsageLine(const std::string& commandName, const std::string& problem);

// True for a name ending in .shp or .SHP: a shape file, read as it stands
// rather than built.
bool IsShapeFilePath(const std::string& path);

// A CLI11 check that refuses an empty text, for paths.
const CLI::Validator& NotEmpty();

// A CLI11 check for a whole number from lowest to highest: "1.5" is told it
// is not whole, where a range check alone calls it out of range.
CLI::Validator WholeNumberFrom(int lowest, int highest);

} // namespace quanvex
