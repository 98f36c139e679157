/*
 * Presents the document's rows as an editable table and turns edits in its cells, sliders and
 * number fields into changes of the document. The document holds the values; the model keeps just
 * a row count. An edit calls a setter of the document, whose crystalChanged signal then makes the
 * model reset or report changed cells, upon which the view has the open distance editors read
 * their figures again. The panel reopens those editors after a reset and keeps the table's current
 * row and the document's selected face in step, with the flag selecting_ stopping the two from
 * answering each other.
 */
#include "workbench/forms_table.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "model/miller_label.h"
#include "model/text_stream.h"
#include "platform/graphics.h"

namespace quanvex {
namespace {

// The slider works in whole steps, each a thousandth of the editor's top_, so its resolution
// depends on the row's range.
constexpr int SliderSteps = 1000;
// Slider distances keep this many decimals, as a user would type them.
constexpr double SliderDecimals = 1e4;
const QColor OpenRow(255, 215, 215);
const QColor VanishMark(200, 40, 40);

// The classes a user picks most; any class or space group may be typed.
const char* const CommonSymmetries[] = {"none", "m-3m", "-43m", "m-3", "432", "23", "6/mmm", "-6m2", "6mm", "622",
                                        "6/m",  "-3m",  "3m",   "32",  "-3",  "4/mmm", "-42m", "4mm", "422",
                                        "4/m",  "mmm",  "mm2",  "222", "2/m", "m",     "2",    "-1",  "1"};

// Falls back to 1 when there are no rows or none has a positive distance, so that the sliders'
// range, which positionOf divides by, is above zero.
double LargestDistance(const WorkbenchDocument& document)
{
    double largest = 0;
    for (const FormRow& row : document.rows())
        largest = std::max(largest, static_cast<double>(row.distance));
    return largest > 0 ? largest : 1;
}

} // namespace

// A stored colour may be as large as 65535 (see setData), so it goes through PaletteIndex before
// it indexes the palette array.
QColor PaletteColour(int colour)
{
    const Rgb& rgb = StandardPalette[static_cast<std::size_t>(PaletteIndex(colour))];
    return {rgb.r, rgb.g, rgb.b};
}

// The row must exist: it is used as an index without a check. Braces mark a form under a symmetry,
// round brackets a single face.
QString RowSymbol(const WorkbenchDocument& document, int row)
{
    const FormRow& form = document.rows()[static_cast<std::size_t>(row)];
    const MillerFace face{static_cast<float>(form.hkl[0]), static_cast<float>(form.hkl[1]),
                          static_cast<float>(form.hkl[2]), form.distance};
    // The choice of four indices depends on the cell, which comes with the crystal's model; while
    // there is no crystal, three are written.
    const bool four = document.hasCrystal() && UsesFourIndices(document.crystal().model->cell);
    QStringList indices;
    for (const LabelIndex& index : MillerLabel(face, four))
        indices << QString::fromStdString((index.overbar ? "-" : "") + index.digits);
    const QString inside = indices.join(' ');
    return document.hasSymmetry() ? "{" + inside + "}" : "(" + inside + ")";
}

FormsModel::FormsModel(WorkbenchDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), rows_(static_cast<int>(document.rows().size()))
{
    connect(&document_, &WorkbenchDocument::crystalChanged, this, &FormsModel::documentChanged);
}

// A reset is kept for a changed row count because it closes the persistent editors, which would
// cut off a slider drag in progress. With the same count, dataChanged over the whole table makes
// the view call setEditorData on the open editors, and each refreshes in place.
void FormsModel::documentChanged()
{
    const int rows = static_cast<int>(document_.rows().size());
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
        return;
    }
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}

int FormsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FormsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FormsModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the document and not against rows_, since the document may
    // already be shorter while documentChanged has yet to run.
    if (!index.isValid() || index.row() >= static_cast<int>(document_.rows().size()))
        return {};
    const FormRow& row = document_.rows()[static_cast<std::size_t>(index.row())];
    const RowFigures figures = document_.rowFigures(index.row());
    // This test comes before any look at the column, so an open crystal tints the cells of the
    // whole row.
    if (role == Qt::BackgroundRole && document_.isOpen())
        return OpenRow;
    if (role == Qt::CheckStateRole && index.column() == Shown)
        return row.shown ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole && index.column() == Faces && figures.measured)
        return tr("%1 of %2 faces on the crystal").arg(figures.present).arg(figures.faces);
    // Editing gets the plain numbers, while the display role below gives formatted text.
    // ColourDelegate relies on this role for both painting and preselecting.
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case Distance:
            return static_cast<double>(row.distance);
        case Colour:
            return row.colour;
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Symbol:
        return RowSymbol(document_, index.row());
    case Faces:
        return figures.measured ? QVariant(figures.faces) : QVariant();
    case Distance:
        return QString::fromStdString(GeneralNumber(row.distance, 7));
    case Colour:
        return row.colour;
    case Share:
        // The share is a fraction of one: 0.125 is shown as 12.5 percent, with two decimals.
        // Without measured figures the cell stays blank.
        return figures.measured ? QString::fromStdString(FixedNumber(100 * figures.share, 2)) + " %" : QString();
    case Vanishes:
        if (!figures.measured)
            return {};
        // A measured form without a vanishing distance reads "never", which differs from the blank
        // cell of a form not measured.
        return figures.vanishesAt ? QString::fromStdString(GeneralNumber(*figures.vanishesAt, 6)) : tr("never");
    default:
        return {};
    }
}

// Writes to the document and emits no dataChanged itself; the cells are renewed through
// crystalChanged and documentChanged. Columns other than the three handled here are refused.
bool FormsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (index.column() == Shown && role == Qt::CheckStateRole) {
        document_.setShown(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    if (index.column() == Colour) {
        // Colours outside 0 to 65535 are pulled to the nearer end: -3 is stored as 0 and 70000 as
        // 65535.
        document_.setColour(index.row(), std::clamp(value.toInt(), 0, 65535));
        return true;
    }
    if (index.column() == Distance) {
        // Closing the drag before and after makes the typed distance a step of its own in the
        // history; otherwise it could merge with slider steps before or after it.
        document_.endDistanceDrag();
        document_.setDistance(index.row(), static_cast<float>(value.toDouble()));
        document_.endDistanceDrag();
        return true;
    }
    return false;
}

Qt::ItemFlags FormsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Shown)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == Colour || index.column() == Distance)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant FormsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case Symbol:
        return document_.hasSymmetry() ? tr("Form") : tr("Face");
    case Faces:
        return tr("Faces");
    case Distance:
        return tr("Distance");
    case Colour:
        return tr("Colour");
    case Shown:
        return tr("Shown");
    case Share:
        return tr("Surface");
    case Vanishes:
        return tr("Vanishes at");
    default:
        return {};
    }
}

// The range is fixed when the editor is made, so the slider's scale does not shift under a drag.
// With a largest distance of 1.5 and a form vanishing at 4, top_ is the larger of 3 and 5, which
// leaves room to pull the slider past the vanishing point.
DistanceEditor::DistanceEditor(WorkbenchDocument& document, int row, QWidget* parent)
    : QWidget(parent), document_(document), row_(row), slider_(new QSlider(Qt::Horizontal, this)),
      field_(new QDoubleSpinBox(this))
{
    setAutoFillBackground(true);
    double top = 2 * LargestDistance(document_);
    if (const std::optional<double> vanishes = document_.rowFigures(row_).vanishesAt)
        top = std::max(top, 1.25 * *vanishes);
    top_ = top;
    // Starting at 1 instead of 0 lets the left end stand for a thousandth of top_ (before
    // rounding) and not for a distance of zero.
    slider_->setRange(1, SliderSteps);
    field_->setDecimals(4);
    field_->setRange(1e-4, 1e6);
    // Without keyboard tracking the field reports a value when typing is finished; with it, typing
    // 12 would first rebuild the crystal at distance 1.
    field_->setKeyboardTracking(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 5);
    layout->addWidget(slider_, 1);
    layout->addWidget(field_);
    refresh();
    // Every step of a drag goes straight to the document, so the crystal follows the handle. The
    // change comes back through refresh(), which blocks the signals and so ends the circle.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        document_.setDistance(row_, static_cast<float>(distanceAt(position)));
    });
    // Letting go closes the history step that the drag's many setDistance calls share.
    connect(slider_, &QSlider::sliderReleased, this, [this] { document_.endDistanceDrag(); });
    connect(field_, &QDoubleSpinBox::valueChanged, this, [this](double distance) {
        document_.endDistanceDrag();
        document_.setDistance(row_, static_cast<float>(distance));
        document_.endDistanceDrag();
    });
}

