// The options that choose a command's source crystal beyond its file:
// --bfdh N (the habit a lattice predicts), --centring X (with --class) and
// --block NAME (of a structure file); the source itself is prepared by
// api/source.h, and what it tells is printed here.
//
//   auto habit = std::make_shared<HabitOptions>();
//   AddHabitOptions(*command, *habit, symmetry);          // --bfdh, --centring, --block
//
//   PreparedSource source = PrepareCommandSource("build", path, resolvedSymmetry, *habit);
//   if (!source.ok()) return ExitCodeOf(source.problem);   // one line printed
//   LoadResult built = BuildPrepared(model, path, source, ScratchFiles::None);
//
// Where a structure file's symmetry came from, and the block read when the
// file has several, are told in one line each on standard error.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "api/source.h"
#include "cli/symmetry_options.h"

namespace quanvex {

struct HabitOptions {
    int formCount = 0;        // --bfdh: 0 for none
    std::string centring;     // --centring, with --class
    std::string block;        // --block, for structure files
    bool faceIndices = false; // --face-indices: predicted faces by their coprime indices
    CLI::Option* bfdhOption = nullptr;

    HabitRequest Request() const
    {
        return {formCount, centring, block, faceIndices ? FaceIndexing::Coprime : FaceIndexing::Reflection};
    }
};

void AddHabitOptions(CLI::App& command, HabitOptions& options, const SymmetryOptions& symmetry);

// How the command line names the options of a source in messages.
SourceWords CommandLineWords();

// PrepareSource with the command line's words; its notes and its problem are
// printed on standard error.
PreparedSource PrepareCommandSource(const std::string& commandName, const std::string& path,
                                    const ResolvedSymmetry& symmetry, const HabitOptions& options,
                                    SourceUse use = SourceUse::Build);

} // namespace quanvex
