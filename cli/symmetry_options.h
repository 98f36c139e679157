// --class SYMBOL and --space-group SYMBOL for any command that reads a
// crystal description whose face lines may stand for forms.
//
//   auto symmetry = std::make_shared<SymmetryOptions>();
//   AddSymmetryOptions(*command, *symmetry);           // when the command is set up
//
//   ResolvedSymmetry resolved = ResolveSymmetryOptions("measure", *symmetry);   // when it runs
//   if (resolved.exitCode != ExitDone) return resolved.exitCode;   // one line printed
//   PreparedSource source = PrepareCommandSource("measure", path, resolved, habit);   // cli/habit_source.h
//
// The two options exclude each other; neither given means the face lines are
// faces. An unknown symbol is a usage error (exit 2) whose line lists the
// accepted crystal classes. The symbols are looked up in the space-group
// module, opened only when one of the options is given; without a usable
// module one line says why and the command ends with exit code 1.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "api/source.h"
#include "cli/command.h"

namespace quanvex {

struct SymmetryOptions {
    std::string classSymbol;
    std::string spaceGroupSymbol;
    CLI::Option* classOption = nullptr;        // for other options that need or exclude them
    CLI::Option* spaceGroupOption = nullptr;

    bool given() const { return !classSymbol.empty() || !spaceGroupSymbol.empty(); }
};

void AddSymmetryOptions(CLI::App& command, SymmetryOptions& options);

struct ResolvedSymmetry : SymmetryLookup {
    int exitCode = ExitDone;
};

ResolvedSymmetry ResolveSymmetryOptions(const std::string& commandName, const SymmetryOptions& options);

} // namespace quanvex
