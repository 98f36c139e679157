/*
 * Turns rows of faces or forms into a closed, measured crystal and keeps the history of their
 * changes. A change to the rows or the symmetry edits a copy of the state and pushes it on the
 * undo stack, whose redo puts it in place through applyState; undo goes the same way with the
 * earlier state. applyState calls rebuild, which writes the rows out face by face, builds the
 * crystal and measures it, and replaces the shown crystal when all of that succeeds or when none
 * was held before. Opening a file and reset skip the history and go through startAfresh. The
 * tables rebuild fills, from face to row and from row to form, are what rowFigures reads.
 */
#include "workbench/workbench_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <QUndoCommand>

#include "api/source.h"
#include "crystallography/form_expansion.h"
#include "crystallography/structure_symmetry.h"
#include "model/shape_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

// How messages name a crystal of the workbench that has no file yet.
constexpr const char* NumbersLabel = "crystal";

std::string NumberText(double value)
{
    // Fixed notation without a precision gives the fewest digits that read back as the same
    // double. The longest such texts, for the tiniest values, run to somewhat over 320 characters,
    // so 400 is enough.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// The cell as the description reader would read it from the numbers.
std::optional<Cell> CellOf(const std::array<double, 6>& numbers)
{
    std::array<std::string, 3> lengths, angles;
    for (std::size_t i = 0; i < 3; ++i) {
        lengths[i] = NumberText(numbers[i]);
        angles[i] = NumberText(numbers[i + 3]);
    }
    Cell cell;
    // The text returned is a complaint; an empty one means the cell was read.
    if (!CellFromTexts(lengths, angles, cell).empty())
        return std::nullopt;
    return cell;
}

// Rounds to the nearest whole index, so that faces carried as float or double can be compared and
// used as keys of sets and maps.
MillerIndex WholeIndices(const std::array<double, 3>& hkl)
{
    return {static_cast<int>(std::lround(hkl[0])), static_cast<int>(std::lround(hkl[1])),
            static_cast<int>(std::lround(hkl[2]))};
}

std::array<double, 3> IndicesOf(const MillerIndex& index) { return {double(index[0]), double(index[1]), double(index[2])}; }

CrystalRow RowOf(const FormRow& row)
{
    return {static_cast<float>(row.hkl[0]), static_cast<float>(row.hkl[1]), static_cast<float>(row.hkl[2]),
            row.distance, static_cast<float>(row.colour)};
}

std::string Label(const DocumentState& state) { return state.file.empty() ? NumbersLabel : state.file; }

// The rows written out face by face, and the row each face comes from.
struct FacesOfRows {
    Problem problem;
    std::vector<CrystalRow> faces;
    std::vector<int> rowOfFace{-1};   // entry 0 unused
};

FacesOfRows WriteOutFaces(const DocumentState& state)
{
    // On a problem faces stays empty and rowOfFace holds just its unused entry; rebuild, save and
    // descriptionText count on the empty list.
    FacesOfRows out;
    std::vector<CrystalRow> shown;
    std::vector<int> shownRow;
    for (std::size_t i = 0; i < state.rows.size(); ++i)
        if (state.rows[i].shown) {
            shown.push_back(RowOf(state.rows[i]));
            shownRow.push_back(static_cast<int>(i));
        }
    if (shown.empty()) {
        // setSymmetry searches this message for "none are shown" to let a document with every row
        // hidden through, so the two texts must change together.
        out.problem = BadInputProblem(Label(state) + ": a crystal needs faces; none are shown");
        return out;
    }
    // Without a class the shown rows are the faces, in order. With rows 0 and 2 shown and row 1
    // hidden, rowOfFace becomes {-1, 0, 2}: face 2 came from row 2.
    if (!state.pointGroup) {
        out.faces = std::move(shown);
        out.rowOfFace.insert(out.rowOfFace.end(), shownRow.begin(), shownRow.end());
        return out;
    }
    const std::optional<Cell> cell = CellOf(state.cell);
    if (!cell) {
        out.problem = BadInputProblem(Label(state) + ": the cell is no cell");
        return out;
    }
    // The forms as a description whose face lines stand for them, expanded
    // as `quanvex forms` expands one, with its checks.
    auto source = std::make_unique<CrystalModel>();
    TextStream stream = TextStream::FromMemory(FormsDescriptionText(*cell, shown));
    const LoadResult read = ReadCrystalDescription(*source, stream, Label(state), LayoutWarnings::Unsaid);
    if (!read.ok()) {
        out.problem = BadInputProblem(read.error.Message());
        return out;
    }
    ExpandedForms expanded = ExpandForms(*source, *state.pointGroup, Label(state));
    if (!expanded.status.ok()) {
        out.problem = BadInputProblem(expanded.status.error.Message());
        return out;
    }
    // The first row whose form holds a face gives it, as the expansion does.
    std::map<MillerIndex, int> rowOf;
    // shown leaves out the hidden rows, so its positions are not row numbers; shownRow turns them
    // back. emplace keeps the entry already there, which is what lets the first row win.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (const MillerIndex& face : ExpandForm(*state.pointGroup, WholeIndices({shown[i].h, shown[i].k, shown[i].l})))
            rowOf.emplace(face, shownRow[i]);
    out.faces = std::move(expanded.rows);
    for (const CrystalRow& face : out.faces) {
        // The expanded faces come back in an order of their own, so each is looked up by its
        // indices; one that no row's form holds gets -1.
        const auto found = rowOf.find(WholeIndices({face.h, face.k, face.l}));
        out.rowOfFace.push_back(found != rowOf.end() ? found->second : -1);
    }
    return out;
}

// One row for each form of the rows under the class: the first face of each
// form stands for it, with its distance, colour and whether it is shown.
std::vector<FormRow> FormsOf(const std::vector<FormRow>& rows, const PointGroup& group)
{
    std::vector<FormRow> forms;
    std::set<MillerIndex> covered;
    for (const FormRow& row : rows) {
        const MillerIndex index = WholeIndices(row.hkl);
        // A row whose face an earlier form already holds is dropped, along with its own distance,
        // colour and shown flag. Under m-3m the rows (1 0 0) and (0 1 0) become one row, the
        // first.
        if (covered.count(index) != 0)
            continue;
        forms.push_back(row);
        for (const MillerIndex& face : ExpandForm(group, index))
            covered.insert(face);
    }
    return forms;
}

// Each form's faces as rows of their own.
std::vector<FormRow> FacesOf(const std::vector<FormRow>& rows, const PointGroup& group)
{
    std::vector<FormRow> faces;
    std::set<MillerIndex> seen;
    // A face that two forms share is written once, with the distance, colour and shown flag of the
    // earlier row.
    for (const FormRow& row : rows)
        for (const MillerIndex& face : ExpandForm(group, WholeIndices(row.hkl)))
            if (seen.insert(face).second) {
                FormRow each = row;
                each.hkl = IndicesOf(face);
                faces.push_back(each);
            }
    return faces;
}

std::vector<FormRow> RowsOfModel(const CrystalModel& model)
{
    std::vector<FormRow> rows;
    // The model numbers its faces from 1, while the rows made here count from 0: face 1 becomes
    // row 0.
    for (int f = 1; f <= model.faceCount; ++f) {
        const CrystalRow row = EditorRow(model.faceList[f], model.faceColour[f]);
        rows.push_back({{row.h, row.k, row.l}, row.distance, static_cast<int>(row.colour), true});
    }
    return rows;
}

std::array<double, 6> NumbersOf(const Cell& cell)
{
    return {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
}

// A change as one step of the history: the state before it and after it.
class StateCommand : public QUndoCommand {
public:
    StateCommand(WorkbenchDocument& document, DocumentState before, DocumentState after, const QString& text,
                 int mergeKey)
        : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after)),
          mergeKey_(mergeKey)
    {
    }
    void redo() override { document_.applyState(after_); }
    void undo() override { document_.applyState(before_); }
    // QUndoStack tries mergeWith only between commands with the same id, and -1 means never; so
    // slider steps, which have a key, are offered to each other and other changes stay apart.
    int id() const override { return mergeKey_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const StateCommand*>(other);
        // The shared id 1 says only that both are slider steps; the key tells whether they belong
        // to the same row and the same drag.
        if (next == nullptr || next->mergeKey_ != mergeKey_)
            return false;
        // before_ stays as it was when the drag began. Steps 1.0 to 1.1 and 1.1 to 1.25 become one
        // from 1.0 to 1.25, and a single undo goes back to 1.0.
        after_ = next->after_;
        return true;
    }

private:
    WorkbenchDocument& document_;
    DocumentState before_, after_;
    int mergeKey_;
};

