/*
 * Builds a crystal from surface energies, prints its numbers and writes the outputs asked for.
 * RunWulff works in a fixed order: usage checks, reading the energies, checking the output names
 * against the inputs, building, measuring, choosing the particle's atoms, printing, and then
 * writing files. A failure before the printing step returns at once, so it leaves neither numbers
 * nor files behind. Failures while writing files are collected and told together at the end.
 * AddWulffCommand binds the options to one shared request, which RunWulff later reads without
 * changing it.
 */
#include "cli/wulff_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/measures_json.h"
#include "analysis/measures_report.h"
#include "api/crystal.h"
#include "api/outputs.h"
#include "api/atoms.h"
#include "api/wulff.h"
#include "cli/export_options.h"
#include "cli/habit_source.h"
#include "cli/net_output.h"
#include "cli/stereogram_output.h"
#include "cli/symmetry_options.h"
#include "crystallography/structure_file.h"
#include "model/text_stream.h"
#include "platform/output_file.h"
#include "postscript/settings_file.h"

namespace quanvex {
namespace {

constexpr const char* CommandName = "wulff";

// What the command line gave, as text where a later step does the parsing. An empty string stands
// for an option not given; diameter and atomCount are optionals so that a given 0 still counts as
// given.
struct WulffCommandRequest {
    std::string source;
    std::string cell;                    // --cell a,b,c,alpha,beta,gamma
    SymmetryOptions symmetry;
    std::string block;
    std::vector<std::string> energies;   // --energy H,K,L=GAMMA
    std::string energiesFile;            // --energies FILE
    double scale = 1;
    std::string interface;               // --interface H,K,L=GAMMA
    bool json = false;
    std::string description;             // -o FILE
    std::string atomsPath;               // --atoms FILE: the particle's atoms
    std::string structure;               // --structure FILE: whose atoms; SOURCE when it is a structure file
    std::optional<double> diameter;      // --diameter NM
    std::optional<long long> atomCount;  // --atom-count N
    std::string centre;                  // --centre SITE
    ExportRequest exports;
    StereogramOutputRequest stereogram;
    NetOutputRequest net;
};

// Ends the command when standard output fails; problems with files go through TellNotWritten
// instead.
int OutputFailed(const std::string& problem)
{
    std::fprintf(stderr, "quanvex %s: %s\n", CommandName, problem.c_str());
    return ExitOutputNotWritten;
}

// Six numbers or nothing: "4.05,4.05,4.05,90,90" has five and is refused, so the copy below fills
// the whole array.
std::optional<std::array<double, 6>> CellNumbers(const std::string& text)
{
    const std::optional<std::vector<double>> numbers = ParseNumberList(text, 6);
    if (!numbers || numbers->size() != 6)
        return std::nullopt;
    std::array<double, 6> cell{};
    std::copy(numbers->begin(), numbers->end(), cell.begin());
    return cell;
}

// The particle's figures, as the report's last lines.
std::string ParticleReport(const Particle& particle)
{
    // Builds "Ag 12, Au 43": the separator goes in front of each element except the first, which
    // finds counts still empty.
    std::string counts;
    for (const auto& [element, count] : particle.counts)
        counts += (counts.empty() ? "" : ", ") + element + " " + std::to_string(count);
    return "  atoms                    " + std::to_string(particle.atoms.positions.size()) + " (" + counts + "), " +
           std::to_string(particle.surfaceAtoms) + " on the surface\n" +
           "  particle diameter        " + GeneralNumber(particle.diameter, 6) + " nm (scale " +
           GeneralNumber(particle.scale, 6) + " A per unit)\n";
}

// measure's JSON line with an "atoms" object last.
std::string WithParticle(const std::string& line, const Particle& particle)
{
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception; the line is then printed as it came, without the atoms.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (json.is_discarded())
        return line;
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (const auto& [element, count] : particle.counts)
        counts[element] = count;
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, and
    // ordered_json keeps these keys in the order written.
    json["atoms"] = {{"count", particle.atoms.positions.size()},
                     {"by_element", counts},
                     {"surface", particle.surfaceAtoms},
                     {"diameter_nm", particle.diameter},
                     {"scale", particle.scale},
                     {"nearest", particle.nearest}};
    // An indent of -1 keeps the output on one line, and the replace handler puts a substitute
    // character for invalid UTF-8 where the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int RunWulff(const WulffCommandRequest& request)
{
    const ViewChoiceResult choice = ReadViewChoice(request.exports);
    if (!choice.ok())
        return UsageError(CommandName, choice.problem);
    if (const std::string problem = NetUsageProblem(request.net, request.stereogram); !problem.empty())
        return UsageError(CommandName, problem);
    // The option counts are asked, not the values, because a size or background typed equal to its
    // default is still a request that needs an image or a stereogram.
    if (request.exports.imagePath.empty() && request.stereogram.path.empty() &&
        (request.exports.sizeOption->count() > 0 || request.exports.backgroundOption->count() > 0))
        return UsageError(CommandName, "--size and --background go with --image or --stereogram");
    // Equal emptiness covers both mistakes in one test: neither source nor cell given, or both
    // given.
    if (request.source.empty() == request.cell.empty())
        return UsageError(CommandName, "give the cell once: a description or structure file, or --cell");
    if (request.energies.empty() == request.energiesFile.empty())
        return UsageError(CommandName, "give the surface energies by --energy H,K,L=GAMMA or by --energies FILE");

    // Without --atoms these options would have no effect, so they are refused rather than silently
    // dropped.
    if (request.atomsPath.empty() && (request.diameter || request.atomCount || !request.centre.empty() ||
                                      !request.structure.empty()))
        return UsageError(CommandName, "--diameter, --atom-count, --centre and --structure go with --atoms FILE");
    // An explicit --structure wins; otherwise SOURCE serves when it is a structure file. With
    // --cell, or with a description as SOURCE, this stays empty and --atoms is refused below.
    const std::string structurePath =
        !request.structure.empty() ? request.structure
        : (!request.source.empty() && IsStructureFile(request.source)) ? request.source
                                                                        : std::string();
    if (!request.atomsPath.empty()) {
        if (structurePath.empty())
            return UsageError(CommandName, "--atoms needs a structure file for its atoms: SOURCE or --structure FILE");
        // Exactly one size is needed: both given and neither given make the two sides equal.
        if (request.diameter.has_value() == request.atomCount.has_value())
            return UsageError(CommandName, "--atoms needs the particle's size: --diameter NM or --atom-count N");
    }

    WulffRequest wulff;
    wulff.source = request.source;
    if (!request.cell.empty()) {
        wulff.cell = CellNumbers(request.cell);
        if (!wulff.cell)
            return UsageError(CommandName, "--cell takes six numbers A,B,C,ALPHA,BETA,GAMMA, found " + request.cell);
    }
    // The class symbol goes first when both texts are set; with neither, the empty space-group
    // text is passed on.
    wulff.symmetry = !request.symmetry.classSymbol.empty() ? request.symmetry.classSymbol
                                                           : request.symmetry.spaceGroupSymbol;
    wulff.block = request.block;
    wulff.scale = request.scale;
    wulff.words = CommandLineWords();
    // The check above made sure that just one of the two sources of energies is filled, so this
    // choice drops no input.
    const EnergiesResult energies = request.energiesFile.empty() ? ReadEnergyTexts(request.energies, "--energy")
                                                                 : ReadEnergyFile(request.energiesFile);
    if (!energies.ok())
        return Refuse(CommandName, energies.problem);
    wulff.families = energies.families;
    if (!request.interface.empty()) {
        // The reader takes a list of texts, so the single interface goes in as an array of one,
        // and front() below takes the family read from it.
        const std::string texts[] = {request.interface};
        const EnergiesResult interface = ReadEnergyTexts(texts, "--interface");
        if (!interface.ok())
            return Refuse(CommandName, interface.problem);
        wulff.interface = interface.families.front();
    }

    // Outputs that are inputs, or each other, are refused before anything is written.
    std::vector<OutputRequest> outputs = ExportOutputs(request.exports, choice.choice);
    const auto add = [&outputs](std::vector<OutputRequest> more) {
        outputs.insert(outputs.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    // Stereogram and net outputs join the same list as the exports, so one clash check and one
    // WriteHeld call cover them all.
    add(StereogramOutputs(request.stereogram, request.exports, choice.choice));
    add(NetOutputs(request.net, request.exports));
    std::vector<std::string> outputNames;
    for (const OutputRequest& output : outputs)
        outputNames.push_back(output.path);
    // The description and the atoms file are written by their own code further down and are not in
    // outputs, so their names have to be added here to take part in the checks.
    if (!request.description.empty())
        outputNames.push_back(request.description);
    if (!request.atomsPath.empty())
        outputNames.push_back(request.atomsPath);
    for (const std::string& name : outputNames)
        if (name == StandardStreamName)
            return UsageError(CommandName, "\"-\" names no output here: standard output carries the numbers; "
                                           "write ./- for a file of that name");
    // The settings file is listed because it is read when pictures are written; an output over it
    // would destroy the user's settings. A structure file given as SOURCE is already covered by
    // the first entry.
    const std::string inputs[] = {request.source, request.energiesFile, request.structure,
                                  std::string(SettingsFileName)};
    if (Problem clash = SameFileProblem(inputs, outputNames); !clash.ok())
        return TellNotWritten(CommandName, {std::move(clash)});

    const HeldResult built = WulffCrystal(wulff);
    if (!built.ok())
        return Refuse(CommandName, built.problem);
    const HeldCrystal& crystal = built.crystal;
    // Notes and warnings go to stderr, which keeps standard output clear for the report or the
    // JSON line.
    for (const std::string& note : crystal.notes)
        std::fprintf(stderr, "quanvex %s: %s\n", CommandName, note.c_str());
    for (const std::string& warning : crystal.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", crystal.Label().c_str(), warning.c_str());

    const MeasureResult measured = MeasureHeldCrystal(crystal);
    if (!measured.ok())
        return Refuse(CommandName, BadInputProblem(measured.problem));
    // May hold nothing; the report then leaves out its surface-energy part, and the JSON writer is
    // given a null pointer.
    const std::optional<WulffMeasures> numbers = MeasureHeldWulff(crystal, measured.measures);

    // The particle's atoms, before anything is printed, so that a refusal is the only line.
    std::optional<Particle> particle;
    if (!request.atomsPath.empty()) {
        const AtomStructureResult structure = ReadAtomStructure(structurePath, request.block);
        if (!structure.ok())
            return Refuse(CommandName, structure.problem);
        for (const std::string& warning : structure.structure.warnings)
            std::fprintf(stderr, "%s: warning: %s\n", structurePath.c_str(), warning.c_str());
        // One of diameter and count is set, as checked at the start. An empty centre means that
        // --centre was not given, which the option's help describes as the cell's origin.
        ParticleRequest asked;
        asked.diameter = request.diameter;
        asked.count = request.atomCount;
        asked.centre = request.centre;
        asked.words = {"--diameter", "--atom-count", "--centre"};
        ParticleResult made = AtomsInCrystal(crystal, structure.structure, asked);
        if (!made.ok())
            return Refuse(CommandName, made.problem);
        for (const std::string& note : made.particle.notes)
            std::fprintf(stderr, "quanvex %s: %s\n", CommandName, note.c_str());
        for (const std::string& warning : made.particle.warnings)
            std::fprintf(stderr, "quanvex %s: warning: %s\n", CommandName, warning.c_str());
        particle = std::move(made.particle);
    }

    if (request.json) {
        std::string line = MeasuresJsonLine(crystal.file, measured.measures, numbers ? &*numbers : nullptr);
        if (particle)
            line = WithParticle(line, *particle);
        std::printf("%s\n", line.c_str());
    } else {
        // The strings behind these c_str() calls are temporaries that live until the end of the
        // whole printf statement; moving a pointer into a variable first would leave it dangling.
        std::printf("%s%s%s", MeasuresReport(crystal.Label(), measured.measures, {}).c_str(),
                    numbers ? WulffReport(*numbers).c_str() : "", particle ? ParticleReport(*particle).c_str() : "");
    }
    // printf may just fill a buffer, so a full disk or closed pipe can first show here. Flushing
    // before the files are written means that lost numbers stop the command with no file made.
    if (std::fflush(stdout) != 0)
        return OutputFailed("the numbers could not be written to standard output");

    // From here on a failure no longer returns: each is kept, so a description that cannot be
    // written does not prevent the atoms file or the pictures.
    std::vector<Problem> failed;
    if (!request.description.empty())
        if (const std::string problem = WriteOutputFile(request.description, crystal.description); !problem.empty())
            failed.push_back(FileProblem(request.description + ": " + problem));
    if (particle) {
        // The atoms' writer gets the input paths as well, with structurePath rather than
        // request.structure, so that it knows the file the atoms really came from.
        const std::string atomInputs[] = {request.source, structurePath};
        if (Problem problem = WriteParticle(particle->atoms, request.atomsPath, std::nullopt, atomInputs); !problem.ok())
            failed.push_back(std::move(problem));
    }
    if (!outputs.empty()) {
        // Settings are read just when a picture or page is to be written, and an unreadable line
        // in them is a warning that does not change the exit code.
        ViewerStartUp startUp = DefaultViewerStartUp();
        if (const std::string problem = ReadViewerStartUp(startUp, std::string(SettingsFileName)); !problem.empty())
            std::fprintf(stderr, "quanvex %s: warning: %s\n", CommandName, problem.c_str());
        std::vector<Problem> more = WriteHeld(crystal, outputs, startUp);
        failed.insert(failed.end(), more.begin(), more.end());
    }
    return TellNotWritten(CommandName, failed);
}

} // namespace

Subcommand AddWulffCommand(CLI::App& program)
{
    // The options below write into this object during parsing, and the returned action holds a
    // share of it, so it outlives this function.
    auto request = std::make_shared<WulffCommandRequest>();
    CLI::App* wulff = program.add_subcommand(
        "wulff", "build the equilibrium shape of surface energies (Wulff, or Winterbottom on a substrate)");
    wulff->footer(
        "Each family of faces, expanded by the symmetry, is placed at a central distance of SCALE x its energy\n"
        "(by default the energy itself, in its own unit). The cell and symmetry come from SOURCE (a\n"
        "description, whose face lines are not used, or a structure file) or from --cell; --class or\n"
        "--space-group wins over the file's. With no symmetry at all the families are expanded by the\n"
        "lattice's own (m-3m, 6/mmm, 4/mmm, mmm, 2/m or -1), as pymatgen's WulffShape does.\n"
        "Prints what `quanvex measure` prints of the shape, then the surface-energy numbers as pymatgen\n"
        "names them: each family's share of the surface, the weighted surface energy, the anisotropy, the\n"
        "shape factor and the effective radius; --json gives measure's JSON line with a \"wulff\" object.\n"
        "--interface H,K,L=GAMMA puts the particle on a substrate (Winterbottom): that plane at GAMMA, the\n"
        "interface's energy minus the substrate's (negative too); the contact area, the height and the free\n"
        "surface's share are told, and the families' shares are of the free surface.\n"
        "  quanvex wulff --cell 4.05,4.05,4.05,90,90,90 --energy 1,0,0=1.0 --energy 1,1,1=0.9 --image al.svg\n"
        "An --energies FILE holds h k l energy per line (h k i l on hexagonal axes; # starts a comment),\n"
        "or JSON: {\"1,0,0\": 1.2} or [{\"hkl\": [1,0,0], \"energy\": 1.2}].\n"
        "Exit codes: 0 done; 1 an output could not be written; 2 a usage error, an input that cannot be\n"
        "read, energies that are not positive or that leave the shape open.");
    wulff->add_option("SOURCE", request->source, "a description or structure file giving the cell")->check(NotEmpty());
    wulff->add_option("--cell", request->cell, "the cell, when there is no SOURCE")
        ->option_text("A,B,C,ALPHA,BETA,GAMMA");
    AddSymmetryOptions(*wulff, request->symmetry);
    wulff->add_option("--block", request->block, "the data block of a structure file")->option_text("NAME");
    // Each --energy takes one value. Without allow_extra_args(false), CLI11 lets a vector option
    // swallow the words after it, and a SOURCE typed after an energy would be read as another
    // energy.
    wulff->add_option("--energy", request->energies, "a family's surface energy (repeat for each family)")
        ->option_text("H,K,L=GAMMA")
        ->allow_extra_args(false);
    wulff->add_option("--energies", request->energiesFile, "a file of surface energies")
        ->option_text("FILE")
        ->check(NotEmpty());
    wulff->add_option("--scale", request->scale, "central distance per unit of energy (default 1)")
        ->option_text("S");
    wulff->add_option("--interface", request->interface,
                      "rest the particle on a substrate: its plane and the interface energy")
        ->option_text("H,K,L=GAMMA");
    wulff->add_flag("--json", request->json, "measure's JSON line with the surface-energy numbers, instead of the report");
    wulff->add_option("-o,--output", request->description, "write the shape's description")->option_text("FILE");
    wulff->add_option("--atoms", request->atomsPath,
                      "write the structure's atoms inside the shape (.xyz extended XYZ, .cif P1, .pdb)")
        ->option_text("FILE");
    wulff->add_option("--structure", request->structure, "the structure file whose atoms fill it (SOURCE's by default)")
        ->option_text("FILE");
    wulff->add_option("--diameter", request->diameter, "the particle's effective diameter")->option_text("NM");
    wulff->add_option("--atom-count", request->atomCount, "at least this many atoms")->option_text("N");
    wulff->add_option("--centre", request->centre, "the shape's centre on this atom site (the cell's origin by default)")
        ->option_text("SITE");
    AddExportOptions(*wulff, request->exports);
    AddStereogramOptions(*wulff, request->stereogram);
    // Comes after the two calls above and is given their requests too, as the net options are set
    // up in relation to the stereogram and the exports.
    AddNetOptions(*wulff, request->net, request->stereogram, request->exports);
    return {wulff, [request] { return RunWulff(*request); }};
}

} // namespace quanvex
