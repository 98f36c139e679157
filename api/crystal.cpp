/*
 * Makes built crystals that are held in memory, measures them and hands them to the writers.
 * Files, rows of numbers, cells with a chosen symmetry and structure data each reach a model by
 * their own route, and most of them pass through a text description that is built without scratch
 * files. Requests are checked step by step, and the first problem ends the work with a result
 * holding that problem. The symmetry, magnification and Wulff data kept with a crystal later
 * decide how its faces are grouped into forms and what the writers receive.
 */
#include "api/crystal.h"
#include "api/wulff.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "analysis/crystal_measures.h"
#include "analysis/measures_json.h"
#include "crystallography/expanded_crystal.h"
#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/space_group_module_loader.h"
#include "crystallography/structure_symmetry.h"
#include "model/crystal_builder.h"
#include "model/shape_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// How messages name a crystal made from numbers.
constexpr const char* NumbersLabel = "crystal";
constexpr int MostForms = 100;   // as --bfdh takes them

Problem BadInput(std::string message) { return BadInputProblem(std::move(message)); }

// The class a choice's forms are expanded in, kept apart from the space
// group's operations, which a built crystal no longer needs.
std::shared_ptr<const PointGroup> GroupOf(const std::optional<SymmetryChoice>& choice)
{
    // Null when no symmetry was chosen; measuring and writing both pass that null on rather than
    // assume a class.
    return choice ? std::make_shared<const PointGroup>(choice->pointGroup) : nullptr;
}

// A number as the readers take it: plain decimal, every digit it needs.
std::string NumberText(double value)
{
    // Fixed notation writes out every zero: 1e308 takes 309 digits and the smallest doubles over
    // 300 places after the point, so 400 characters hold any double. to_chars adds no terminating
    // zero, hence the string is made from the end it returns.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// The crystal in the result keeps no model, so callers must test ok() before they use it.
HeldResult Refused(Problem problem)
{
    HeldResult result;
    result.problem = std::move(problem);
    return result;
}

// A cell as decimal texts, the form in which CellFromTexts and StructureFile take it.
struct CellTextsOf {
    std::array<std::string, 3> lengths;
    std::array<std::string, 3> angles;
};

// The first three numbers are the edges and the last three the angles. Going through text lets
// numbers from a caller meet the same checks in CellFromTexts as any other cell.
CellTextsOf TextsOfCell(const std::array<double, 6>& cell)
{
    CellTextsOf texts;
    for (std::size_t i = 0; i < 3; ++i) {
        texts.lengths[i] = NumberText(cell[i]);
        texts.angles[i] = NumberText(cell[i + 3]);
    }
    return texts;
}

// With needed false, 0 passes as no habit asked for; with needed true it is refused. A negative
// number or one above MostForms is refused either way.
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
    // The result of the read is moved into the build, so from here on only built may be consulted
    // for errors and warnings.
    const LoadResult built = BuildAfterRead(*model, std::move(read), label, ScratchFiles::None);
    if (!built.ok())
        return Refused(BadInput(built.error.Message()));
    result.crystal.model = std::move(model);
    result.crystal.description = text;
    // The caller's warnings come first, then those of the build, which keeps them in the order in
    // which the work was done.
    result.crystal.warnings = std::move(warnings);
    result.crystal.warnings.insert(result.crystal.warnings.end(), built.warnings.begin(), built.warnings.end());
    return result;
}

// The habit of what PrepareSource would have made of a structure: cell and choice.
HeldResult BuildHabit(PreparedSource prepared, int forms, Centring centring, const std::string& label,
                      FaceIndexing indexing)
{
    prepared = AddPredictedHabit(std::move(prepared), forms, centring, label, indexing);
    if (!prepared.ok())
        return Refused(prepared.problem);
    HeldResult result = BuildText(prepared.text, label, prepared.warnings);
    // The text given to BuildText carries only cell and faces to the model, so the symmetry and
    // the notes are copied from prepared once the build has succeeded. BuildText already holds the
    // warnings.
    result.crystal.pointGroup = GroupOf(prepared.choice);
    result.crystal.symmetryName = prepared.symmetryName;
    result.crystal.notes = prepared.notes;
    return result;
}