// Slider steps of one row in one drag share a key; other changes have none.
int MergeKey(int row, int serial) { return row < 0 ? -1 : (serial % 0x10000) * 0x1000 + row; }

// "{10-11}", "(1 0 1)", "1,0,-1,1", "1 0 1", "10-11": indices parted by
// commas or blanks, or single digits each with its sign.
std::string IndicesAsCommas(const std::string& typed)
{
    std::string text;
    for (char c : typed)
        if (c != '{' && c != '}' && c != '(' && c != ')')
            text += c;
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // A run of commas and blanks counts as one separator, and parted starts true so that a leading
    // one is passed over: "1, 0 1" gives "1,0,1".
    if (text.find_first_of(", ") != std::string::npos) {
        std::string commas;
        bool parted = true;
        for (char c : text) {
            const bool separator = c == ',' || c == ' ';
            if (separator && !parted)
                commas += ',';
            else if (!separator)
                commas += c;
            parted = separator;
        }
        return commas;
    }
    std::string commas;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without separators each digit is an index, and a comma goes before every character that
        // does not follow a sign. "10-11" grows as "1", "1,0", "1,0,-", "1,0,-1", "1,0,-1,1". An
        // index of two digits therefore has to be typed with separators.
        if (!commas.empty() && commas.back() != '-' && commas.back() != '+')
            commas += ',';
        commas += text[i];
    }
    return commas;
}

} // namespace

