/*
 * Turns typed twin operations and a composition plane into a request, and makes the twin of the
 * held crystal from it. operations_ and listed_ hold the same operations in the same order;
 * request_ is the last one applied, and twin_ is what it gave on the present crystal. Apply
 * replaces both only after reading and making have succeeded, while setCrystal tries the kept
 * request on the new crystal. Either way ListFaces then refills the tree and the warnings. Apply
 * and RemoveTwin emit twinChanged; setCrystal does not.
 */
#include "workbench/panes/twin_panel.h"

#include <map>
#include <set>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "workbench/panes/face_label.h"

namespace quanvex {
namespace {

// The list's words for an operation: "twin plane 1,1,1", "twin axis 0,0,1:120".
QString OperationText(const TwinOperationText& operation)
{
    const TwinWords words = PanelTwinWords();
    const std::string& name = operation.element == TwinElement::Mirror ? words.plane : words.axis;
    return QString::fromStdString(name + " " + operation.text);
}

} // namespace

TwinWords PanelTwinWords()
{
    // The texts are given by position, so their order must follow the members of TwinWords.
    return {"twin plane", "twin axis", "composition plane", "a twin plane or axis", "twin plane or axis"};
}

HeldTwinResult TwinForPanel(const HeldCrystal& crystal, const TwinRequest& request)
{
    // Checked here first because TwinOfHeld takes no wording: a request refused by this check is
    // described in the panel's own words.
    if (TwinRequestResult checked = CheckTwinRequest(request, PanelTwinWords()); !checked.ok()) {
        HeldTwinResult refused;
        refused.problem = std::move(checked.problem);
        return refused;
    }
    return TwinOfHeld(crystal, request);
}

TwinPanel::TwinPanel(QWidget* parent) : QWidget(parent)
{
    element_ = new QComboBox;
    // The order of the two items matters: index 1 is read as the axis, both by the handler that
    // enables the angle and by Typed().
    element_->addItem(tr("Mirror plane (hkl)"));
    element_->addItem(tr("Axis [uvw]"));
    indices_ = new QLineEdit;
    indices_->setPlaceholderText(tr("1,1,1 or h,k,i,l"));
    angle_ = new QLineEdit;
    angle_->setPlaceholderText(tr("180"));
    angle_->setEnabled(false);
    add_ = new QPushButton(tr("Add"));
    listed_ = new QListWidget;
    listed_->setMaximumHeight(90);
    drop_ = new QPushButton(tr("Drop"));
    composition_ = new QLineEdit;
    composition_->setPlaceholderText(tr("h,k,l[:d] for a contact twin; empty: penetration"));
    apply_ = new QPushButton(tr("Twin"));
    remove_ = new QPushButton(tr("Remove twin"));
    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000");
    problem_->hide();
    warnings_ = new QLabel;
    warnings_->setWordWrap(true);
    warnings_->hide();
    faces_ = new QTreeWidget;
    faces_->setHeaderLabel(tr("Faces of each individual"));

    auto* fields = new QFormLayout;
    fields->addRow(tr("Operation"), element_);
    auto* typed = new QHBoxLayout;
    typed->addWidget(indices_, 2);
    typed->addWidget(angle_, 1);
    typed->addWidget(add_);
    fields->addRow(tr("Indices, angle"), typed);
    auto* list = new QHBoxLayout;
    list->addWidget(listed_, 1);
    list->addWidget(drop_, 0, Qt::AlignTop);
    fields->addRow(tr("Operations"), list);
    fields->addRow(tr("Composition"), composition_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(problem_);
    layout->addWidget(warnings_);
    layout->addWidget(faces_, 1);

    connect(element_, &QComboBox::currentIndexChanged, this, [this](int index) { angle_->setEnabled(index == 1); });
    connect(add_, &QPushButton::clicked, this, &TwinPanel::AddTyped);
    // Return applies at once instead of adding to the list; Apply includes the typed operation, so
    // a twin of one operation never needs Add.
    connect(indices_, &QLineEdit::returnPressed, this, &TwinPanel::Apply);
    connect(composition_, &QLineEdit::returnPressed, this, &TwinPanel::Apply);
    connect(drop_, &QPushButton::clicked, this, [this] {
        // The row is -1 when nothing is selected. The same row is removed from both lists to keep
        // them in step; the twin on show stays until the next Apply.
        const int row = listed_->currentRow();
        if (row < 0 || row >= static_cast<int>(operations_.size()))
            return;
        operations_.erase(operations_.begin() + row);
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete listed_->takeItem(row);
    });
    connect(apply_, &QPushButton::clicked, this, &TwinPanel::Apply);
    connect(remove_, &QPushButton::clicked, this, &TwinPanel::RemoveTwin);
}

// isHidden() tells whether the label itself was hidden; isVisible() would also be false while the
// panel is not on screen.
QString TwinPanel::problem() const { return problem_->isHidden() ? QString() : problem_->text(); }

void TwinPanel::Show(const Problem& problem)
{
    // An ok problem hides the label, so Show({}) clears an earlier message.
    problem_->setText(QString::fromStdString(problem.message));
    problem_->setVisible(!problem.ok());
}

std::optional<TwinOperationText> TwinPanel::Typed() const
{
    const std::string indices = indices_->text().trimmed().toStdString();
    if (indices.empty())
        return std::nullopt;
    TwinOperationText typed;
    typed.element = element_->currentIndex() == 1 ? TwinElement::Axis : TwinElement::Mirror;
    typed.text = indices;
    const std::string angle = angle_->text().trimmed().toStdString();
    // An axis "0,0,1" with angle "120" becomes "0,0,1:120"; without an angle nothing is appended.
    // Text left in the disabled angle field is ignored for a mirror plane.
    if (typed.element == TwinElement::Axis && !angle.empty())
        typed.text += ":" + angle;
    return typed;
}

void TwinPanel::AddTyped()
{
    const std::optional<TwinOperationText> typed = Typed();
    if (!typed)
        return;
    // Only operations that can be read enter the list; a refused one stays in the fields to be
    // corrected.
    if (TwinOperationRead read = ReadTwinOperation(*typed, PanelTwinWords()); !read.problem.ok()) {
        Show(read.problem);
        return;
    }
    Show({});
    operations_.push_back(*typed);
    listed_->addItem(OperationText(*typed));
    // Without clearing, Apply would count the operation twice, once from the list and once from
    // the fields.
    indices_->clear();
    angle_->clear();
}

void TwinPanel::Apply()
{
    // Works on a copy, so an operation that is typed but not added joins this request without
    // entering the list.
    std::vector<TwinOperationText> operations = operations_;
    if (const std::optional<TwinOperationText> typed = Typed())
        operations.push_back(*typed);
    const TwinRequestResult read =
        ReadTwinTexts(operations, composition_->text().trimmed().toStdString(), PanelTwinWords());
    if (!read.ok()) {
        Show(read.problem);
        return;
    }
    // Reading can succeed and still give no request; the panel then asks for an operation and
    // keeps the current twin.
    if (!read.request) {
        Show(UsageProblem("add " + PanelTwinWords().either + " to make a twin"));
        return;
    }
    // Without a crystal the request is still kept, with no twin, and MakeTwin uses it once a
    // crystal is set.
    std::optional<HeldTwin> made;
    if (crystal_) {
        HeldTwinResult result = TwinForPanel(*crystal_, *read.request);
        if (!result.ok()) {
            Show(result.problem);
            return;
        }
        made = std::move(result.twin);
    }
    Show({});
    request_ = read.request;
    twin_ = std::move(made);
    ListFaces();
    // Emitted last, so a receiver that asks the panel finds the new request, twin and list in
    // place.
    emit twinChanged(request_);
}

void TwinPanel::RemoveTwin()
{
    Show({});
    // The test is on the request, not the twin, since a request may stand without a twin. The
    // listed operations remain, so Apply can make the twin again.
    const bool had = request_.has_value();
    request_.reset();
    twin_.reset();
    ListFaces();
    if (had)
        emit twinChanged(std::nullopt);
}

void TwinPanel::setCrystal(const HeldCrystal& crystal)
{
    crystal_ = crystal;
    MakeTwin();
}

void TwinPanel::MakeTwin()
{
    // Dropped first, so a request that fails on the new crystal leaves no twin of the old one. The
    // request itself stays and is tried again on the next crystal.
    twin_.reset();
    Show({});
    if (request_ && crystal_) {
        HeldTwinResult made = TwinForPanel(*crystal_, *request_);
        if (made.ok())
            twin_ = std::move(made.twin);
        else
            Show(made.problem);
    }
    ListFaces();
}

void TwinPanel::ListFaces()
{
    faces_->clear();
    QStringList warnings;
    if (twin_)
        for (const std::string& warning : twin_->warnings)
            warnings << QString::fromStdString(warning);
    warnings_->setText(warnings.join("\n"));
    warnings_->setVisible(!warnings.isEmpty());
    if (!twin_)
        return;
    // The faces each individual shows on the twin's surface, in the description's order.
    std::map<int, std::set<int>> shown;
    // Each individual gets an entry beforehand, so one with no face on the surface still has its
    // row in the tree.
    for (std::size_t n = 0; n < twin_->solid->turns.size(); ++n)
        shown[static_cast<int>(n)];
    // Facets without a positive face number are skipped, and the set lists a face once however
    // many facets it has.
    for (const SolidFace& facet : twin_->solid->surface.faces)
        if (facet.face > 0)
            shown[facet.individual].insert(facet.face);
    const CrystalModel& model = *twin_->crystal.model;
    for (const auto& [individual, faces] : shown) {
        // Individuals count from 0 but are shown from 1; FaceLabel gets the number from 0, so the
        // first individual has no prime.
        auto* item = new QTreeWidgetItem(faces_, {tr("Individual %1").arg(individual + 1)});
        for (const int face : faces) {
            auto* child = new QTreeWidgetItem(item, {FaceLabel(model, face, individual)});
            // Keeps the face number with the row, since the label shows only indices.
            child->setData(0, Qt::UserRole, face);
        }
        item->setExpanded(true);
    }
}

} // namespace quanvex
