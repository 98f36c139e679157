#include "shell/crystal_editor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "model/editable_description.h"
#include "model/text_stream.h"

namespace quanvex {

namespace {

// The main drawing window and the editor's own, in screen coordinates. The
// editor draws its table relative to the top left of its own window.
constexpr int MainTop = 25;
constexpr int EditorLeft = 260, EditorTop = 60, EditorRight = 500, EditorBottom = 470;

constexpr int FrameColour = DarkGray;
constexpr int EditingFrameColour = LightGreen;
constexpr int ButtonFrame = LightCyan;
constexpr int ButtonFill = Cyan;

constexpr int TableRows = 100;
constexpr const char* NewFileName = "NEW.IND";
constexpr const char* ScreenFiles = "v";

// Where the mouse may go while the editor is up, and on the colour strip.
struct MouseWindow {
    int x1, x2, y1, y2;
};
constexpr MouseWindow EditorMouseWindow{250, 520, 50, 475};
constexpr MouseWindow ColourStripWindow{630, 630, 57, 438};

// Click regions in screen coordinates; every bound is exclusive.
struct Region {
    int left, right, top, bottom;
    bool Contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};
constexpr Region FileRegion{260, 320, 60, 75};
constexpr Region CellRegion{260, 320, 80, 95};
constexpr Region CountRegion{260, 320, 100, 115};
constexpr Region PageDownRegion{260, 375, 450, 465};
constexpr Region PageUpRegion{380, 500, 450, 465};
constexpr Region OkayRegion{420, 500, 100, 115};
constexpr Region TableRegion{300, 500, 140, 440};

class CrystalEditor {
public:
    CrystalEditor(Toolkit& toolkit, CrystalModel& model, EditorMode mode, std::string_view folder)
        : toolkit_(toolkit), graphics_(toolkit.graphics()), mouse_(toolkit.mouse()),
          model_(model), mode_(mode), folder_(folder)
    {
    }

    EditorOutcome Run();

private:
    void SelectMainViewport() { graphics_.SetViewPort(0, MainTop, 639, 479, true); }
    void SelectEditorViewport()
    {
        graphics_.SetViewPort(EditorLeft, EditorTop, EditorRight, EditorBottom, true);
    }
    void SetMouseWindow(const MouseWindow& w) { toolkit_.SetMouseWindow(w.x1, w.x2, w.y1, w.y2); }

    bool ReadOpenFile();
    void DrawFrameAndButtons();
    void FillTableRows();
    void DrawTablePage();
    void FillTable();
    void FrameCell(int r, int c, int colour);
    void RedrawCell(int r, int c);
    void DrawCellValue(int r, int c);
    float& Field(int row, int c);
    int PickColour();

    void AskFileName();
    void AskCell();
    void AskCount();
    void StepPage(int step);
    void EditCell(int x, int y);
    bool Unchanged() const;
    EditorOutcome Write();

    Toolkit& toolkit_;
    Graphics& graphics_;
    MouseDriver& mouse_;
    CrystalModel& model_;
    EditorMode mode_;

    std::string name_;
    std::string folder_;   // where the description is written
    std::int16_t count_ = 0;
    int page_ = 1;
    std::array<CrystalRow, TableRows + 1> table_{};   // row 0 unused

