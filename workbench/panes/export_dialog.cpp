/*
 * Builds a form with the fields one export kind uses, filled from a starting request, and reads
 * them back into a new request. The constructor decides by kind and twin which widgets exist; the
 * others stay nullptr, and request() leaves the defaults for them. Name choices are kept by
 * position, so both ends must use the same name tables. The OK button leads to accept(), which
 * holds the dialog open when a model's name gives no output kind.
 */
#include "workbench/panes/export_dialog.h"

#include <span>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quanvex {
namespace {

// The picture sizes `build --size` takes.
constexpr int SmallestPictureSize = 16;
constexpr int LargestPictureSize = 16384;
constexpr double LargestModelSize = 1e6;
constexpr const char* Papers[] = {"a4", "letter", "a3"};

// A choice of the names of a table, starting at the value's.
template <typename Value>
QComboBox* NamesChoice(std::span<const ValueName<Value>> names, Value start)
{
    // Items go in table order, so a row of the box is also the row of the table, as ChosenValue
    // needs. A start value the table lacks leaves the first row chosen.
    auto* choice = new QComboBox;
    for (const ValueName<Value>& each : names) {
        choice->addItem(each.name);
        if (each.value == start)
            choice->setCurrentIndex(choice->count() - 1);
    }
    return choice;
}

template <typename Value>
Value ChosenValue(std::span<const ValueName<Value>> names, const QComboBox* choice)
{
    // Needs the table the box was filled from, with at least one row: an empty box has index -1,
    // which is no subscript.
    return names[static_cast<std::size_t>(choice->currentIndex())].value;
}

// A spin box whose least value, shown as the word, stands for "not given".
template <typename Box, typename Number>
Box* SpinBox(Number least, Number most, const QString& word, Number start)
{
    auto* box = new Box;
    // The range comes before the value because setValue clamps to the current range: a new
    // QSpinBox ends at 99, so a start of 1024 would be cut to 99.
    box->setRange(least, most);
    box->setSpecialValueText(word);
    box->setValue(start);
    return box;
}

QString NameFilter(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Picture:
    case ExportKind::Stereogram: return QObject::tr("Pictures (*.svg *.pdf *.png)");
    case ExportKind::Model: return QObject::tr("3D models (*.stl *.obj *.glb)");
    case ExportKind::Net: return QObject::tr("Paper nets (*.pdf *.svg)");
    case ExportKind::Shape: return QObject::tr("Shape files (*.shp)");
    }
    // Reached only by a value outside the enum; without a default label a compiler can warn about
    // a kind that has no filter.
    return {};
}

} // namespace