// With top_ at 1.2345, position 333 gives 0.4110885, which is rounded to 0.4111.
double DistanceEditor::distanceAt(int position) const
{
    return std::round(top_ * position / SliderSteps * SliderDecimals) / SliderDecimals;
}

// The inverse of distanceAt up to rounding. With top_ at 3, a distance of 1.2 gives position 400;
// a distance of 5 would give 1667 and is held at 1000, while the number field still shows 5.
int DistanceEditor::positionOf(double distance) const
{
    return std::clamp(static_cast<int>(std::lround(distance / top_ * SliderSteps)), 1, SliderSteps);
}

void DistanceEditor::refresh()
{
    // The editor keeps its row number for life, so it may briefly outlast its row when rows are
    // removed, until the model's reset closes it.
    if (row_ >= static_cast<int>(document_.rows().size()))
        return;
    // The document keeps a float, so the value read back can differ slightly from the one the
    // slider sent. The comparison below therefore allows 0.00005, half of the last decimal kept.
    const double distance = document_.rows()[static_cast<std::size_t>(row_)].distance;
    // Without the blockers, setting the controls here would send their values back to the document
    // as new edits. They release the signals on return.
    const QSignalBlocker quietSlider(slider_);
    const QSignalBlocker quietField(field_);
    // A slider held where it is keeps its place; a distance typed moves it.
    if (std::abs(distanceAt(slider_->value()) - distance) > 0.5 / SliderDecimals)
        slider_->setValue(positionOf(distance));
    field_->setValue(distance);
    // The Window colour is what the automatic background fill paints. Base is the table's ordinary
    // background, so the editor blends in while the crystal is closed.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, document_.isOpen() ? OpenRow : palette().color(QPalette::Base));
    setPalette(colours);
    const RowFigures figures = document_.rowFigures(row_);
    setToolTip(!figures.measured    ? QString()
               : figures.vanishesAt ? tr("vanishes at %1").arg(*figures.vanishesAt)
                                    : tr("never vanishes"));
    update();
}

void DistanceEditor::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const RowFigures figures = document_.rowFigures(row_);
    // top_ was fixed at creation, so after later edits the form may vanish beyond the slider's
    // end; the mark is then left out.
    if (!figures.vanishesAt || *figures.vanishesAt > top_)
        return;
    // A mark under the slider where the form vanishes.
    const QRect groove = slider_->geometry();
    // The centre of the handle travels the slider's width less one handle, taken as 10 pixels. For
    // a slider 210 wide starting at x = 2 and a form vanishing at half of top_, the mark stands at
    // 2 + 5 + 200 * 0.5 = 107.
    const double handle = 10;
    const double x = groove.left() + handle / 2 + (groove.width() - handle) * (*figures.vanishesAt / top_);
    QPainter painter(this);
    painter.setPen(QPen(VanishMark, 2));
    painter.drawLine(QPointF(x, groove.bottom() - 1), QPointF(x, groove.bottom() + 4));
}

QWidget* DistanceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return new DistanceEditor(document_, index.row(), parent);
}

