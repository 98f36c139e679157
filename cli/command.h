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
#include <string_view>
#include <vector>

#include "api/problem.h"

namespace quanvex {

inline constexpr int ExitDone = 0;
inline constexpr int ExitOutputNotWritten = 1;   // also: no display for the window, a module missing
inline constexpr int ExitBadInput = 2;           // a usage error or an unreadable input

// The output name that stands for standard output where a command can write
// there (forms -o -); elsewhere it names no output and is refused.
inline constexpr std::string_view StandardStreamName = "-";

struct Subcommand {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// Prints "quanvex COMMAND: problem; see quanvex --help" (one line) and gives ExitBadInput.
int UsageError(const std::string& commandName, const std::string& problem);
// That line, without its line end, unprinted.
std::string UsageLine(const std::string& commandName, const std::string& problem);

// The exit code of a problem of a command's request or input: ExitBadInput
// (a file that cannot be read too), ExitOutputNotWritten for a missing module.
int ExitCodeOf(const Problem& problem);

// Prints a problem of reading a command's source and gives its exit code: a
// usage problem as UsageError prints it, a missing module as
// "quanvex COMMAND: problem", an input that cannot be used as it is (its
// message names the file).
int Refuse(const std::string& commandName, const Problem& problem);

// Prints "quanvex COMMAND: problem" for each output that was not written and
// gives the exit code of the gravest: ExitBadInput for a request or a crystal
// that cannot give the output, ExitOutputNotWritten for a file; ExitDone for none.
int TellNotWritten(const std::string& commandName, const std::vector<Problem>& problems);

// A CLI11 check that refuses an empty text, for paths.
const CLI::Validator& NotEmpty();

// A CLI11 check for a whole number from lowest to highest: "1.5" is told it
// is not whole, where a range check alone calls it out of range.
CLI::Validator WholeNumberFrom(int lowest, int highest);

} // namespace quanvex