ExportDialog::ExportDialog(ExportKind kind, bool twin, const OutputRequest& start, QWidget* parent)
    : QDialog(parent), kind_(kind)
{
    auto* fields = new QFormLayout;
    path_ = new QLineEdit(QString::fromStdString(start.path));
    auto* browse = new QPushButton(tr("Browse…"));
    auto* name = new QHBoxLayout;
    name->addWidget(path_, 1);
    name->addWidget(browse);
    fields->addRow(tr("File"), name);

    const bool picture = kind == ExportKind::Picture || kind == ExportKind::Stereogram;
    if (picture) {
        // The range starts one below the smallest real size: 15 shows as "default" and 16 to 16384
        // are sizes. A start without a size becomes 15 here, and request() leaves the size unset
        // again for it.
        size_ = SpinBox<QSpinBox>(SmallestPictureSize - 1, LargestPictureSize, tr("default"),
                                  static_cast<int>(start.picture.size.value_or(SmallestPictureSize - 1)));
        size_->setToolTip(tr("The longest side: pixels of a PNG, points of SVG and PDF"));
        fields->addRow(tr("Size"), size_);
        background_ = NamesChoice(BackgroundNames(), start.picture.background);
        fields->addRow(tr("Background"), background_);
    }
    if (kind == ExportKind::Picture && !twin) {
        scaleBar_ = new QCheckBox(tr("Scale bar in the description's length unit"));
        scaleBar_->setChecked(start.picture.scaleBar);
        fields->addRow(QString(), scaleBar_);
    }
    if (kind == ExportKind::Stereogram) {
        forms_ = new QCheckBox(tr("Label each form once, {hkl}"));
        forms_->setChecked(start.stereogram.forms);
        zones_ = new QCheckBox(tr("Zones of the edges"));
        zones_->setChecked(start.stereogram.zones);
        // 0 is both the least value and the one shown as "none", so request() passes it on
        // unchanged, unlike the size, which has to be tested.
        netStep_ = SpinBox<QSpinBox>(0, 90, tr("none"), static_cast<int>(start.stereogram.netStep));
        netStep_->setSuffix(tr("°"));
        projection_ = NamesChoice(ProjectionNames(), start.stereogram.projection);
        fields->addRow(QString(), forms_);
        fields->addRow(QString(), zones_);
        fields->addRow(tr("Net every"), netStep_);
        fields->addRow(tr("Projection"), projection_);
    }
    if (kind == ExportKind::Model || kind == ExportKind::Net) {
        const bool net = kind == ExportKind::Net;
        modelSize_ = SpinBox<QDoubleSpinBox>(0.0, LargestModelSize, net ? tr("largest that fits") : tr("natural"),
                                             start.modelSize);
        modelSize_->setDecimals(3);
        fields->addRow(net ? tr("Folded width (mm)") : tr("Largest width"), modelSize_);
    }
    if (kind == ExportKind::Net) {
        paper_ = new QComboBox;
        for (const char* paper : Papers) {
            paper_->addItem(paper);
            // A paper that is not in the table matches nothing and leaves the first one, a4,
            // chosen.
            if (start.net.paper == paper)
                paper_->setCurrentIndex(paper_->count() - 1);
        }
        plain_ = new QCheckBox(tr("White faces instead of the forms' colours"));
        plain_->setChecked(start.net.plain);
        fields->addRow(tr("Paper"), paper_);
        fields->addRow(QString(), plain_);
    }

    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000");
    problem_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Installing the layout on the dialog makes the widgets created above without a parent its
    // children, so they are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Run once by hand because the starting path was set before the signal was connected. The name
    // is trimmed as in request(), so spaces alone keep OK disabled.
    const auto named = [this] { ok_->setEnabled(!path_->text().trimmed().isEmpty()); };
    named();
    connect(path_, &QLineEdit::textChanged, this, named);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
}

void ExportDialog::Browse()
{
    // A cancelled save dialog returns an empty string, and the name already typed then stays.
    // Setting a chosen name fires textChanged, which updates OK.
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), path_->text(), NameFilter(kind_));
    if (!chosen.isEmpty())
        path_->setText(chosen);
}

void ExportDialog::accept()
{
    // Tests the same trimmed name that request() reads, so a model name that passes here gets its
    // own kind there. Returning before QDialog::accept() keeps the dialog open with the entries
    // intact.
    if (kind_ == ExportKind::Model && !OutputKindFor(kind_, path_->text().trimmed().toStdString())) {
        problem_->setText(tr("A 3D model's name ends in .stl, .obj or .glb."));
        problem_->show();
        return;
    }
    QDialog::accept();
}

OutputRequest ExportDialog::request() const
{
    OutputRequest request;
    request.path = path_->text().trimmed().toStdString();
    // Stl is only the fallback for a name that gives no kind, so request() can also be called
    // while the name is unfinished.
    request.kind = OutputKindFor(kind_, request.path).value_or(OutputKind::Stl);
    if (size_ != nullptr && size_->value() >= SmallestPictureSize)
        request.picture.size = size_->value();
    if (background_ != nullptr)
        request.picture.background = ChosenValue(BackgroundNames(), background_);
    if (scaleBar_ != nullptr)
        request.picture.scaleBar = scaleBar_->isChecked();
    // The four stereogram fields are created together for this kind alone, so the kind is test
    // enough before they are used.
    if (kind_ == ExportKind::Stereogram) {
        request.stereogram.forms = forms_->isChecked();
        request.stereogram.zones = zones_->isChecked();
        request.stereogram.netStep = netStep_->value();
        request.stereogram.projection = ChosenValue(ProjectionNames(), projection_);
    }
    if (modelSize_ != nullptr)
        request.modelSize = modelSize_->value();
    // paper_ and plain_ are created together, so one test covers both.
    if (paper_ != nullptr) {
        request.net.paper = paper_->currentText().toStdString();
        request.net.plain = plain_->isChecked();
    }
    return request;
}

} // namespace quanvex