bool IsStructurePath(const std::string& path)
{
    std::string lower;
    for (char c : path)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size must exceed the ending's, so a path that is nothing but ".cif" does not count.
    for (const std::string ending : {".cif", ".mmcif"})
        if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

WorkbenchDocument::WorkbenchDocument(QObject* parent) : QObject(parent)
{
    // The stack's clean mark is the one record of what is saved: save and startAfresh set it, and
    // undoing back to it makes the document unmodified again.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

WorkbenchDocument::~WorkbenchDocument()
{
    // The commands refer to the document: they go first.
    undo_.clear();
}

OpenOutcome WorkbenchDocument::open(const OpenRequest& request)
{
    OpenOutcome outcome;
    const bool structure = IsStructurePath(request.path);
    ReadRequest read;
    read.path = request.path;
    if (structure) {
        read.forms = request.forms;
        read.block = request.block;
    }
    HeldResult held = ReadHeldCrystal(read);
    // Returns before any member is touched, which is how a failed read leaves the open document as
    // it was.
    if (!held.ok()) {
        outcome.problem = held.problem;
        return outcome;
    }
    DocumentState state;
    state.file = request.path;
    state.cell = NumbersOf(held.crystal.model->cell);
    state.rows = RowsOfModel(*held.crystal.model);
    // The file gives single faces; when it also gives a symmetry they are gathered into one row
    // for each form, as the table expects under a class.
    if (held.crystal.pointGroup) {
        state.pointGroup = held.crystal.pointGroup;
        state.symmetryName = held.crystal.symmetryName;
        state.rows = FormsOf(state.rows, *state.pointGroup);
    }
    outcome.warnings = held.crystal.notes;
    outcome.warnings.insert(outcome.warnings.end(), held.crystal.warnings.begin(), held.crystal.warnings.end());
    // Rows that were read but leave the crystal open are no problem of the outcome: they show
    // afterwards through isOpen() and openProblem().
    startAfresh(state);
    return outcome;
}

Problem WorkbenchDocument::reset(const DocumentState& state)
{
    // Only the cell can refuse a reset. Rows that do not close are taken in and reported through
    // openProblem().
    if (!CellOf(state.cell))
        return BadInputProblem(Label(state) + ": the cell is no cell");
    startAfresh(state);
    return {};
}

void WorkbenchDocument::startAfresh(const DocumentState& state)
{
    // The order matters. The crystal is emptied first, so that rebuild shows the new one even if
    // it does not close; the selection is cleared before applyState, so that it sends no
    // selectionChanged of its own; and the file is set beforehand because applyState keeps the
    // file already in state_.
    crystal_ = {};
    selectedFace_ = 0;
    undo_.clear();
    state_.file = state.file;
    applyState(state);
    undo_.setClean();
    // Sent last, when the new crystal is in place, so that whoever listens can read crystal() at
    // once.
    emit selectionChanged(0);
}

void WorkbenchDocument::applyState(const DocumentState& state)
{
    // The file belongs to the document, not to a step of its history.
    std::string file = std::move(state_.file);
    state_ = state;
    state_.file = std::move(file);
    rebuild();
    // Faces count from 1 to faceCount, so a selected number past the new count is dropped, before
    // crystalChanged tells the panes to draw. If the rows are now open, crystal_ is still the
    // earlier one and the selection stays valid on it.
    if (selectedFace_ != 0 && (!hasCrystal() || selectedFace_ > crystal_.model->faceCount)) {
        selectedFace_ = 0;
        emit selectionChanged(0);
    }
    emit crystalChanged();
}

void WorkbenchDocument::rebuild()
{
    openProblem_.clear();
    FacesOfRows faces = WriteOutFaces(state_);
    // Stored before any check, because saving writes the rows whether they close or not. It is
    // empty when they could not be written out at all.
    faceRows_ = faces.faces;
    if (!faces.problem.ok()) {
        openProblem_ = faces.problem.message;
        return;
    }
    HeldResult held = CrystalFromRows(state_.cell, faces.faces);
    if (!held.ok()) {
        // Leaving here keeps crystal_, its measures and its tables together as the last good set;
        // only openProblem_ and faceRows_ speak of the new rows.
        openProblem_ = held.problem.message;
        return;
    }
    held.crystal.file = state_.file;
    held.crystal.pointGroup = state_.pointGroup;
    held.crystal.symmetryName = state_.symmetryName;
    // Without a class the pointer passed is null.
    const FaceForms forms = FormsOfSymmetry(*held.crystal.model, state_.pointGroup.get());
    MeasureResult measured = MeasureCrystal(*held.crystal.model, forms);
    if (!measured.ok()) {
        openProblem_ = Label(state_) + ": " + measured.problem;
        // A crystal that never closed is shown as it was built, to be mended.
        if (crystal_.model == nullptr) {
            crystal_ = std::move(held.crystal);
            // There are no figures for a crystal that does not close, so every face and row gets
            // form -1. The face table has faceCount + 1 entries because entry 0 is unused.
            measures_ = {};
            formOfFace_.assign(static_cast<std::size_t>(crystal_.model->faceCount) + 1, -1);
            rowOfFace_ = faces.rowOfFace;
            formOfRow_.assign(state_.rows.size(), -1);
        }
        return;
    }
    // Crystal, measures and tables are replaced in one go, since face and form numbers in one are
    // positions in the others.
    crystal_ = std::move(held.crystal);
    measures_ = std::move(measured.measures);
    formOfFace_ = forms.formOf;
    rowOfFace_ = std::move(faces.rowOfFace);
    formOfRow_.assign(state_.rows.size(), -1);
    // The first face of a row decides the row's form. With rowOfFace_ {-1, 0, 0, 1} and forms 0,
    // 0, 1 for faces 1 to 3, formOfRow_ becomes {0, 1}; a hidden row gives no face and stays -1.
    for (std::size_t f = 1; f < rowOfFace_.size() && f < formOfFace_.size(); ++f) {
        const int row = rowOfFace_[f];
        if (row >= 0 && formOfRow_[static_cast<std::size_t>(row)] < 0)
            formOfRow_[static_cast<std::size_t>(row)] = formOfFace_[f];
    }
}

RowFigures WorkbenchDocument::rowFigures(int row) const
{
    RowFigures figures;
    // While the rows are open the tables and measures still belong to the last closed crystal,
    // whose rows may have been others, so no figures are given and measured stays false.
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size() || isOpen() ||
        static_cast<std::size_t>(row) >= formOfRow_.size() || measures_.faces.empty())
        return figures;
    if (!hasSymmetry()) {
        // A row is a face: the face of crystal() it gave.
        for (std::size_t f = 1; f < rowOfFace_.size(); ++f)
            if (rowOfFace_[f] == row && f - 1 < measures_.faces.size()) {
                const FaceMeasures& face = measures_.faces[f - 1];
                figures.faces = 1;
                figures.present = face.present ? 1 : 0;
                // The share is the face's part of the whole surface: an area of 2 out of 8 gives
                // 0.25. It is 0 when samePlaneAs is set, and also when the surface is 0, which
                // avoids dividing by it.
                figures.share = measures_.surfaceArea > 0 && face.samePlaneAs == 0 ? face.area / measures_.surfaceArea : 0;
                figures.vanishesAt = face.vanishesAt;
                figures.measured = true;
                return figures;
            }
        return figures;
    }
    const int form = formOfRow_[static_cast<std::size_t>(row)];
    // A hidden row has form -1 and so returns with measured false.
    if (form < 0 || static_cast<std::size_t>(form) >= measures_.forms.size())
        return figures;
    const FormMeasures& measured = measures_.forms[static_cast<std::size_t>(form)];
    figures.faces = measured.faces;
    figures.present = measured.present;
    figures.share = measured.areaFraction;
    figures.vanishesAt = measured.vanishesAt;
    figures.measured = true;
    return figures;
}

MeasureLine WorkbenchDocument::measureJson() const
{
    // An earlier closed crystal may still be held while the rows are open; it is not measured in
    // their place, and the caller gets the reason instead.
    if (!hasCrystal() || isOpen()) {
        MeasureLine line;
        line.problem = BadInputProblem(isOpen() ? openProblem_ : std::string("no crystal is open"));
        return line;
    }
    return MeasureHeld(crystal_);
}

bool WorkbenchDocument::closesWith(int row, float distance) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size())
        return false;
    // Works on a copy and sends no signal, so a slider may ask at every position; each call does
    // build and measure a whole crystal.
    DocumentState trial = state_;
    trial.rows[static_cast<std::size_t>(row)].distance = distance;
    const FacesOfRows faces = WriteOutFaces(trial);
    if (!faces.problem.ok())
        return false;
    const HeldResult held = CrystalFromRows(trial.cell, faces.faces);
    // Only success counts here and the measures are dropped, so no class is passed for grouping
    // the faces.
    return held.ok() && MeasureCrystal(*held.crystal.model, FormsOfSymmetry(*held.crystal.model, nullptr)).ok();
}

