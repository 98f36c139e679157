/*
 * Makes crystals in memory from files, rows of numbers, cells or structures, and expands, measures
 * and writes them. Failures come back as a Problem that separates bad input from file trouble.
 * Symbols typed by a user are resolved by LookUpSymbol, and descriptions composed from numbers or
 * predicted habits are built by BuildText, so they pass through the same reader as text. For
 * output, WriteHeld finds the writer in the Outputs table, lets ReadyOutput check the view options
 * and fill the paths, and then calls it. A crystal needs its model set before it is expanded,
 * measured or written.
 */
#include "python/crystal_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "analysis/crystal_measures.h"
#include "analysis/measures_json.h"
#include "cli/command.h"
#include "cli/crystal_forms.h"
#include "cli/habit_source.h"
#include "crystallography/expanded_crystal.h"
#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/space_group_module_loader.h"
#include "crystallography/structure_symmetry.h"
#include "export/net_layout.h"
#include "model/crystal_builder.h"
#include "model/shape_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// How messages name a crystal made from numbers.
constexpr const char* NumbersLabel = "crystal";
constexpr int MostForms = 100;   // as --bfdh takes them

// The last field holds a system error number; 0 says that none lies behind the refusal.
Problem BadInput(std::string message) { return {ProblemKind::BadInput, std::move(message), 0}; }

// The crystal in the result stays as default-constructed, so only the problem carries anything.
HeldResult Refused(Problem problem)
{
    HeldResult result;
    result.problem = std::move(problem);
    return result;
}

// A source that could not be read: a file problem when the path cannot be
// opened as a file, else the reader's refusal.
Problem ReadProblem(const std::string& path, std::string message)
{
    // Called after a read has already failed: the path is opened again only to learn whether the
    // system refuses it, and with which error number.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {ProblemKind::File, std::move(message), errno};
    struct stat status {};
    // A folder can be opened for reading on POSIX systems, so a successful open is not enough. No
    // call has failed in that case, so EISDIR is filled in by hand.
    const bool folder = ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(descriptor);
    if (folder)
        return {ProblemKind::File, std::move(message), EISDIR};
    return BadInput(std::move(message));
}

// Cell values as text, the form in which CellFromTexts and StructureFile take them, so that cells
// given as numbers meet the same checks as written ones.
struct CellTextsOf {
    std::array<std::string, 3> lengths;
    std::array<std::string, 3> angles;
};

// The order is three lengths, then three angles: cell[1] goes to lengths[1] and cell[4] to
// angles[1].
CellTextsOf TextsOfCell(const std::array<double, 6>& cell)
{
    CellTextsOf texts;
    for (std::size_t i = 0; i < 3; ++i) {
        texts.lengths[i] = NumberText(cell[i]);
        texts.angles[i] = NumberText(cell[i + 3]);
    }
    return texts;
}

// With needed false, 0 means that no number of forms was asked for and passes. -1 and 101 are
// refused either way, and 0 is refused when a habit has to be predicted.
Problem FormsProblem(int forms, bool needed)
{
    if ((needed || forms != 0) && (forms < 1 || forms > MostForms))
        return BadInput("forms must be a whole number from 1 to " + std::to_string(MostForms) + ", found " +
                        std::to_string(forms));
    return {};
}

// Builds a full description held in memory.
HeldResult BuildText(const std::string& text, const std::string& label, std::vector<std::string> warnings = {})
{
    HeldResult result;
    auto model = std::make_shared<CrystalModel>();
    TextStream stream = TextStream::FromMemory(text);
    LoadResult read = ReadCrystalDescription(*model, stream, label);
    // The reader's result is handed on without a test here, so the one check below covers reading
    // and building.
    const LoadResult built = BuildAfterRead(*model, std::move(read), label, ScratchFiles::None);
    if (!built.ok())
        return Refused(BadInput(built.error.Message()));
    result.crystal.model = std::move(model);
    result.crystal.description = text;
    result.crystal.warnings = std::move(warnings);
    // Warnings from earlier steps come first, then those of the build, in the order in which the
    // steps ran.
    result.crystal.warnings.insert(result.crystal.warnings.end(), built.warnings.begin(), built.warnings.end());
    return result;
}

