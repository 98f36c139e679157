/*
 * Turns a path and the caller's symmetry and habit options into a PreparedSource, and that into a
 * built crystal. LookUpSymmetry or LookUpSymbol resolves the symbols first; PrepareSource then
 * branches on structure file or crystal description, and both branches can end in
 * AddPredictedHabit, which writes the full description text. BuildPrepared reads that text from
 * memory, or goes back to the path when the text is empty. Failures travel as a Problem inside the
 * returned value, so test it before using the other fields. FormsOfSymmetry stands apart and
 * groups the faces of a model into forms.
 */
#include "api/source.h"

#include <algorithm>
#include <cstring>

#include "crystallography/expanded_crystal.h"
#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/space_group_module_loader.h"
#include "crystallography/structure_file.h"
#include "crystallography/structure_symmetry.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// The notes told so far stay with a refusal.
PreparedSource Ended(Problem problem, std::vector<std::string> notes = {})
{
    PreparedSource source;
    source.problem = std::move(problem);
    source.notes = std::move(notes);
    return source;
}

PreparedSource Refused(std::string message, std::vector<std::string> notes = {})
{
    return Ended(BadInputProblem(std::move(message)), std::move(notes));
}

// The cell and symmetry of a structure file.
PreparedSource ReadStructureSource(const std::string& path, const SymmetryLookup& symmetry, const HabitRequest& habit,
                                   const SourceWords& words, SourceUse use)
{
    // Tested before any module is loaded. Zero forms is enough only for SourceUse::Cell, which
    // returns before a description is made; the other uses would have no faces to write.
    if (habit.formCount == 0 && use != SourceUse::Cell)
        return Ended(UsageProblem(path + " is a structure file: it gives a cell and a space group but no faces; add " +
                                  words.formsCount + " for the habit they predict"));
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table)
        return Ended(MissingModuleProblem(reader.error));
    // A lookup without symbols leaves the database null, so it is opened here for the file's own
    // symmetry. A lookup that resolved a symbol has it open already, and it is shared.
    std::shared_ptr<const SpaceGroupDatabase> database = symmetry.database;
    if (!database) {
        ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
        if (!opened.table)
            return Ended(MissingModuleProblem(opened.error));
        database = std::move(opened.table);
    }
    const StructureFile file = reader.table->read(path, habit.block);
    if (!file.ok())
        return Ended(file.systemError != 0 ? FileProblem(file.Message(), file.systemError) : BadInputProblem(file.Message()));

    PreparedSource prepared;
    prepared.structure = true;
    // Told only when the reader had to pick: several blocks have a cell and the caller named none.
    // The note is stored before the symmetry is worked out, so the refusals below still carry it.
    if (file.blocksWithCell > 1 && habit.block.empty())
        prepared.notes.push_back(path + ": " + std::to_string(file.blocksWithCell) + " data blocks have a cell; block " +
                                 file.block + " is read (" + words.block + " NAME reads another)");
    if (symmetry.choice) {
        // The caller's symmetry instead of the file's: the cell is still the file's.
        if (const std::string problem = CellFromTexts(file.lengths, file.angles, prepared.cell); !problem.empty())
            return Refused(path + ": " + problem, prepared.notes);
        prepared.choice = symmetry.choice;
        const std::string symbol = SymmetryNameOf(*symmetry.choice);
        // The two checks differ in weight: a text from AxesProblem refuses the source, a text from
        // LatticeFitWarning is only passed on. Both look at the point group, even when a space
        // group was chosen.
        if (const std::optional<std::string> problem = AxesProblem(prepared.cell, prepared.choice->pointGroup, symbol))
            return Refused(path + ": " + *problem, prepared.notes);
        if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, prepared.choice->pointGroup))
            prepared.warnings.push_back(*warning);
        prepared.notes.push_back(path + " (block " + file.block + "): " + symbol + " " + words.chosen + ", not the file");
        prepared.symmetryName = symbol;
    } else {
        StructureSource source = ResolveStructure(*database, *reader.table, file);
        if (!source.ok())
            return Refused(source.problem, prepared.notes);
        prepared.notes.push_back(source.origin);
        prepared.cell = source.cell;
        // The name is the setting text of the resolved structure, not SymmetryNameOf of the
        // choice, so it can be spelled differently from a name the branch above gives.
        prepared.symmetryName = source.setting;
        prepared.choice = std::move(source.choice);
        prepared.warnings = std::move(source.warnings);
    }
    return prepared;
}

} // namespace

Problem ProblemOf(const LoadError& error)
{
    return error.systemError != 0 ? FileProblem(error.Message(), error.systemError) : BadInputProblem(error.Message());
}