void WorkbenchDocument::change(DocumentState after, const QString& text, int mergeKey)
{
    // push calls redo at once, and that is what puts the new state in place; callers must not set
    // state_ themselves. A slider step is applied this way first and merged into the step before
    // it afterwards.
    undo_.push(new StateCommand(*this, state_, std::move(after), text, mergeKey));
}

void WorkbenchDocument::setDistance(int row, float distance)
{
    // An unchanged distance would add an empty step to the history, and NaN or infinity is no
    // distance; both are ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size() || !std::isfinite(distance) ||
        state_.rows[static_cast<std::size_t>(row)].distance == distance)
        return;
    DocumentState after = state_;
    after.rows[static_cast<std::size_t>(row)].distance = distance;
    // Row 5 in drag 2 has the key 2 * 4096 + 5 = 8197. After endDistanceDrag the serial is 3 and
    // the key 12293, so the next move starts a step of its own.
    change(std::move(after), tr("Move a form"), MergeKey(row, dragSerial_));
}

void WorkbenchDocument::endDistanceDrag() { ++dragSerial_; }

void WorkbenchDocument::setColour(int row, int colour)
{
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size() ||
        state_.rows[static_cast<std::size_t>(row)].colour == colour)
        return;
    DocumentState after = state_;
    after.rows[static_cast<std::size_t>(row)].colour = colour;
    // No key is given, so two colour changes in a row are undone one at a time.
    change(std::move(after), tr("Colour a form"));
}

