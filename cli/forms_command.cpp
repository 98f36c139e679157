/*
 * Runs the forms command: it takes a crystal given by its forms or by a structure file, writes the
 * full description and, with --bfdh, tells which forms were predicted. AddFormsCommand registers
 * the options and returns an action that calls RunForms once parsing has filled the shared
 * FormsRequest. RunForms settles the symmetry, refuses options that clash, prepares the source,
 * writes the description and last hands over to TellPrediction. The description and the prediction
 * may both want standard output, and FormsRequest decides which of them gets it.
 */
#include "cli/forms_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/outputs.h"
#include "cli/habit_source.h"
#include "cli/habit_table.h"
#include "cli/symmetry_options.h"
#include "crystallography/form_expansion.h"
#include "crystallography/structure_file.h"
#include "model/crystal_file.h"
#include "model/crystal_model.h"

namespace quanvex {
namespace {

constexpr const char* CommandName = "forms";

// Filled by the parser and only read afterwards. formCount in habit doubles as the sign that
// --bfdh was given, 0 meaning that it was not.
struct FormsRequest {
    std::string source;
    std::string target;         // -o: empty when not given, "-" for standard output
    SymmetryOptions symmetry;
    HabitOptions habit;         // --bfdh, --centring, --block
    bool json = false;          // --json: what was predicted as one JSON line