namespace {

// Only helps LookUpSymbol pick which refusal to report; it does not prove the symbol valid. The
// first character decides, so 14 passes by its 1 and P21/n by its P. Hall: needs its own prefix
// test because H is not in the list.
bool LooksLikeSpaceGroup(const std::string& symbol)
{
    // front() needs a non-empty string.
    if (symbol.empty())
        return false;
    return std::strchr("PABCIFR0123456789", symbol.front()) != nullptr || symbol.rfind("Hall:", 0) == 0;
}

// Whether a face's indices are whole numbers, as the forms of a class need.
bool WholeIndices(const MillerFace& face, MillerIndex& indices)
{
    // On a false result indices may be partly written: 1, 0.5, 0 stores the 1 and stops at 0.5.
    // Use them only after a true result.
    const float values[3] = {face.h, face.k, face.l};
    for (int i = 0; i < 3; ++i) {
        if (!(values[i] == static_cast<float>(static_cast<int>(values[i]))))
            return false;
        indices[static_cast<std::size_t>(i)] = static_cast<int>(values[i]);
    }
    return true;
}

} // namespace

std::string SymmetryNameOf(const SymmetryChoice& choice)
{
    return choice.spaceGroup ? choice.spaceGroup->settingSymbol : choice.pointGroup.symbol;
}

SymmetryLookup LookUpSymmetry(const SymmetrySymbols& symbols)
{
    SymmetryLookup lookup;
    // Asking for nothing succeeds: the problem stays clear, the choice stays empty and the module
    // is not opened.
    if (symbols.classSymbol.empty() && symbols.spaceGroup.empty())
        return lookup;
    ModuleTable<SpaceGroupDatabase> opened = OpenSpaceGroupModule();
    if (!opened.table) {
        lookup.problem = MissingModuleProblem(opened.error);
        return lookup;
    }
    // Moved into the lookup before use, so the choice is resolved from the same database that is
    // returned with it; opened.table is empty from here on.
    lookup.database = std::move(opened.table);
    SymmetryChoice choice = ResolveSymmetry(*lookup.database, symbols.classSymbol, symbols.spaceGroup);
    if (!choice.ok()) {
        // The kind matters to LookUpSymbol: a Usage problem lets it try the symbol as a space
        // group, a MissingModule problem stops it.
        lookup.problem = UsageProblem(choice.problem);
        return lookup;
    }
    lookup.choice = std::move(choice);
    return lookup;
}

SymmetryLookup LookUpSymbol(const std::string& symbol)
{
    SymmetryLookup asClass = LookUpSymmetry({symbol, ""});
    // A missing module would fail the second lookup in the same way, so only an unknown class
    // symbol leads on to it. An empty symbol also returns here, as a success without a choice.
    if (asClass.problem.ok() || asClass.problem.kind == ProblemKind::MissingModule)
        return asClass;
    SymmetryLookup asSpaceGroup = LookUpSymmetry({"", symbol});
    // When both lookups fail, the look of the symbol picks the refusal: one beginning with P gets
    // the space group's message, one beginning with x the class's.
    if (asSpaceGroup.problem.ok() || LooksLikeSpaceGroup(symbol))
        return asSpaceGroup;
    return asClass;
}

PreparedSource PrepareSource(const std::string& path, const SymmetryLookup& symmetry, const HabitRequest& habit,
                             const SourceWords& words, SourceUse use)
{
    // Parsed before the path is looked at, so an unknown letter is refused for either kind of
    // source, even where the centring is not used later.
    Centring centring = Centring::P;
    if (!habit.centring.empty()) {
        const std::optional<Centring> parsed = ParseCentring(habit.centring);
        if (!parsed)
            return Ended(UsageProblem(words.centring + " takes one of P, A, B, C, I, F, R, found " + habit.centring));
        centring = *parsed;
    }
    PreparedSource prepared;
    if (IsStructureFile(path)) {
        prepared = ReadStructureSource(path, symmetry, habit, words, use);
        // For SourceUse::Cell the cell and symmetry are complete here and the text stays empty. A
        // failed source must not go on either, as AddPredictedHabit dereferences the choice.
        if (!prepared.ok() || use == SourceUse::Cell)
            return prepared;
    } else {
        if (!habit.block.empty())
            return Ended(UsageProblem(words.block + " names a data block of a structure file; " + path +
                                      " is a crystal description"));
        prepared.choice = symmetry.choice;
        if (symmetry.choice)
            prepared.symmetryName = SymmetryNameOf(*symmetry.choice);
        // Only the cell of the temporary model is kept. This case comes before the tests on forms
        // and symmetry because it needs neither; a chosen symmetry is still checked against the
        // axes.
        if (use == SourceUse::Cell) {
            const auto source = std::make_unique<CrystalModel>();
            const LoadResult read = ReadCrystalFileAt(*source, path);
            if (!read.ok())
                return Ended(ProblemOf(read.error));
            prepared.cell = source->cell;
            if (symmetry.choice)
                if (const std::optional<std::string> problem =
                        AxesProblem(prepared.cell, symmetry.choice->pointGroup, prepared.symmetryName))
                    return Refused(path + ": " + *problem);
            return prepared;
        }
        // The empty text sends BuildPrepared to the path, which has not been opened here, so an
        // unreadable file shows only at the build. Describe with a symmetry goes on even for zero
        // forms, because the expanded faces are wanted as text.
        if (habit.formCount == 0 && (use == SourceUse::Build || !symmetry.choice))
            return prepared;   // built as it stands
        // Without a symmetry, this point is reached only when forms were asked for; zero forms
        // returned just above.
        if (!symmetry.choice)
            return Ended(UsageProblem(words.forms +
                                      " needs the symmetry of the lattice: give " + words.symmetry +
                                      ", or a structure file"));
        const auto source = std::make_unique<CrystalModel>();
        const LoadResult read = ReadCrystalFileAt(*source, path);
        if (!read.ok())
            return Ended(ProblemOf(read.error));
        // Expands the face lines to whole forms before any prediction. The rows then hold the
        // faces themselves, so the text made from them is later read without applying the class
        // again.
        ExpandedForms full = ExpandForms(*source, symmetry.choice->pointGroup, path);
        if (!full.status.ok())
            return Refused(full.status.error.Message());
        prepared.cell = source->cell;
        prepared.rows = std::move(full.rows);
        prepared.warnings = read.warnings;
        prepared.warnings.insert(prepared.warnings.end(), full.status.warnings.begin(), full.status.warnings.end());
    }
    return AddPredictedHabit(std::move(prepared), habit.formCount, centring, path, habit.indexing);
}