// The habit of what PrepareSource would have made of a structure: cell and choice.
HeldResult BuildHabit(PreparedSource prepared, int forms, Centring centring, const std::string& label)
{
    // The prediction turns the cell and symmetry into a description text, which is then built like
    // any other. The exit code must be tested before that text is used.
    prepared = AddPredictedHabit(std::move(prepared), forms, centring, label);
    if (prepared.exitCode != ExitDone)
        return Refused(BadInput(prepared.problem));
    HeldResult result = BuildText(prepared.text, label, prepared.warnings);
    // BuildText sees only the text, so what is known about the symmetry is added afterwards. A
    // refusal by BuildText still stands, because its problem is left alone.
    result.crystal.choice = prepared.choice;
    result.crystal.symmetryName = prepared.symmetryName;
    result.crystal.notes = prepared.notes;
    return result;
}

// The symmetry a user chose for a cell: its axes must suit it.
std::optional<Problem> CellAndChoice(const std::array<double, 6>& cell, const SymmetryChoice& choice,
                                     const std::string& symbol, const std::string& label, PreparedSource& prepared)
{
    const CellTextsOf texts = TextsOfCell(cell);
    // Fills prepared.cell, which the axes test and the lattice test below both read, so this has
    // to come first.
    if (const std::string problem = CellFromTexts(texts.lengths, texts.angles, prepared.cell); !problem.empty())
        return BadInput(label + ": " + problem);
    prepared.choice = choice;
    // Axes that do not suit the class refuse the cell, whereas the lattice test that follows only
    // adds a warning.
    if (const std::optional<std::string> problem = AxesProblem(prepared.cell, choice.pointGroup, symbol))
        return BadInput(label + ": " + *problem);
    if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, choice.pointGroup))
        prepared.warnings.push_back(*warning);
    // A space group is named by its own symbol; without one the name is that of the class.
    prepared.symmetryName = choice.spaceGroup ? choice.spaceGroup->symbol : choice.pointGroup.symbol;
    return std::nullopt;
}

// Only chooses which of two refusals to show once a symbol has failed both as a class and as a
// space group. "P21/x" gives true and "mmx" false; a class-like "4/mmx" also gives true because of
// its digit, which affects nothing but the wording.
bool LooksLikeSpaceGroup(const std::string& symbol)
{
    if (symbol.empty())
        return false;
    const char first = symbol.front();
    return std::strchr("PABCIFR0123456789", first) != nullptr || symbol.rfind("Hall:", 0) == 0;
}

// The module's modules: a missing one is a missing file.
Problem ModuleProblem(const std::string& error) { return {ProblemKind::File, error, ENOENT}; }

} // namespace

// Tries the symbol as a crystal class first and as a space group second, so a symbol accepted as
// both is taken as the class. The opened table travels with the answer, and ReadHeldCrystal passes
// both on.
SymbolLookup LookUpSymbol(const std::string& symbol)
{
    SymbolLookup lookup;
    ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
    if (!opened.table) {
        lookup.problem = ModuleProblem(opened.error);
        return lookup;
    }
    lookup.database = std::move(opened.table);
    SymmetryChoice asClass = ResolveSymmetry(*lookup.database, symbol, "");
    if (asClass.ok()) {
        lookup.choice = std::move(asClass);
        return lookup;
    }
    SymmetryChoice asSpaceGroup = ResolveSymmetry(*lookup.database, "", symbol);
    if (asSpaceGroup.ok()) {
        lookup.choice = std::move(asSpaceGroup);
        return lookup;
    }
    // Both attempts have failed here; the message kept is the one for what the user more likely
    // meant.
    lookup.problem = BadInput(LooksLikeSpaceGroup(symbol) ? asSpaceGroup.problem : asClass.problem);
    return lookup;
}

