// --class SYMBOL and --space-group SYMBOL for any command that reads a
// crystal description whose face lines may stand for forms.
//
//   auto symmetry = std::make_shared<SymmetryOptions>();
//   AddSymmetryOptions(*command, *symmetry);           // when the command is set up
//
//   ResolvedSymmetry resolved = ResolveSymmetryOptions("measure", *symmetry);   // when it runs
//   if (resolved.exitCode != ExitDone) return resolved.exitCode;   // one usage line printed
//   LoadResult built = BuildSource(model, path, resolved.choice);  // forms expanded when chosen
//
// The two options exclude each other; neither given means the face lines are
// faces. An unknown symbol is a usage error (exit 2) whose line lists the
// accepted crystal classes. The symbols are looked up in the space-group
// module, opened only when one of the options is given; without a usable
// module one line says why and the command ends with exit code 1.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "crystallography/space_group_database.h"
#include "crystallography/symmetry_choice.h"
#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/load_result.h"

namespace quanvex {

struct SymmetryOptions {
    std::string classSymbol;
    std::string spaceGroupSymbol;
    CLI::Option* classOption = nullptr;        // for other options that need or exclude them
    CLI::Option* spaceGroupOption = nullptr;

    bool given() const { return !classSymbol.empty() || !spaceGroupSymbol.empty(); }
};

void AddSymmetryOptions(CLI::App& command, SymmetryOptions& options);

struct ResolvedSymmetry {
    int exitCode = ExitDone;
    std::optional<SymmetryChoice> choice;   // nothing when neither option was given
    // The space-group module stays loaded until the command is done with the choice.
    std::shared_ptr<const SpaceGroupDatabase> database;
};

ResolvedSymmetry ResolveSymmetryOptions(const std::string& commandName, const SymmetryOptions& options);

// Reads and builds the description at path as BuildCrystalAt does, its face
// lines standing for the forms of the chosen class when there is one.
LoadResult BuildSource(CrystalModel& model, const std::string& path, const std::optional<SymmetryChoice>& choice,
                       ScratchFiles where = ScratchFiles::WorkingFolder);

} // namespace quanvex