// The symmetry a user chose for a cell: its axes must suit it.
std::optional<Problem> CellAndChoice(const std::array<double, 6>& cell, const SymmetryChoice& choice,
                                     const std::string& symbol, const std::string& label, PreparedSource& prepared)
{
    // Fills prepared and returns nothing when all is well; after a problem prepared may be half
    // filled and must not be used. The cell is parsed first because both later checks read it.
    // Axes that do not suit the class refuse the request, while a doubtful lattice fit only adds a
    // warning.
    const CellTextsOf texts = TextsOfCell(cell);
    if (const std::string problem = CellFromTexts(texts.lengths, texts.angles, prepared.cell); !problem.empty())
        return BadInput(label + ": " + problem);
    prepared.choice = choice;
    if (const std::optional<std::string> problem = AxesProblem(prepared.cell, choice.pointGroup, symbol))
        return BadInput(label + ": " + *problem);
    if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, choice.pointGroup))
        prepared.warnings.push_back(*warning);
    prepared.symmetryName = SymmetryNameOf(choice);
    return std::nullopt;
}

} // namespace

// Takes one of two routes by the path's ending. A shape file brings finished faces and returns
// early; anything else is prepared with the symmetry and options of the request, then built. The
// symbol is looked up before the file is prepared, so a wrong symbol is reported first.
HeldResult ReadHeldCrystal(const ReadRequest& request)
{
    const std::string& path = request.path;
    if (path.empty())
        return Refused({ProblemKind::File, "an empty name names no file", ENOENT});
    if (Problem forms = FormsProblem(request.forms, false); !forms.ok())
        return Refused(forms);
    HeldResult result;
    HeldCrystal& crystal = result.crystal;
    crystal.file = path;
    auto model = std::make_shared<CrystalModel>();
    if (IsShapeFilePath(path)) {
        // Options that only a description or a structure can use are refused rather than silently
        // dropped, so the caller does not take the result for an expanded or predicted crystal.
        if (!request.symmetry.empty() || request.forms > 0 || !request.block.empty())
            return Refused(BadInput(path + ": a shape file holds its faces already; symmetry, forms and block "
                                           "take descriptions and structure files"));
        const LoadResult read = ReadShapeFileAt(*model, path);
        if (!read.ok())
            return Refused(ProblemOf(read.error));
        // Marks faces that were read ready-made; ExpandHeldCrystal refuses such a crystal, and the
        // writers are told of it through SourceOf. Its description, symmetry and notes stay empty.
        crystal.magnified = true;
        crystal.warnings = read.warnings;
        crystal.model = std::move(model);
        return result;
    }
    // Stays without a choice when no symbol is given, which the choice of description further down
    // tests.
    SymmetryLookup symmetry;
    if (!request.symmetry.empty()) {
        symmetry = LookUpSymbol(request.symmetry);
        if (!symmetry.problem.ok())
            return Refused(symmetry.problem);
    }
    const PreparedSource prepared =
        PrepareSource(path, symmetry, {request.forms, request.centring, request.block, request.indexing}, request.words);
    if (!prepared.ok())
        return Refused(prepared.problem);
    const LoadResult built = BuildPrepared(*model, path, prepared, ScratchFiles::None);
    if (!built.ok())
        return Refused(ProblemOf(built.error));
    // Text made while preparing is kept as it is. Without it, a symmetry chosen by the user means
    // the model holds more than the file says, so the description is written from the model.
    // Otherwise it stays empty.
    crystal.description = !prepared.text.empty() ? prepared.text
                          : symmetry.choice      ? ExpandedDescriptionText(*model)
                                                 : std::string();
    crystal.pointGroup = GroupOf(prepared.choice);
    crystal.symmetryName = prepared.symmetryName;
    crystal.notes = prepared.notes;
    crystal.warnings = built.warnings;
    crystal.model = std::move(model);
    return result;
}

// The cell passes through text and CellFromTexts before the shared route, so a bad length or angle
// is reported before the rows are looked at.
HeldResult CrystalFromRows(const std::array<double, 6>& cell, const std::vector<CrystalRow>& rows)
{
    const CellTextsOf texts = TextsOfCell(cell);
    Cell read;
    if (const std::string problem = CellFromTexts(texts.lengths, texts.angles, read); !problem.empty())
        return Refused(BadInput(std::string(NumbersLabel) + ": " + problem));
    return CrystalOfCellAndRows(read, rows, NumbersLabel);
}