PreparedSource AddPredictedHabit(PreparedSource prepared, int formCount, Centring centring, const std::string& label,
                                 FaceIndexing indexing)
{
    // The choice must hold a value on entry. The reference points into prepared, so it must not be
    // used once prepared has been moved from.
    const SymmetryChoice& choice = *prepared.choice;
    // Zero forms still makes a description, from the rows alone.
    if (formCount == 0) {
        prepared.text = FormsDescriptionText(prepared.cell, prepared.rows);
        return prepared;
    }
    // A space group brings its own conditions and the centring is then ignored: centring F with
    // space group P21/n has no effect. The centring counts only for a bare class.
    const ReflectionConditions conditions =
        choice.spaceGroup ? SpaceGroupConditions(*choice.spaceGroup) : CentringConditions(centring);
    prepared.habit = PredictHabit(prepared.cell, choice.pointGroup, conditions, formCount);
    const LoadResult added = AppendPredictedForms(prepared.rows, prepared.habit, label, indexing);
    if (!added.ok())
        return Refused(added.error.Message(), prepared.notes);
    // Made last, because the text has to include the rows just appended.
    prepared.text = FormsDescriptionText(prepared.cell, prepared.rows);
    return prepared;
}

LoadResult BuildPrepared(CrystalModel& model, const std::string& path, const PreparedSource& source,
                         ScratchFiles where)
{
    if (source.text.empty())
        return BuildSource(model, path, source.choice, where);
    TextStream text = TextStream::FromMemory(source.text);
    LoadResult read = ReadCrystalDescription(model, text, path);
    // Warnings from the preparation go in front of those from reading the text, in the order they
    // arose. This must happen before read is moved into BuildAfterRead.
    read.warnings.insert(read.warnings.begin(), source.warnings.begin(), source.warnings.end());
    return BuildAfterRead(model, std::move(read), path, where);
}

LoadResult BuildSource(CrystalModel& model, const std::string& path, const std::optional<SymmetryChoice>& choice,
                       ScratchFiles where)
{
    // Only the point group is passed on, so two space groups of one class treat the face lines
    // alike.
    if (choice)
        return BuildCrystalFormsAt(model, path, choice->pointGroup, where);
    return BuildCrystalAt(model, path, where);
}

FaceForms FormsOfSymmetry(const CrystalModel& model, const PointGroup* pointGroup)
{
    if (pointGroup == nullptr)
        return FormsByDistanceAndColour(model);
    // Faces count from 1, hence the extra entry; entry 0 belongs to no face and stays 0.
    std::vector<int> labelOfFace(static_cast<std::size_t>(model.faceCount) + 1, 0);
    for (int i = 1; i <= model.faceCount; ++i) {
        // Each face starts as a form of its own, and one with fractional indices keeps that label,
        // since no orbit is formed for it.
        labelOfFace[static_cast<std::size_t>(i)] = i;
        MillerIndex indices{};
        if (!WholeIndices(model.faceList[i], indices))
            continue;
        const std::vector<MillerIndex> orbit = ExpandForm(*pointGroup, indices);
        // Takes the label of the first earlier face in the same orbit at the same distance. That
        // label is already settled, so if faces 1, 3 and 5 belong together, 3 takes 1 and 5 also
        // meets 1 first. Distances are compared exactly: 1 and 1.001 make separate forms. Colour
        // plays no part here.
        for (int j = 1; j < i; ++j) {
            MillerIndex other{};
            if (model.faceList[j].distance == model.faceList[i].distance && WholeIndices(model.faceList[j], other) &&
                std::find(orbit.begin(), orbit.end(), other) != orbit.end()) {
                labelOfFace[static_cast<std::size_t>(i)] = labelOfFace[static_cast<std::size_t>(j)];
                break;
            }
        }
    }
    return FormsFromLabels(labelOfFace);
}

} // namespace quanvex
