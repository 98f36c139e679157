/*
 * Adds the options that choose or extend a source crystal, and prepares that source with messages
 * worded for the command line. The preparing itself is done by PrepareSource; here its notes and
 * its problem are put on standard error.
 */
#include "cli/habit_source.h"

#include <cstdio>

namespace quanvex {

void AddHabitOptions(CLI::App& command, HabitOptions& options, const SymmetryOptions& symmetry)
{
    // Kept first, since --centring and --face-indices below name this option as one they need.
    options.bfdhOption =
        command.add_option("--bfdh", options.formCount, "add the N forms a lattice predicts (Bravais-Friedel, "
                                                         "Donnay-Harker with --space-group or a structure file)")
            ->option_text("N (1 to 100)")
            ->check(WholeNumberFrom(1, 100));
    // Needs both options: --centring without --bfdh, or with a space group in place of a class, is
    // a parsing error.
    command.add_option("--centring", options.centring, "the lattice centring for --bfdh with --class (P if not given)")
        ->option_text("P|A|B|C|I|F|R")
        ->needs(options.bfdhOption)
        ->needs(symmetry.classOption);
    command.add_option("--block", options.block, "the data block of a structure file to read (the first with a "
                                                 "cell if not given)")
        ->option_text("NAME")
        ->check(NotEmpty());
    command.add_flag("--face-indices", options.faceIndices,
                     "write the predicted faces by their coprime indices, (110) rather than the reflection (220) "
                     "whose spacing placed them")
        ->needs(options.bfdhOption);
}

SourceWords CommandLineWords()
{
    return {"--bfdh", "--bfdh N", "--centring", "--block", "--class SYMBOL or --space-group SYMBOL",
            "from the command line"};
}

// Notes are printed even when the source then turns out to have a problem. Warnings are not
// printed here but left in the result for the caller. The result is returned in either case, so
// test ok() before using it.
PreparedSource PrepareCommandSource(const std::string& commandName, const std::string& path,
                                    const ResolvedSymmetry& symmetry, const HabitOptions& options, SourceUse use)
{
    PreparedSource prepared = PrepareSource(path, symmetry, options.Request(), CommandLineWords(), use);
    for (const std::string& note : prepared.notes)
        std::fprintf(stderr, "%s\n", note.c_str());
    Refuse(commandName, prepared.problem);
    return prepared;
}

} // namespace quanvex