void WorkbenchDocument::setShown(int row, bool shown)
{
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size() ||
        state_.rows[static_cast<std::size_t>(row)].shown == shown)
        return;
    DocumentState after = state_;
    after.rows[static_cast<std::size_t>(row)].shown = shown;
    // Hiding the last shown row is allowed: the document then counts as open and the earlier
    // crystal stays in view.
    change(std::move(after), shown ? tr("Show a form") : tr("Hide a form"));
}

Problem WorkbenchDocument::addForm(const std::string& indices, float distance, int colour)
{
    const ParsedIndices parsed = ParseIndices(IndicesAsCommas(indices), IndexKind::Plane);
    // Two kinds of failure: text that does not read as indices gets the hint on how to write them,
    // while indices that read but break a rule bring their own message.
    if (!parsed.read)
        return UsageProblem("write a form's indices as h k l or h k i l (\"1 0 1\", \"1,0,-1,1\", \"{10-11}\"), found \"" +
                            indices + "\"");
    if (!parsed.problem.empty())
        return UsageProblem(parsed.problem);
    if (parsed.values == std::array<double, 3>{0, 0, 0})
        return UsageProblem("(0 0 0) is no face");
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(distance > 0) || !std::isfinite(distance))
        return UsageProblem("a distance must be above 0");
    const MillerIndex index = WholeIndices(parsed.values);
    for (std::size_t i = 0; i < state_.rows.size(); ++i) {
        // Under a class any face of an existing form counts as that form: with (1 0 0) listed
        // under m-3m, "0 1 0" is refused. Without a class only equal indices clash, and "0 1 0" is
        // a new face.
        const bool same = state_.pointGroup ? [&] {
            const std::vector<MillerIndex> form = ExpandForm(*state_.pointGroup, WholeIndices(state_.rows[i].hkl));
            return std::find(form.begin(), form.end(), index) != form.end();
        }()
                                            : state_.rows[i].hkl == parsed.values;
        if (same)
            return UsageProblem("(" + indices + ") is in row " + std::to_string(i + 1) + " already");
    }
    DocumentState after = state_;
    after.rows.push_back({parsed.values, distance, colour, true});
    change(std::move(after), state_.pointGroup ? tr("Add a form") : tr("Add a face"));
    return {};
}