HeldResult CrystalOfCellAndRows(const Cell& cell, const std::vector<CrystalRow>& rows, const std::string& label)
{
    if (rows.empty())
        return Refused(BadInput(label + ": a crystal needs faces; none were given"));
    // Refused on the number of rows alone, before any text is made of them.
    if (rows.size() > static_cast<std::size_t>(MaxFaces))
        return Refused(BadInput(label + ": " + std::to_string(rows.size()) + " faces, and at most " +
                                std::to_string(MaxFaces) + " are allowed"));
    // The rows become a description that is read back, so they meet the same reader as a file, and
    // the held crystal has a text to keep.
    return BuildText(FormsDescriptionText(cell, rows), label);
}

// Works from the model in memory and does not read the file again. The new crystal keeps the
// file's name but takes its symmetry from the symbol, whatever the old one had; the crystal passed
// in is left as it was.
HeldResult ExpandHeldCrystal(const HeldCrystal& crystal, const std::string& symbol)
{
    if (crystal.magnified)
        return Refused(BadInput(crystal.file + ": a shape file holds its faces already; expand the description "
                                               "it was written from"));
    SymmetryLookup lookup = LookUpSymbol(symbol);
    if (!lookup.problem.ok())
        return Refused(lookup.problem);
    const std::string label = crystal.file.empty() ? NumbersLabel : crystal.file;
    const ExpandedForms full = ExpandForms(*crystal.model, lookup.choice->pointGroup, label);
    if (!full.status.ok())
        return Refused(BadInput(full.status.error.Message()));
    HeldResult result = BuildText(FormsDescriptionText(crystal.model->cell, full.rows), label, full.status.warnings);
    // A refused build has no model, and the lines below dereference it.
    if (!result.ok())
        return result;
    result.crystal.file = crystal.file;
    // Replaces the text that BuildText stored, the rows it was built from, with one written from
    // the finished model.
    result.crystal.description = ExpandedDescriptionText(*result.crystal.model);
    result.crystal.pointGroup = GroupOf(lookup.choice);
    result.crystal.symmetryName = SymmetryNameOf(*lookup.choice);
    return result;
}

HeldResult HabitOfCell(const std::array<double, 6>& cell, const std::string& symbol, const std::string& centring,
                       int forms, FaceIndexing indexing)
{
    if (Problem problem = FormsProblem(forms, true); !problem.ok())
        return Refused(problem);
    if (symbol.empty())
        return Refused(BadInput("the habit of a cell needs its symmetry: a space group, or a class with its centring"));
    // P is passed on when no centring is named, for a class and for a space group alike.
    Centring lattice = Centring::P;
    if (!centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(centring);
        if (!parsed)
            return Refused(BadInput("centring takes one of P, A, B, C, I, F, R, found " + centring));
        lattice = *parsed;
    }
    SymmetryLookup lookup = LookUpSymbol(symbol);
    if (!lookup.problem.ok())
        return Refused(lookup.problem);
    // A space group already fixes its lattice, so a centring beside it could contradict it. This
    // can only be tested after the lookup, which tells a group from a class.
    if (lookup.choice->spaceGroup && !centring.empty())
        return Refused(BadInput("centring goes with a crystal class; " + symbol + " is a space group"));
    PreparedSource prepared;
    if (std::optional<Problem> problem = CellAndChoice(cell, *lookup.choice, symbol, "cell", prepared))
        return Refused(*problem);
    return BuildHabit(std::move(prepared), forms, lattice, "cell", indexing);
}

// A symbol replaces the structure's own symmetry entirely: structure.symmetry is read only when
// the symbol is empty. Both ways end in BuildHabit with a cell and a choice.
HeldResult HabitOfStructure(const StructureTexts& structure, const std::string& symbol, int forms,
                            FaceIndexing indexing)
{
    if (Problem problem = FormsProblem(forms, true); !problem.ok())
        return Refused(problem);
    PreparedSource prepared;
    if (!symbol.empty()) {
        SymmetryLookup lookup = LookUpSymbol(symbol);
        if (!lookup.problem.ok())
            return Refused(lookup.problem);
        if (std::optional<Problem> problem = CellAndChoice(structure.cell, *lookup.choice, symbol, structure.label, prepared))
            return Refused(*problem);
        return BuildHabit(std::move(prepared), forms, Centring::P, structure.label, indexing);
    }
    prepared = CellAndSymmetryOf(structure);
    if (!prepared.ok())
        return Refused(prepared.problem);
    return BuildHabit(std::move(prepared), forms, Centring::P, structure.label, indexing);
}

