#include "cli/forms_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/symmetry_options.h"
#include "crystallography/form_expansion.h"
#include "crystallography/habit_prediction.h"
#include "crystallography/reflection_conditions.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"

namespace quanvex {
namespace {

constexpr const char* CommandName = "forms";

struct FormsRequest {
    std::string source;
    std::string target;         // -o: empty for standard output
    SymmetryOptions symmetry;
    int habitForms = 0;         // --bfdh: 0 for none
    std::string centring;       // --centring, with --class
};

int Refuse(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return ExitBadInput;
}

int OutputFailed(const std::string& problem)
{
    std::fprintf(stderr, "quanvex forms: %s\n", problem.c_str());
    return ExitOutputNotWritten;
}

ReflectionConditions ConditionsOf(const SymmetryChoice& choice, Centring centring)
{
    return choice.spaceGroup ? SpaceGroupConditions(*choice.spaceGroup) : CentringConditions(centring);
}

int RunForms(const FormsRequest& request)
{
    const ResolvedSymmetry resolved = ResolveSymmetryOptions(CommandName, request.symmetry);
    if (resolved.exitCode != ExitDone)
        return resolved.exitCode;
    if (!resolved.choice)
        return UsageError(CommandName, "give the symmetry of the forms with --class SYMBOL or --space-group SYMBOL");
    const SymmetryChoice& choice = *resolved.choice;
    Centring centring = Centring::P;
    if (!request.centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(request.centring);
        if (!parsed)
            return UsageError(CommandName, "--centring takes one of P, A, B, C, I, F, R, found " + request.centring);
        centring = *parsed;
    }

    const auto source = std::make_unique<CrystalModel>();
    const LoadResult read = ReadCrystalFileAt(*source, request.source);
    if (!read.ok())
        return Refuse(read.error.Message());
    ExpandedForms full = ExpandForms(*source, choice.pointGroup, request.source);
    if (!full.status.ok())
        return Refuse(full.status.error.Message());
    if (request.habitForms > 0) {
        const std::vector<PredictedForm> habit =
            PredictHabit(source->cell, choice.pointGroup, ConditionsOf(choice, centring), request.habitForms);
        const LoadResult added = AppendPredictedForms(full.rows, habit, request.source);
        if (!added.ok())
            return Refuse(added.error.Message());
    }
    for (const std::string& warning : read.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", request.source.c_str(), warning.c_str());
    for (const std::string& warning : full.status.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", request.source.c_str(), warning.c_str());

    if (request.target.empty()) {
        const std::string text = FormsDescriptionText(source->cell, full.rows);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return OutputFailed("the description could not be written to standard output");
        return ExitDone;
    }
    const CellTexts cell = ExactCellTexts(source->cell);
    const LoadResult written = WriteCrystalFileAt(request.target, cell.lengths, cell.angles, full.rows, DistanceDigits::Exact);
    if (!written.ok())
        return OutputFailed(written.error.Message());
    return ExitDone;
}

} // namespace

Subcommand AddFormsCommand(CLI::App& program)
{
    auto request = std::make_shared<FormsRequest>();
    CLI::App* forms = program.add_subcommand(
        "forms", "write the full description of a crystal given by its forms, or predict its habit (BFDH)");
    forms->footer(
        "Each face line of SOURCE (h k l distance colour) stands for its form: every face that the class's\n"
        "symmetry makes of it, with the line's distance and colour. Forms keep SOURCE's order; within a form the\n"
        "face of the line comes first, then the others by decreasing h, then k, then l. A face two lines give is\n"
        "written once (the first line wins). Trigonal and hexagonal indices are (h k l) of hexagonal axes.\n"
        "Each distance is written with the decimals it needs to read back as the same number (1.2345 stays 1.2345).\n"
        "Classes: 1 -1 2 m 2/m 222 mm2 mmm 4 -4 4/m 422 4mm -42m -4m2 4/mmm 3 -3 321 312 3m1 31m -3m1 -31m\n"
        "6 -6 6/m 622 6mm -6m2 -62m 6/mmm 23 m-3 432 -43m m-3m (32, 3m, -3m mean 321, 3m1, -3m1), or C1 ... Oh.\n"
        "--bfdh N adds the N forms of largest spacing d among the reflections that occur (indices up to 6),\n"
        "at distances d(first) / d (to six decimals) and colours 12 10 9 14 11 13 4 2 1 6 3 5 7 15 8 in turn.\n"
        "Exit codes: 0 done; 1 TARGET could not be written; 2 a usage error, SOURCE cannot be read or the\n"
        "result would have more than 1000 faces.");
    forms->add_option("SOURCE", request->source, "the description of the forms")->required()->check(NotEmpty());
    forms->add_option("-o,--output", request->target, "write the description here instead of standard output")
        ->option_text("TARGET")
        ->check(NotEmpty());
    AddSymmetryOptions(*forms, request->symmetry);
    CLI::Option* bfdh =
        forms->add_option("--bfdh", request->habitForms, "add the N forms a lattice predicts (Bravais-Friedel, "
                                                          "Donnay-Harker with --space-group)")
            ->option_text("N (1 to 100)")
            ->check(WholeNumberFrom(1, 100));
    forms->add_option("--centring", request->centring, "the lattice centring for --bfdh with --class (P if not given)")
        ->option_text("P|A|B|C|I|F|R")
        ->needs(bfdh)
        ->needs(request->symmetry.classOption);
    return {forms, [request] { return RunForms(*request); }};
}

} // namespace quanvex