void WorkbenchDocument::removeRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= state_.rows.size())
        return;
    DocumentState after = state_;
    // The rows below move up by one, so row numbers kept from before no longer fit; undo brings
    // back the whole list and its order.
    after.rows.erase(after.rows.begin() + row);
    change(std::move(after), state_.pointGroup ? tr("Remove a form") : tr("Remove a face"));
}

Problem WorkbenchDocument::setSymmetry(const std::string& symbol)
{
    DocumentState after = state_;
    // The forms are first written out as faces under the old class and then gathered under the new
    // one, so a lower symmetry loses no face. {1 0 0} of m-3m becomes six faces, which under 4/mmm
    // make two rows: one form of four faces and one of two.
    if (state_.pointGroup)
        after.rows = FacesOf(state_.rows, *state_.pointGroup);
    after.pointGroup = nullptr;
    after.symmetryName.clear();
    if (!symbol.empty()) {
        const SymmetryLookup lookup = LookUpSymbol(symbol);
        // All work so far is on the copy, so an unknown symbol, or a cell that does not suit the
        // class below, leaves the document unchanged.
        if (!lookup.problem.ok())
            return lookup.problem;
        after.pointGroup = std::make_shared<const PointGroup>(lookup.choice->pointGroup);
        after.symmetryName = SymmetryNameOf(*lookup.choice);
        after.rows = FormsOf(after.rows, *after.pointGroup);
        // The cell must suit the class, as the expansion checks it.
        const FacesOfRows faces = WriteOutFaces(after);
        // With every row hidden there is nothing to expand, and that alone does not stand in the
        // way of choosing a class.
        if (!faces.problem.ok() && faces.problem.message.find("none are shown") == std::string::npos)
            return faces.problem;
    }
    // Choosing the symmetry already in force, or none when there is none, adds no step to the
    // history.
    if (after.symmetryName == state_.symmetryName && after.rows == state_.rows)
        return {};
    change(std::move(after), tr("Choose the symmetry"));
    return {};
}

void WorkbenchDocument::setView(const ViewChoice& view)
{
    // The view is no part of DocumentState: changing it is not undone, does not mark the document
    // modified and rebuilds nothing.
    view_ = view;
    emit viewChanged();
}

void WorkbenchDocument::selectFace(int face)
{
    // A number outside the crystal's faces clears the selection instead of being refused.
    if (face < 0 || (hasCrystal() && face > crystal_.model->faceCount))
        face = 0;
    if (face == selectedFace_)
        return;
    selectedFace_ = face;
    emit selectionChanged(face);
}

std::string WorkbenchDocument::descriptionText() const
{
    const std::optional<Cell> cell = CellOf(state_.cell);
    // faceRows_ is empty when the last rebuild could not write the rows out, for instance with
    // none shown.
    if (!cell || faceRows_.empty())
        return "";
    return FormsDescriptionText(*cell, faceRows_);
}

Problem WorkbenchDocument::save(const std::string& path)
{
    const std::optional<Cell> cell = CellOf(state_.cell);
    if (!cell)
        return BadInputProblem(Label(state_) + ": the cell is no cell");
    if (faceRows_.empty())
        return BadInputProblem(Label(state_) + ": a crystal needs faces; none are shown");
    // Checked before anything is written, so a structure or shape file is not replaced by a
    // description under its name.
    if (IsStructurePath(path) || IsShapeFilePath(path))
        return UsageProblem(path + ": a description is saved under another name than a structure or shape file's");
    const CellTexts texts = ExactCellTexts(*cell);
    const LoadResult written = WriteCrystalFileAt(path, texts.lengths, texts.angles, faceRows_, DistanceDigits::Exact);
    // A failed write returns before the file name and the clean mark change, so the document still
    // counts as modified.
    if (!written.ok())
        return ProblemOf(written.error);
    // Steps already in the history hold the former name, but applyState ignores it, so undo after
    // a save keeps the new one.
    state_.file = path;
    crystal_.file = path;
    undo_.setClean();
    return {};
}

} // namespace quanvex