    // The description goes to standard output unless -o names a file; with
    // --json it is written only when -o is given.
    bool DescriptionToFile() const { return !target.empty() && target != StandardStreamName; }
    // Without --json exactly one of these two questions is answered yes. With --json and no -o
    // both are answered no, and the description is not written at all.
    bool DescriptionToStandardOutput() const { return json ? target == StandardStreamName : !DescriptionToFile(); }
};

// Returns the exit code so that a caller can report and leave in one statement.
int OutputFailed(const std::string& problem)
{
    std::fprintf(stderr, "quanvex forms: %s\n", problem.c_str());
    return ExitOutputNotWritten;
}

// The table (or JSON line) of the predicted forms, with their shares of the
// surface of the crystal they make; on standard output unless the description
// is there, then on standard error.
int TellPrediction(const FormsRequest& request, const PreparedSource& prepared)
{
    const auto model = std::make_unique<CrystalModel>();
    std::vector<std::optional<double>> shares(prepared.habit.size());
    // A crystal that cannot be built does not fail the command: the shares stay empty, and the
    // forms are still told, with a dash in the table or null in the JSON line.
    if (BuildPrepared(*model, request.source, prepared, ScratchFiles::None).ok())
        shares = SurfaceShares(*model, prepared.habit, request.habit.Request().indexing);
    // HabitTable ends its own lines, while the JSON text comes without a line break and gets one
    // here.
    const std::string text = request.json
                                 ? HabitJsonLine(request.source, prepared.symmetryName, prepared.habit, shares) + "\n"
                                 : HabitTable(prepared.habit, shares);
    // RunForms has refused --json together with -o -, so a JSON line finds standard output free
    // and goes there.
    FILE* stream = request.DescriptionToStandardOutput() ? stderr : stdout;
    // The flush matters as much as the write: a short text may sit in the stream's buffer, and a
    // full disk would show only when it is flushed.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0)
        return OutputFailed("the table of forms could not be written to standard output");
    return ExitDone;
}

// Everything that can be refused is refused before the first byte of the description is written.
// The exit code of the first step that fails is the command's.
int RunForms(const FormsRequest& request)
{
    const ResolvedSymmetry resolved = ResolveSymmetryOptions(CommandName, request.symmetry);
    if (resolved.exitCode != ExitDone)
        return resolved.exitCode;
    // A structure file brings its own symmetry, so only a plain description needs --class or
    // --space-group.
    const bool structure = IsStructureFile(request.source);
    if (!resolved.choice && !structure)
        return UsageError(CommandName, "give the symmetry of the forms with --class SYMBOL or --space-group SYMBOL");
    if (request.json && request.habit.formCount == 0)
        return UsageError(CommandName, "--json tells what --bfdh predicted: give --bfdh N");
    // The description and the JSON line would be mixed in one stream, and a reader expecting a
    // single line of JSON could not parse it.
    if (request.json && request.target == StandardStreamName)
        return UsageError(CommandName, "--json writes to standard output: give -o a file for the description");
    // Checked before the source is read, because writing to a target that is the source itself
    // would replace the user's input.
    if (request.DescriptionToFile()) {
        const std::string inputs[] = {request.source};
        const std::string outputs[] = {request.target};
        if (Problem clash = SameFileProblem(inputs, outputs); !clash.ok())
            return TellNotWritten(CommandName, {std::move(clash)});
    }
    const PreparedSource prepared =
        PrepareCommandSource(CommandName, request.source, resolved, request.habit, SourceUse::Describe);
    // PrepareCommandSource has already printed the problem, so only the exit code remains to be
    // given.
    if (!prepared.ok())
        return ExitCodeOf(prepared.problem);
    for (const std::string& warning : prepared.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", request.source.c_str(), warning.c_str());

    // The description goes out before the table, so a failure here ends the command without a
    // table. When --json is given without -o, neither branch runs.
    if (request.DescriptionToStandardOutput()) {
        if (std::fwrite(prepared.text.data(), 1, prepared.text.size(), stdout) != prepared.text.size() ||
            std::fflush(stdout) != 0)
            return OutputFailed("the description could not be written to standard output");
    } else if (request.DescriptionToFile()) {
        // Cell and distances are written with exact digits, so that a distance of 1.2345 stays
        // 1.2345 and is not rounded to a fixed number of decimals.
        const CellTexts cell = ExactCellTexts(prepared.cell);
        const LoadResult written =
            WriteCrystalFileAt(request.target, cell.lengths, cell.angles, prepared.rows, DistanceDigits::Exact);
        if (!written.ok())
            return OutputFailed(written.error.Message());
    }
    if (request.habit.formCount > 0)
        return TellPrediction(request, prepared);
    return ExitDone;
}

} // namespace

// The request is shared because it is needed after this function returns: the options write into
// it during parsing, and the returned action reads it later. The copy of the pointer held by that
// action keeps it alive.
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
        "SOURCE may be a structure file (CIF, mmCIF: .cif, .mmcif, or opening with data_) with --bfdh N: the\n"
        "habit its cell and space group predict, in the file's own setting. The symmetry comes from the file's\n"
        "symmetry operators, else its Hall symbol, else its Hermann-Mauguin symbol, else its number (P1 with a\n"
        "warning when it has none); --class or --space-group replace it. One line on standard error says which.\n"
        "Operators may write translations with decimals (0.5-x); a symbol that is not known gives way to the\n"
        "number beside it, with a warning. --block NAME matches the block's name in any letter case.\n"
        "With --bfdh a table of the predicted forms (form, reflection, faces, d, distance, share of the surface)\n"
        "goes to standard output when the description goes to TARGET, else to standard error. --json gives it\n"
        "as one JSON line on standard output, and the description only with -o TARGET.\n"
        "TARGET - is standard output. A TARGET that is SOURCE (by a link too) is refused and nothing is written.\n"
        "Exit codes: 0 done; 1 TARGET could not be written; 2 a usage error, SOURCE cannot be read or the\n"
        "result would have more than 1000 faces.");
    forms->add_option("SOURCE", request->source, "the description of the forms, or a structure file (CIF)")->required()->check(NotEmpty());
    forms->add_option("-o,--output", request->target,
                      "write the description here instead of standard output (- for standard output)")
        ->option_text("TARGET")
        ->check(NotEmpty());
    // These come first because AddHabitOptions makes --centring depend on symmetry.classOption,
    // which must be set by then.
    AddSymmetryOptions(*forms, request->symmetry);
    AddHabitOptions(*forms, request->habit, request->symmetry);
    forms->add_flag("--json", request->json,
                    "tell the predicted forms as one line of JSON on standard output instead of the table; "
                    "the description is then written only with -o");
    return {forms, [request] { return RunForms(*request); }};
}

} // namespace quanvex