PreparedSource CellAndSymmetryOf(const StructureTexts& structure)
{
    PreparedSource prepared;
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table) {
        prepared.problem = MissingModuleProblem(reader.error);
        return prepared;
    }
    const ModuleTable<SpaceGroupDatabase> database = OpenSpaceGroupModule();
    if (!database.table) {
        prepared.problem = MissingModuleProblem(database.error);
        return prepared;
    }
    // The numbers are posed as a structure file with a single block, its label serving as path and
    // block name, so that ResolveStructure can find the symmetry just as it does for a file. No
    // atom sites are filled in.
    StructureFile file;
    file.path = structure.label;
    file.block = structure.label;
    file.blocksWithCell = 1;
    const CellTextsOf texts = TextsOfCell(structure.cell);
    file.lengths = texts.lengths;
    file.angles = texts.angles;
    file.symmetry = structure.symmetry;
    StructureSource source = ResolveStructure(*database.table, *reader.table, file);
    if (!source.ok()) {
        prepared.problem = BadInput(source.problem);
        return prepared;
    }
    prepared.cell = source.cell;
    prepared.symmetryName = source.setting;
    prepared.choice = std::move(source.choice);
    prepared.warnings = std::move(source.warnings);
    prepared.notes.push_back(source.origin);
    return prepared;
}

// For a Wulff shape the forms come from the stored labels, because MeasureWulff looks up each
// family's area by form number; grouping by symmetry could number them otherwise. Without a Wulff
// shape the point group decides, and it may be null.
MeasureResult MeasureHeldCrystal(const HeldCrystal& crystal)
{
    if (crystal.wulff)
        return MeasureCrystal(*crystal.model, FormsFromLabels(crystal.wulff->formOfFace));
    return MeasureCrystal(*crystal.model, FormsOfSymmetry(*crystal.model, crystal.pointGroup.get()));
}

MeasureLine MeasureHeld(const HeldCrystal& crystal)
{
    MeasureLine line;
    const std::string label = crystal.file.empty() ? NumbersLabel : crystal.file;
    const MeasureResult measured = MeasureHeldCrystal(crystal);
    if (!measured.ok()) {
        line.problem = BadInput(label + ": " + measured.problem);
        return line;
    }
    // The line is made from a pointer to this value, so it has to live until MeasuresJsonLine
    // returns. Null leaves the crystal without Wulff figures.
    const std::optional<WulffMeasures> wulff = MeasureHeldWulff(crystal, measured.measures);
    line.json = MeasuresJsonLine(crystal.file, measured.measures, wulff ? &*wulff : nullptr);
    return line;
}

std::string HeldCrystal::Label() const { return file.empty() ? NumbersLabel : file; }

int HeldCrystal::PresentFaces() const
{
    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    return present;
}

namespace {

// The crystal as the writers take it, borrowing the held crystal's parts.
CrystalOutputSource SourceOf(const HeldCrystal& crystal)
{
    // The rotations are held by pointer, so the crystal must outlive the source. WriteHeld and
    // HeldStereogram each make one as a temporary for a single call.
    CrystalOutputSource source{*crystal.model};
    source.magnified = crystal.magnified;
    source.path = crystal.file;
    source.description = crystal.description;
    source.rotations = crystal.pointGroup ? &crystal.pointGroup->rotations : nullptr;
    // The paper net is titled by the name of the file the crystal was read from.
    source.name = crystal.file.empty() ? NumbersLabel : std::filesystem::path(crystal.file).stem().string();
    if (crystal.wulff && crystal.wulff->interfaceForm >= 0) {
        const std::vector<int>& formOf = crystal.wulff->formOfFace;
        // Entry 0 belongs to no face, so the search starts at 1 and the distance from begin() is
        // the 1-based face number: faces 1 to 3 with forms 0, 2, 1 and interfaceForm 2 give face
        // 2. The interface's form must occur in the list.
        source.standsOn = static_cast<int>(
            std::find(formOf.begin() + 1, formOf.end(), crystal.wulff->interfaceForm) - formOf.begin());
    }
    return source;
}

} // namespace

std::vector<Problem> WriteHeld(const HeldCrystal& crystal, std::span<const OutputRequest> outputs,
                               const ViewerStartUp& startUp)
{
    return WriteOutputs(SourceOf(crystal), outputs, startUp);
}

std::optional<Stereogram> HeldStereogram(const HeldCrystal& crystal, const ViewChoice& view,
                                         const StereogramOptions& options)
{
    return LayOutCrystalStereogram(SourceOf(crystal), view, options);
}

} // namespace quanvex
