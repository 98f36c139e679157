/*
 * Adds the two symmetry options to a command and, when the command runs, looks up the symbol that
 * was given. AddSymmetryOptions binds the strings in SymmetryOptions, so that object must outlive
 * the parse; ResolveSymmetryOptions then reads both strings, of which the parser lets at most one
 * be filled, and returns the lookup together with an exit code the caller must test first.
 */
#include "cli/symmetry_options.h"

#include <cstdio>
#include <string>

namespace quanvex {
namespace {

const char* const SpaceGroupSymbolsHelp =
    "--space-group takes a Hermann-Mauguin symbol, short or full (Ia-3d; P2_1/c, P21/c or P 1 21/c 1; Pbnm),\n"
    "the short symbol of another monoclinic cell (P21/n, P2_1/n, I2/a: unique axis b; unique axis c only by\n"
    "the full symbol, P 1 1 21/n), a suffix for the origin or the axes (Fd-3m:1, Fd-3m:2, R-3m:H, R-3m:R),\n"
    "a cubic symbol of the older tables without the bar (Fm3m, Ia3d; not P23, F432, I213, which are groups\n"
    "of their own), a Hall symbol after Hall: (Hall:-P 2yn), or the number (1 to 230). A bare symbol or a\n"
    "number means the standard setting: unique axis b, cell choice 1, origin choice 1, hexagonal axes for R.\n"
    "Older spellings are read too: P2(1)/c, and the e-glide groups' symbols before 2002 (Cmca is Cmce, Abm2\n"
    "Aem2, Aba2 Aea2, Cmma Cmme, Ccca Ccce). The setting used is told by its own symbol (P2_1/n, Fd-3m:2).\n";

} // namespace

void AddSymmetryOptions(CLI::App& command, SymmetryOptions& options)
{
    // Added before --space-group, whose excludes() needs this pointer.
    options.classOption =
        command.add_option("--class", options.classSymbol,
                           "each face line stands for its form in this crystal class (m-3m, 321, 2/m, Oh, ...)")
            ->option_text("SYMBOL")
            ->check(NotEmpty());
    // CLI11 records an exclusion on both options, so naming it once here refuses the pair in
    // either order.
    options.spaceGroupOption =
        command.add_option("--space-group", options.spaceGroupSymbol,
                           "the same with the class of this space group (Ia-3d, P21/n, Fd-3m:2, R-3m:R, "
                           "Hall:-P 2yn, or its number; see below)")
            ->option_text("SYMBOL")
            ->check(NotEmpty())
            ->excludes(options.classOption);
    // A footer function rather than text, so that the command's own footer,
    // set before or after this, stays: CLI11 shows the function's text first,
    // then a line break (the text's own makes the blank line between them).
    command.footer([] { return std::string(SpaceGroupSymbolsHelp); });
}

ResolvedSymmetry ResolveSymmetryOptions(const std::string& commandName, const SymmetryOptions& options)
{
    ResolvedSymmetry resolved;
    // The cast assigns only the inherited part, leaving exitCode to be set from the lookup's
    // problem on the next line. Both symbols are passed even when empty.
    static_cast<SymmetryLookup&>(resolved) = LookUpSymmetry({options.classSymbol, options.spaceGroupSymbol});
    resolved.exitCode = Refuse(commandName, resolved.problem);
    return resolved;
}

} // namespace quanvex