// The index is not needed, as the editor knows its row and reads the document. In the other
// direction setModelData is empty, because the editor has already written its changes there.
void DistanceDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    static_cast<DistanceEditor*>(editor)->refresh();
}

QSize DistanceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index).expandedTo({220, 30});
}

void ColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class gets an empty index so that it paints the item without text; the number is
    // drawn below, in the right half beside the swatch.
    QStyledItemDelegate::paint(painter, option, QModelIndex());
    const int colour = index.data(Qt::EditRole).toInt();
    const QRect swatch = option.rect.adjusted(4, 4, -option.rect.width() / 2, -4);
    painter->fillRect(swatch, PaletteColour(colour));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawRect(swatch);
    painter->drawText(option.rect.adjusted(option.rect.width() / 2 + 2, 0, 0, 0), Qt::AlignVCenter, QString::number(colour));
}

QWidget* ColourDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    for (int colour = 0; colour < static_cast<int>(StandardPalette.size()); ++colour) {
        QPixmap swatch(14, 14);
        swatch.fill(PaletteColour(colour));
        // The number is stored as item data as well as text, since setModelData takes
        // currentData() from the chosen entry.
        combo->addItem(QIcon(swatch), QString::number(colour), colour);
    }
    return combo;
}

void ColourDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // A colour beyond the palette preselects the entry it is drawn in.
    combo->setCurrentIndex(PaletteIndex(index.data(Qt::EditRole).toInt()));
}

void ColourDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
}