HeldResult ReadHeldCrystal(const ReadRequest& request)
{
    const std::string& path = request.path;
    // Answered without asking the system, with the error number that a missing file would give.
    if (path.empty())
        return Refused({ProblemKind::File, "an empty name names no file", ENOENT});
    if (Problem forms = FormsProblem(request.forms, false); !forms.ok())
        return Refused(forms);
    HeldResult result;
    HeldCrystal& crystal = result.crystal;
    crystal.file = path;
    auto model = std::make_shared<CrystalModel>();
    if (IsShapeFilePath(path)) {
        // FormsProblem has already refused negative numbers, so testing for more than 0 catches
        // each request for forms.
        if (!request.symmetry.empty() || request.forms > 0 || !request.block.empty())
            return Refused(BadInput(path + ": a shape file holds its faces already; symmetry, forms and block "
                                           "take descriptions and structure files"));
        const LoadResult read = ReadShapeFileAt(*model, path);
        if (!read.ok())
            return Refused(ReadProblem(path, read.error.Message()));
        // Marks a crystal that came from a shape file: ExpandHeldCrystal refuses it, and the
        // writers are told of it.
        crystal.magnified = true;
        crystal.warnings = read.warnings;
        crystal.model = std::move(model);
        return result;
    }
    // Without a symbol both the choice and the database stay unset, and the source is prepared
    // with no symmetry from the user.
    ResolvedSymmetry symmetry;
    if (!request.symmetry.empty()) {
        SymbolLookup lookup = LookUpSymbol(request.symmetry);
        if (!lookup.problem.ok())
            return Refused(lookup.problem);
        symmetry.choice = std::move(lookup.choice);
        symmetry.database = std::move(lookup.database);
    }
    HabitOptions options;
    options.formCount = request.forms;
    options.block = request.block;
    options.centring = request.centring;
    const PreparedSource prepared = PrepareSourceQuietly("build", path, symmetry, options);
    // This code is treated as a module that could not be opened. It must be tested before the
    // general case, which would examine the crystal's path and blame the wrong file.
    if (prepared.exitCode == ExitOutputNotWritten)
        return Refused(ModuleProblem(prepared.problem));
    if (prepared.exitCode != ExitDone)
        return Refused(ReadProblem(path, prepared.problem));
    const LoadResult built = BuildPrepared(*model, path, prepared, ScratchFiles::None);
    if (!built.ok())
        return Refused(ReadProblem(path, built.error.Message()));
    // Prepared text is kept when there is any. Otherwise a chosen symmetry means that the
    // description is written from the built model, which is why this follows BuildPrepared. With
    // neither, the description stays empty.
    crystal.description = !prepared.text.empty() ? prepared.text
                          : symmetry.choice      ? ExpandedDescriptionText(*model)
                                                 : std::string();
    crystal.choice = prepared.choice;
    crystal.symmetryName = prepared.symmetryName;
    crystal.notes = prepared.notes;
    crystal.warnings = built.warnings;
    crystal.model = std::move(model);
    return result;
}

HeldResult CrystalFromRows(const std::array<double, 6>& cell, const std::vector<CrystalRow>& rows)
{
    const CellTextsOf texts = TextsOfCell(cell);
    Cell read;
    // The checked cell is what the description is written from, so it is read before the rows are
    // looked at.
    if (const std::string problem = CellFromTexts(texts.lengths, texts.angles, read); !problem.empty())
        return Refused(BadInput(std::string(NumbersLabel) + ": " + problem));
    if (rows.empty())
        return Refused(BadInput(std::string(NumbersLabel) + ": a crystal needs faces; none were given"));
    // Counts the rows as given, before a text is made of them; exactly MaxFaces rows still pass.
    if (rows.size() > static_cast<std::size_t>(MaxFaces))
        return Refused(BadInput(std::string(NumbersLabel) + ": " + std::to_string(rows.size()) +
                                " faces, and at most " + std::to_string(MaxFaces) + " are allowed"));
    return BuildText(FormsDescriptionText(read, rows), NumbersLabel);
}