    // The file the editor opened on, read from disk (edit mode): its rows
    // stand in the table, and while nothing is changed "Okay" leaves it as it is.
    std::optional<EditableDescription> file_;
    // What the editor showed at the start, to tell a change from none.
    std::int16_t startCount_ = 0;
    std::string startName_, startLengths_, startAngles_;
    std::array<CrystalRow, TableRows + 1> startTable_{};
};

bool SameRow(const CrystalRow& a, const CrystalRow& b)
{
    return a.h == b.h && a.k == b.k && a.l == b.l && a.distance == b.distance && a.colour == b.colour;
}

// Edit mode opens on the file as it stands on disk, so that a description the
// reader refused is shown with every row that could be read rather than as
// the empty crystal on screen. A file that cannot be opened leaves the crystal
// on screen to be edited (it may have been deleted since). False when the
// editor must not open: the file declares more faces than the table holds,
// and "Okay" would drop the rest.
bool CrystalEditor::ReadOpenFile()
{
    if (mode_ != EditorMode::Edit)
        return true;
    EditableDescription file = ReadEditableDescription(model_.currentFileName);
    if (!file.opened)
        return true;
    if (!file.reading.ok()) {
        SelectMainViewport();
        if (file.count > TableRows) {
            toolkit_.ShowLongMessageWait(file.reading.error.Message() + ". The editor holds " +
                                         std::to_string(TableRows) + " faces: it does not open on this file.");
            return false;
        }
        toolkit_.ShowLongMessageWait(file.reading.error.Message() + ". The editor shows what could be read.");
    }
    model_.cellLengthsText = file.lengthsText;
    model_.cellAnglesText = file.anglesText;
    file_ = std::move(file);
    return true;
}

void CrystalEditor::DrawFrameAndButtons()
{
    toolkit_.DrawWindow(250, 25, 260, 425, Yellow);
    SetMouseWindow(EditorMouseWindow);

    SelectEditorViewport();
    const char* headers[] = {"no", "h", "k", "l", "dist", "col"};
    for (int i = 0; i < 6; ++i)
        toolkit_.DrawCentredText(40 * i, 40 * (i + 1), 65, Yellow, headers[i]);
    toolkit_.DrawCentredText(0, 250, 73, Yellow, "---------------------------");

    const char* labels[] = {"file", "cell", "#(hkl)"};
    for (int r = 0; r < 3; ++r) {
        toolkit_.DrawButton(0, 20 * r, 60, 15, 1, ButtonFrame, ButtonFill);
        toolkit_.DrawCentredText(0, 60, 20 * r + 4, ButtonFrame, labels[r]);
    }
    toolkit_.DrawButton(160, 40, 80, 15, 1, ButtonFrame, ButtonFill);
    toolkit_.DrawCentredText(160, 240, 44, ButtonFrame, "Okay");
    toolkit_.DrawButton(0, 390, 115, 15, 1, ButtonFrame, ButtonFill);
    toolkit_.DrawCentredText(0, 115, 393, Yellow, "-");
    toolkit_.DrawButton(120, 390, 120, 15, 1, ButtonFrame, ButtonFill);
    toolkit_.DrawCentredText(120, 240, 393, Yellow, "+");

    toolkit_.DrawShadowText(70, 44, LightGray, IntText(startCount_));
    toolkit_.DrawShadowText(70, 20, LightGray, model_.cellLengthsText);
    toolkit_.DrawShadowText(70, 29, LightGray, model_.cellAnglesText);
}

void CrystalEditor::FillTableRows()
{
    table_.fill(NewEditorRow);
    if (mode_ != EditorMode::Edit)
        return;
    if (file_) {
        std::copy(file_->rows.begin(), file_->rows.end(), table_.begin() + 1);
        return;
    }
    for (int i = 1; i <= model_.faceCount && i <= TableRows; ++i)
        table_[i] = EditorRow(model_.faceList[i], model_.faceColour[i]);
}

float& CrystalEditor::Field(int row, int c)
{
    CrystalRow& entry = table_[row];
    switch (c) {
    case 2: return entry.h;
    case 3: return entry.k;
    case 4: return entry.l;
    case 5: return entry.distance;
    default: return entry.colour;
    }
}

void CrystalEditor::DrawCellValue(int r, int c)
{
    const float value = Field(EditorRowsPerPage * (page_ - 1) + r, c);
    const std::string text = c == 5 ? RealText(value, 3, 1) : RealText(value, 2, 0);
    toolkit_.DrawCentredPlainText(40 * (c - 1), 40 * c, 81 + 10 * (r - 1), LightGray, text);
}

void CrystalEditor::FrameCell(int r, int c, int colour)
{
    CursorHidden hidden(mouse_);
    graphics_.SetColor(colour);
    graphics_.Rectangle(40 * (c - 1), 80 + 10 * (r - 1), 40 * c, 80 + 10 * r);
}

void CrystalEditor::RedrawCell(int r, int c)
{
    CursorHidden hidden(mouse_);
    toolkit_.FillBackground(40 * (c - 1), 80 + 10 * (r - 1), 40 * c, 80 + 10 * r);
    FrameCell(r, c, FrameColour);
    DrawCellValue(r, c);
}

void CrystalEditor::FillTable()
{
    for (int r = 1; r <= EditorRowsPerPage; ++r)
        for (int c = 2; c <= 6; ++c)
            DrawCellValue(r, c);
}

void CrystalEditor::DrawTablePage()
{
    SelectEditorViewport();
    toolkit_.FillBackground(5, 80, 250, 385);
    for (int r = 1; r <= EditorRowsPerPage; ++r) {
        const auto row = static_cast<std::int16_t>(EditorRowsPerPage * (page_ - 1) + r);
        toolkit_.DrawShadowText(12, 81 + 10 * (r - 1), Yellow, IntText(row));
    }
    for (int r = 1; r <= EditorRowsPerPage; ++r)
        for (int c = 2; c <= 6; ++c)
            FrameCell(r, c, FrameColour);
    FillTable();
}

int CrystalEditor::PickColour()
{
    SetMouseWindow(ColourStripWindow);
    toolkit_.Pause();
    const Click click = toolkit_.WaitForClick();
    SetMouseWindow(EditorMouseWindow);
    return ColourAtStripY(click.y);
}

void CrystalEditor::AskFileName()
{
    mouse_.HideMouse();
    SelectMainViewport();
    std::string typed = toolkit_.AskText("filename [*.ind] : ", name_);
    if (typed.size() > MaxTextLength)
        typed.resize(MaxTextLength);
    // The description is written into "SHAPE\": a name that leads elsewhere
    // is refused and the old name stays.
    if (!IsBareFileName(typed)) {
        toolkit_.Beep();
        toolkit_.ShowLongMessageWait(NotABareNameMessage);
    } else {
        name_ = typed;
        if (name_.find(".IND") == std::string::npos)
            name_ += ".IND";
    }
    toolkit_.FillBackground(327, 60 - MainTop, 504, 74 - MainTop);
    SelectEditorViewport();
    toolkit_.DrawShadowText(70, 3, LightGray, name_);
    mouse_.ShowMouse();
}

void CrystalEditor::AskCell()
{
    mouse_.HideMouse();
    SelectMainViewport();
    model_.cellLengthsText = toolkit_.AskText("cell -> a b c : ", model_.cellLengthsText);
    model_.cellAnglesText = toolkit_.AskText("alpha beta gamma : ", model_.cellAnglesText);
    toolkit_.FillBackground(327, 77 - MainTop, 504, 99 - MainTop);
    SelectEditorViewport();
    toolkit_.DrawShadowText(70, 20, LightGray, model_.cellLengthsText);
    toolkit_.DrawShadowText(70, 29, LightGray, model_.cellAnglesText);
    mouse_.ShowMouse();
}

void CrystalEditor::AskCount()
{
    mouse_.HideMouse();
    SelectMainViewport();
    // The table holds 100 rows: a count outside 0..100 is refused, and so is
    // a text that is no whole number. The typed number is judged in full, so
    // that 65541 is not taken as its low 16 bits, 5.
    // The count the editor opened with is the default: that of the crystal,
    // or the one a refused file declares.
    const ParsedInteger typed = toolkit_.AskWholeNumber("number of (hkl) : ", startCount_);
    if (typed.errorPosition != 0 || typed.value < 0 || typed.value > TableRows)
        toolkit_.Beep();
    else
        count_ = static_cast<std::int16_t>(typed.value);
    toolkit_.FillBackground(327, 99 - MainTop, 360, 115 - MainTop);
    SelectEditorViewport();
    toolkit_.DrawShadowText(70, 43, LightGray, IntText(count_));
    mouse_.ShowMouse();
}

void CrystalEditor::StepPage(int step)
{
    toolkit_.Beep();
    const int next = page_ + step;
    if (next >= 1 && next <= EditorPageCount)
        page_ = next;
    else
        toolkit_.Beep();
    DrawTablePage();
    toolkit_.Pause();
}

void CrystalEditor::EditCell(int x, int y)
{
    const int r = (y - 140) / 10 + 1;
    const int c = (x - 300) / 40 + 2;
    FrameCell(r, c, EditingFrameColour);
    SelectMainViewport();
    float& value = Field(EditorRowsPerPage * (page_ - 1) + r, c);
    if (c <= 5)
        value = toolkit_.AskReal(RealText(value, 3, 1) + "-> ", value);
    else
        value = static_cast<float>(PickColour());
    SelectEditorViewport();
    RedrawCell(r, c);
}

// Nothing changed since the editor opened on a file it read: same name, same
// cell texts, same count and the same rows up to it.
bool CrystalEditor::Unchanged() const
{
    if (!file_ || name_ != startName_ || model_.cellLengthsText != startLengths_ ||
        model_.cellAnglesText != startAngles_ || count_ != startCount_)
        return false;
    for (int i = 1; i <= std::clamp<int>(count_, 0, TableRows); ++i)
        if (!SameRow(table_[i], startTable_[i]))
            return false;
    return true;
}

EditorOutcome CrystalEditor::Write()
{
    EditorOutcome outcome;
    outcome.name = name_;
    // A look without a change leaves the file byte for byte as it was.
    if (Unchanged()) {
        outcome.unchanged = true;
        return outcome;
    }
    // The count never leaves 0..100, so no row beyond the table is written.
    const int written = std::clamp<int>(count_, 0, TableRows);
    const std::vector<CrystalRow> rows(table_.begin() + 1, table_.begin() + 1 + written);
    // Cell texts the user did not edit are written as the file had its cell
    // lines, so that their digits survive; edited ones as they were typed.
    const bool cellAsInFile =
        file_ && model_.cellLengthsText == startLengths_ && model_.cellAnglesText == startAngles_;
    const std::string cellLines =
        cellAsInFile ? file_->cellLines : CellLine(model_.cellLengthsText, model_.cellAnglesText);
    // A description that the reader would refuse (a cell that is no six
    // numbers, a degenerate cell) is not written, and the old file stays.
    TextStream text = TextStream::FromMemory(CrystalFileText(cellLines, rows));
    const auto check = std::make_unique<CrystalModel>();
    LoadResult result = ReadCrystalDescription(*check, text, folder_ + name_);
    if (result.ok()) {
        result = WriteCrystalFile(name_, cellLines, rows, folder_);
    } else {
        result.error.reason = "not written, it would not read back: " + result.error.reason;
        outcome.unreadable = true;
    }
    outcome.written = result.ok();
    if (!result.ok())
        outcome.problem = result.error.Message();
    return outcome;
}

EditorOutcome CrystalEditor::Run()
{
    name_ = mode_ == EditorMode::New ? NewFileName : model_.currentFileName;
    if (!ReadOpenFile()) {
        EditorOutcome refused;
        refused.name = name_;
        refused.opened = false;
        return refused;
    }
    startCount_ = file_ ? static_cast<std::int16_t>(file_->count) : model_.faceCount;
    toolkit_.SaveScreenToFiles(ScreenFiles);
    DrawFrameAndButtons();
    FillTableRows();
    page_ = 1;
    count_ = startCount_;
    DrawTablePage();
    toolkit_.DrawShadowText(70, 4, LightGray, name_);
    startName_ = name_;
    startLengths_ = model_.cellLengthsText;
    startAngles_ = model_.cellAnglesText;
    startTable_ = table_;

    EditorOutcome outcome;
    for (;;) {
        const Click click = toolkit_.WaitForClick();
        const int x = click.x, y = click.y;
        if (FileRegion.Contains(x, y))
            AskFileName();
        else if (CellRegion.Contains(x, y))
            AskCell();
        else if (CountRegion.Contains(x, y))
            AskCount();
        else if (PageDownRegion.Contains(x, y))
            StepPage(-1);
        else if (PageUpRegion.Contains(x, y))
            StepPage(+1);
        else if (TableRegion.Contains(x, y))
            EditCell(x, y);
        else if (OkayRegion.Contains(x, y)) {
            outcome = Write();
            // A table that would not read back is not lost: the user is told
            // why and goes on editing it. A file that cannot be written (a
            // full disk) ends the edit, as nothing typed here would help.
            if (!outcome.unreadable)
                break;
            SelectMainViewport();
            toolkit_.ShowLongMessageWait(outcome.problem);
            SelectEditorViewport();
        }
    }

    SelectMainViewport();
    toolkit_.LoadScreenFromFiles(ScreenFiles);
    toolkit_.DeleteScreenFiles(ScreenFiles);
    return outcome;
}

} // namespace

int ColourAtStripY(int screenY)
{
    return (screenY - 56) / 24;
}

bool IsBareFileName(std::string_view name)
{
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

EditorOutcome EditCrystal(Toolkit& toolkit, CrystalModel& model, EditorMode mode, std::string_view folder)
{
    CrystalEditor editor(toolkit, model, mode, folder);
    return editor.Run();
}

} // namespace quanvex