// model_ connects to crystalChanged while it is constructed, before the panel does. Slots run in
// the order of connection, so the model has taken up a change by the time the panel's
// documentChanged runs.
FormsPanel::FormsPanel(WorkbenchDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), model_(document), symmetry_(new QComboBox(this)),
      table_(new QTableView(this)), newForm_(new QLineEdit(this)), problem_(new QLabel(this))
{
    symmetry_->setEditable(true);
    symmetry_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* symbol : CommonSymmetries)
        symmetry_->addItem(symbol);
    symmetry_->setToolTip(tr("A crystal class or space group (m-3m, Oh, 6/mmm, P2_1/n, Fd-3m, 227); none: rows are faces"));
    table_->setModel(&model_);
    table_->setItemDelegateForColumn(FormsModel::Distance, new DistanceDelegate(document_, table_));
    table_->setItemDelegateForColumn(FormsModel::Colour, new ColourDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    table_->horizontalHeader()->setSectionResizeMode(FormsModel::Distance, QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(32);
    newForm_->setPlaceholderText(tr("{hkl} or {hkil}"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #a01010");
    problem_->hide();

    auto* add = new QPushButton(tr("Add"), this);
    auto* remove = new QPushButton(tr("Remove"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Symmetry"), this));
    top->addWidget(symmetry_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(newForm_, 1);
    bottom->addWidget(add);
    bottom->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
    layout->addWidget(problem_);

    // activated is emitted for a user's choice and not for setEditText, so documentChanged can
    // write the current name into the chooser without setting the symmetry again.
    connect(symmetry_, &QComboBox::activated, this, [this] { setSymmetryText(symmetry_->currentText()); });
    connect(add, &QPushButton::clicked, this, [this] { addForm(newForm_->text()); });
    connect(newForm_, &QLineEdit::returnPressed, this, [this] { addForm(newForm_->text()); });
    connect(remove, &QPushButton::clicked, this, &FormsPanel::removeSelected);
    // A model reset drops the persistent editors, so each one has to be opened anew.
    connect(&model_, &QAbstractItemModel::modelReset, this, &FormsPanel::openEditors);
    connect(&document_, &WorkbenchDocument::crystalChanged, this, &FormsPanel::documentChanged);
    connect(&document_, &WorkbenchDocument::selectionChanged, this, &FormsPanel::selectionFromDocument);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (selecting_ || !current.isValid())
            return;
        // The first face of the row's form is the one selected.
        const std::vector<int>& rowOfFace = document_.rowOfFace();
        // Faces count from 1 here, and entry 0 is passed over. If no face belongs to the row, the
        // document's selection stays as it was.
        for (std::size_t f = 1; f < rowOfFace.size(); ++f)
            if (rowOfFace[f] == current.row()) {
                // selectFace may answer with selectionChanged, which leads to
                // selectionFromDocument; the flag makes that call return at once.
                selecting_ = true;
                document_.selectFace(static_cast<int>(f));
                selecting_ = false;
                return;
            }
    });
    // The model was filled before modelReset was connected, so the first editors are opened by
    // hand.
    openEditors();
    documentChanged();
}

void FormsPanel::openEditors()
{
    for (int row = 0; row < model_.rowCount(); ++row)
        table_->openPersistentEditor(model_.index(row, FormsModel::Distance));
    table_->resizeColumnsToContents();
}

// Gives null when the row has no open editor.
DistanceEditor* FormsPanel::distanceEditor(int row)
{
    return qobject_cast<DistanceEditor*>(table_->indexWidget(model_.index(row, FormsModel::Distance)));
}

void FormsPanel::documentChanged()
{
    const QString name = document_.hasSymmetry() ? QString::fromStdString(document_.state().symmetryName) : "none";
    // Text that already matches is left alone, because setting it again would move the cursor of
    // someone typing.
    if (symmetry_->currentText() != name)
        symmetry_->setEditText(name);
    // The first column is headed "Form" or "Face" depending on the symmetry, so its header has to
    // be asked for again.
    model_.headerDataChanged(Qt::Horizontal, FormsModel::Symbol, FormsModel::Symbol);
}

void FormsPanel::selectionFromDocument(int face)
{
    if (selecting_)
        return;
    const std::vector<int>& rowOfFace = document_.rowOfFace();
    // Face 0, a negative number or one past the list gives row -1, which clears the table's
    // selection.
    const int row = face > 0 && static_cast<std::size_t>(face) < rowOfFace.size() ? rowOfFace[static_cast<std::size_t>(face)] : -1;
    selecting_ = true;
    if (row >= 0)
        table_->selectRow(row);
    else
        table_->clearSelection();
    selecting_ = false;
}

void FormsPanel::showProblem(const Problem& problem)
{
    problem_->setText(QString::fromStdString(problem.message));
    problem_->setVisible(!problem.ok());
}

bool FormsPanel::setSymmetryText(const QString& symbol)
{
    const QString trimmed = symbol.trimmed();
    const std::string wanted = trimmed.compare("none", Qt::CaseInsensitive) == 0 ? "" : trimmed.toStdString();
    const Problem problem = document_.setSymmetry(wanted);
    showProblem(problem);
    // Called after a refusal too: the chooser then goes back from the rejected text to the
    // symmetry still in force.
    documentChanged();
    return problem.ok();
}

bool FormsPanel::addForm(const QString& indices)
{
    // A new form starts at the distances' mean, in the next colour.
    double sum = 0;
    // The new colour is one above the highest in use, wrapped at 16: colours 0 and 4 lead to 5,
    // and 15 leads back to 0. Distances 1, 2 and 6 give a start of 3; without rows it is 1.
    int colour = 0;
    for (const FormRow& row : document_.rows()) {
        sum += row.distance;
        colour = std::max(colour, row.colour + 1);
    }
    const double mean = document_.rows().empty() ? 1.0 : sum / static_cast<double>(document_.rows().size());
    const Problem problem = document_.addForm(indices.toStdString(), static_cast<float>(mean), colour % 16);
    showProblem(problem);
    // A refused text stays in the field so that it can be corrected.
    if (problem.ok())
        newForm_->clear();
    return problem.ok();
}

void FormsPanel::removeSelected()
{
    const QModelIndex current = table_->currentIndex();
    if (current.isValid())
        document_.removeRow(current.row());
}

// isHidden() reports the label's own state, so the text is also found while the panel itself is
// not on the screen.
QString FormsPanel::problemText() const { return problem_->isHidden() ? QString() : problem_->text(); }

} // namespace quanvex