// Builds a new crystal from the full forms of the given one, which stays unchanged. The symbol is
// resolved before expanding, since the point group's operations produce the added faces.
HeldResult ExpandHeldCrystal(const HeldCrystal& crystal, const std::string& symbol)
{
    if (crystal.magnified)
        return Refused(BadInput(crystal.file + ": a shape file holds its faces already; expand the description "
                                               "it was written from"));
    SymbolLookup lookup = LookUpSymbol(symbol);
    if (!lookup.problem.ok())
        return Refused(lookup.problem);
    const std::string label = crystal.file.empty() ? NumbersLabel : crystal.file;
    const ExpandedForms full = ExpandForms(*crystal.model, lookup.choice->pointGroup, label);
    if (!full.status.ok())
        return Refused(BadInput(full.status.error.Message()));
    // Warnings from the expansion are passed in so that they stand before those of the build.
    HeldResult result = BuildText(FormsDescriptionText(crystal.model->cell, full.rows), label, full.status.warnings);
    if (!result.ok())
        return result;
    result.crystal.file = crystal.file;
    // Replaces the text that BuildText stored with one written from the finished model, so this
    // must follow the success test above.
    result.crystal.description = ExpandedDescriptionText(*result.crystal.model);
    result.crystal.choice = lookup.choice;
    result.crystal.symmetryName =
        lookup.choice->spaceGroup ? lookup.choice->spaceGroup->symbol : lookup.choice->pointGroup.symbol;
    return result;
}

HeldResult HabitOfCell(const std::array<double, 6>& cell, const std::string& symbol, const std::string& centring,
                       int forms)
{
    if (Problem problem = FormsProblem(forms, true); !problem.ok())
        return Refused(problem);
    if (symbol.empty())
        return Refused(BadInput("the habit of a cell needs its symmetry: a space group, or a class with its centring"));
    // Holds when no centring is given, for a class as well as for a space group.
    Centring lattice = Centring::P;
    if (!centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(centring);
        if (!parsed)
            return Refused(BadInput("centring takes one of P, A, B, C, I, F, R, found " + centring));
        lattice = *parsed;
    }
    SymbolLookup lookup = LookUpSymbol(symbol);
    if (!lookup.problem.ok())
        return Refused(lookup.problem);
    // Has to wait for the lookup, which alone tells a class from a space group. Any centring text
    // is refused beside a space group, even "P".
    if (lookup.choice->spaceGroup && !centring.empty())
        return Refused(BadInput("centring goes with a crystal class; " + symbol + " is a space group"));
    PreparedSource prepared;
    if (std::optional<Problem> problem = CellAndChoice(cell, *lookup.choice, symbol, "cell", prepared))
        return Refused(*problem);
    return BuildHabit(std::move(prepared), forms, lattice, "cell");
}

// Works in two ways: a symbol from the user is combined with the cell alone, and the structure's
// own symmetry is then not consulted; without a symbol, ResolveStructure works the symmetry out
// from what the structure states.
HeldResult HabitOfStructure(const StructureTexts& structure, const std::string& symbol, int forms)
{
    if (Problem problem = FormsProblem(forms, true); !problem.ok())
        return Refused(problem);
    PreparedSource prepared;
    if (!symbol.empty()) {
        SymbolLookup lookup = LookUpSymbol(symbol);
        if (!lookup.problem.ok())
            return Refused(lookup.problem);
        if (std::optional<Problem> problem = CellAndChoice(structure.cell, *lookup.choice, symbol, structure.label, prepared))
            return Refused(*problem);
        return BuildHabit(std::move(prepared), forms, Centring::P, structure.label);
    }
    // Both modules are needed only on this path, so a missing structure module does not hinder a
    // call that names its symmetry.
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table)
        return Refused(ModuleProblem(reader.error));
    const ModuleTable<SpaceGroupDatabase> database = OpenSpaceGroupModule();
    if (!database.table)
        return Refused(ModuleProblem(database.error));
    // Dresses the numbers up as a structure file that has been read, with a single block holding a
    // cell, so that ResolveStructure can treat both alike. The label serves as path and block name
    // in its messages.
    StructureFile file;
    file.path = structure.label;
    file.block = structure.label;
    file.blocksWithCell = 1;
    const CellTextsOf texts = TextsOfCell(structure.cell);
    file.lengths = texts.lengths;
    file.angles = texts.angles;
    file.symmetry = structure.symmetry;
    StructureSource source = ResolveStructure(*database.table, *reader.table, file);
    if (!source.ok())
        return Refused(BadInput(source.problem));
    // Fills the fields that CellAndChoice sets on the other path, so that BuildHabit can follow
    // either one.
    prepared.cell = source.cell;
    prepared.symmetryName = source.setting;
    prepared.choice = std::move(source.choice);
    prepared.warnings = std::move(source.warnings);
    prepared.notes.push_back(source.origin);
    return BuildHabit(std::move(prepared), forms, Centring::P, structure.label);
}

