#include "cli/symmetry_options.h"

#include <cstdio>

#include "crystallography/expanded_crystal.h"
#include "crystallography/space_group_module_loader.h"
#include "model/crystal_builder.h"

namespace quanvex {

void AddSymmetryOptions(CLI::App& command, SymmetryOptions& options)
{
    options.classOption =
        command.add_option("--class", options.classSymbol,
                           "each face line stands for its form in this crystal class (m-3m, 321, 2/m, Oh, ...)")
            ->option_text("SYMBOL")
            ->check(NotEmpty());
    options.spaceGroupOption =
        command.add_option("--space-group", options.spaceGroupSymbol,
                           "the same with the class of this space group (Ia-3d, P2_1/c, R-3m, or its number)")
            ->option_text("SYMBOL")
            ->check(NotEmpty())
            ->excludes(options.classOption);
}

ResolvedSymmetry ResolveSymmetryOptions(const std::string& commandName, const SymmetryOptions& options)
{
    ResolvedSymmetry resolved;
    if (!options.given())
        return resolved;
    ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
    if (!opened.table) {
        std::fprintf(stderr, "quanvex %s: %s\n", commandName.c_str(), opened.error.c_str());
        resolved.exitCode = ExitOutputNotWritten;
        return resolved;
    }
    resolved.database = std::move(opened.table);
    SymmetryChoice choice = ResolveSymmetry(*resolved.database, options.classSymbol, options.spaceGroupSymbol);
    if (!choice.ok()) {
        resolved.exitCode = UsageError(commandName, choice.problem);
        return resolved;
    }
    resolved.choice = std::move(choice);
    return resolved;
}

LoadResult BuildSource(CrystalModel& model, const std::string& path, const std::optional<SymmetryChoice>& choice,
                       ScratchFiles where)
{
    if (choice)
        return BuildCrystalFormsAt(model, path, choice->pointGroup, where);
    return BuildCrystalAt(model, path, where);
}

} // namespace quanvex