MeasureLine MeasureHeld(const HeldCrystal& crystal)
{
    MeasureLine line;
    // The label is for messages only; the JSON line receives the file name itself, which is empty
    // for a crystal made from numbers.
    const std::string label = crystal.file.empty() ? NumbersLabel : crystal.file;
    const MeasureResult measured = MeasureCrystal(*crystal.model, FormsOfSymmetry(*crystal.model, crystal.choice));
    if (!measured.ok()) {
        line.problem = BadInput(label + ": " + measured.problem);
        return line;
    }
    line.json = MeasuresJsonLine(crystal.file, measured.measures);
    return line;
}

// Gives the output kind that a file name implies, or an empty text. Stereogram, screen and net are
// never returned, so a caller has to ask for those by name.
std::string OutputKindOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means that the dot belongs to a folder: "out.d/cube" has no
    // suffix.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return "";
    std::string suffix = path.substr(dot + 1);
    // Lets "CUBE.STL" count as "stl". The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (suffix == "svg" || suffix == "pdf" || suffix == "png")
        return "image";
    if (suffix == "stl" || suffix == "obj" || suffix == "glb")
        return suffix;
    if (suffix == "ps")
        return "page";
    if (suffix == "shp")
        return "shape";
    return "";
}

// Writes the shortest digits that read back as the same double, without an exponent and whatever
// the locale: 0.1 gives "0.1" and 1e-7 gives "0.0000001".
std::string NumberText(double value)
{
    // Room for any finite double in fixed notation: the largest has 309 digits before the point,
    // and the smallest, 5e-324, takes 326 characters.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// Turns an exporter's exit code into a problem. Several messages are joined by "; ", and a code
// that is neither success nor bad input counts as file trouble without an error number.
Problem OutcomeProblem(const ExportOutcome& outcome)
{
    if (outcome.code == ExitDone)
        return {};
    std::string message;
    for (const std::string& problem : outcome.problems)
        message += (message.empty() ? "" : "; ") + problem;
    if (outcome.code == ExitBadInput)
        return BadInput(message);
    return {ProblemKind::File, message, 0};
}

namespace {

using OutputWriter = Problem (*)(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice& choice,
                                 const ViewerStartUp& startUp);

// For writers that answer with a text: empty means success, and anything else is reported as file
// trouble.
Problem NotWritten(const std::string& problem)
{
    return problem.empty() ? Problem{} : Problem{ProblemKind::File, problem, 0};
}

// Does not use output.path, since ReadyOutput has already put it into the one export path that
// belongs to this kind.
Problem WritePictureOrModel(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice& choice,
                            const ViewerStartUp& startUp)
{
    return OutcomeProblem(WriteExportsQuietly(output.exports, choice, *crystal.model, crystal.magnified, startUp.view,
                                              startUp.settings.psShadeHue));
}

Problem WriteStereogramOf(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice& choice,
                          const ViewerStartUp&)
{
    // The request is const, so the writer works on a copy that takes the common output path; the
    // page and net writers do the same.
    StereogramOutputRequest request = output.stereogram;
    request.path = output.path;
    // Points into the crystal's own choice, which outlives the call; null says that no symmetry is
    // known.
    const std::vector<IntMatrix3>* rotations = crystal.choice ? &crystal.choice->pointGroup.rotations : nullptr;
    return NotWritten(WriteStereogramQuietly(request, output.exports, choice, *crystal.model, rotations));
}

Problem WriteScreen(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice& choice,
                    const ViewerStartUp& startUp)
{
    return NotWritten(WriteViewerPicture(*crystal.model, choice, crystal.magnified, startUp, output.path));
}

Problem WritePage(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice& choice,
                  const ViewerStartUp& startUp)
{
    PageRequest page = output.page;
    page.path = output.path;
    return NotWritten(WriteViewerPage(*crystal.model, choice, crystal.magnified, startUp, page));
}

Problem WriteShape(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice&, const ViewerStartUp&)
{
    return NotWritten(
        WriteViewerShape(*crystal.model, crystal.magnified, crystal.file, crystal.description, output.path));
}

// The paper net, titled by the name of the file the crystal was read from.
Problem WriteNetOf(const HeldCrystal& crystal, const OutputRequest& output, const ViewChoice&, const ViewerStartUp&)
{
    NetOutputRequest request = output.net;
    request.path = output.path;
    // Emptied before the usage check, so that a value left there by the caller cannot influence
    // it; the path comes from output.path alone.
    request.netValue.clear();
    // The default stereogram request tells the check that no stereogram is wanted along with the
    // net.
    if (const std::string problem = NetUsageProblem(request, StereogramOutputRequest{}); !problem.empty())
        return BadInput(problem);
    if (!PaperNamed(request.paper))
        return BadInput("paper takes one of a4, letter, a3, found \"" + request.paper + "\"");
    // The stem drops folder and suffix: "data/cube.txt" gives the title "cube".
    const std::string name = crystal.file.empty() ? NumbersLabel : std::filesystem::path(crystal.file).stem().string();
    return OutcomeProblem(WriteNetQuietly(request, output.exports, *crystal.model, crystal.magnified, name));
}

// One row of the dispatch table. The name is what OutputRequest::kind is compared with, and the
// writers share one signature, so some ignore the view choice or the start-up values.
struct OutputKind {
    const char* name;
    OutputWriter write;
};

// Every output, by its kind; a new one is one more line.
constexpr OutputKind Outputs[] = {
    {"image", WritePictureOrModel}, {"stl", WritePictureOrModel}, {"obj", WritePictureOrModel},
    {"glb", WritePictureOrModel},   {"stereogram", WriteStereogramOf}, {"screen", WriteScreen},
    {"page", WritePage},            {"shape", WriteShape},             {"net", WriteNetOf},
};

} // namespace

// Read from the table that WriteHeld searches, so the kinds listed are exactly those that can be
// written.
std::vector<std::string> OutputKinds()
{
    std::vector<std::string> names;
    for (const OutputKind& kind : Outputs)
        names.emplace_back(kind.name);
    return names;
}

ReadiedOutput ReadyOutput(const OutputRequest& output, std::vector<std::string>& warnings)
{
    ReadiedOutput ready;
    // Only the output asked for is named, so that the view options' checks
    // see what the command line would give them.
    OutputRequest& request = ready.request;
    // The whole request is copied first and the paths overwritten after it; the other order would
    // bring the caller's paths back. For kind "stl" only stlPath is filled, and for "page" or
    // "screen" all four stay empty.
    request = output;
    request.exports.imagePath = output.kind == "image" ? output.path : "";
    request.exports.stlPath = output.kind == "stl" ? output.path : "";
    request.exports.objPath = output.kind == "obj" ? output.path : "";
    request.exports.glbPath = output.kind == "glb" ? output.path : "";
    request.exports.paperNet = output.kind == "net";
    const ViewChoiceResult choice = ReadViewChoice(request.exports);
    if (!choice.ok()) {
        ready.problem = BadInput(choice.problem);
        return ready;
    }
    ready.choice = choice.choice;
    ready.startUp = DefaultViewerStartUp();
    // Laid over the defaults set just before. A problem in the settings file becomes a warning and
    // the output is still written, unlike a bad view option, which ends the call above.
    if (!output.settingsFile.empty())
        if (const std::string problem = ReadViewerStartUp(ready.startUp, output.settingsFile); !problem.empty())
            warnings.push_back(problem);
    return ready;
}

// Checks the path, then the kind, then the view options, so a request refused for its path or kind
// reads no settings file and adds no warning.
Problem WriteHeld(const HeldCrystal& crystal, const OutputRequest& output, std::vector<std::string>& warnings)
{
    if (output.path.empty())
        return {ProblemKind::File, "an empty name names no file", ENOENT};
    const OutputKind* kind = nullptr;
    // Runs through the whole table without stopping; names must be unique there, or the last match
    // would win.
    for (const OutputKind& candidate : Outputs)
        if (output.kind == candidate.name)
            kind = &candidate;
    if (kind == nullptr)
        return BadInput("no output of kind \"" + output.kind + "\"");
    const ReadiedOutput ready = ReadyOutput(output, warnings);
    if (!ready.problem.ok())
        return ready.problem;
    // The writer gets the readied request and not the caller's, because only the readied one has
    // its export paths set for this kind.
    return kind->write(crystal, ready.request, ready.choice, ready.startUp);
}

} // namespace quanvex
