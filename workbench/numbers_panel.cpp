/*
 * Rebuilds the panel's HTML tables and edge list from the document's measures, or from a twin's
 * while one is set. A change of crystal or selection leads to refresh, which empties the keyed
 * figures and fills them again along with the widgets, so figure() answers with the text on
 * screen. Picking a row in the edge list leads to showEdge, which adds the two edge figures. The
 * text and JSON copies skip those rounded figures and are made from the measures or from the held
 * twin.
 */
#include "workbench/numbers_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "analysis/measures_report.h"
#include "solid/twin_report.h"
#include "workbench/forms_table.h"

namespace quanvex {
namespace {

// The twin as the document's crystal is named now (a save renames it).
HeldTwin NamedTwin(const HeldTwin& twin, const WorkbenchDocument& document)
{
    // Works on a copy, so the twin held by the panel keeps the file name it was set with.
    HeldTwin named = twin;
    named.crystal.file = document.crystal().file;
    return named;
}

QString Shown(double value) { return QString::fromStdString(Figure(value)); }

// Both cells are escaped here, so callers pass plain text; markup in a value would appear
// literally.
QString Row(const QString& name, const QString& value)
{
    return "<tr><td>" + name.toHtmlEscaped() + "</td><td align=right>" + value.toHtmlEscaped() + "</td></tr>";
}

} // namespace

// The document is kept by reference and must stay alive while the panel is used. The child widgets
// exist before the connections and the closing refresh, which touches all four of them and gives
// the panel its first content.
NumbersPanel::NumbersPanel(WorkbenchDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), crystal_(new QTextBrowser(this)), face_(new QTextBrowser(this)),
      edges_(new QListWidget(this)), edge_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(crystal_, 3);
    layout->addWidget(face_, 2);
    layout->addWidget(new QLabel(tr("Edges of the selected face"), this));
    layout->addWidget(edges_, 1);
    layout->addWidget(edge_);
    connect(&document_, &WorkbenchDocument::crystalChanged, this, &NumbersPanel::refresh);
    connect(&document_, &WorkbenchDocument::selectionChanged, this, &NumbersPanel::refresh);
    connect(edges_, &QListWidget::currentRowChanged, this, &NumbersPanel::showEdge);
    refresh();
}

// Looks up with find because operator[] would insert an empty entry for an unknown key, and cannot
// be used in a const method.
QString NumbersPanel::figure(const QString& key) const
{
    const auto found = figures_.find(key);
    return found != figures_.end() ? found->second : QString();
}

void NumbersPanel::refresh()
{
    // Everything from the last state goes first, so the early returns below leave no stale face or
    // edge figure behind.
    figures_.clear();
    faceEdges_.clear();
    // Clearing the list can change its current row, which would call showEdge in the middle of the
    // rebuild. Signals stay blocked until this method returns, so that covers adding the new rows
    // too.
    const QSignalBlocker quiet(edges_);
    edges_->clear();
    edge_->clear();
    // The twin is tested before the crystal, so document changes keep showing the twin until
    // setTwin is called with nothing.
    if (twin_) {
        showTwin();
        return;
    }
    // With no measured faces there is nothing to tabulate; an open crystal shows its problem
    // instead, and any other case leaves the box blank.
    if (!document_.hasCrystal() || document_.measures().faces.empty()) {
        crystal_->setHtml(document_.isOpen() ? QString::fromStdString(document_.openProblem()).toHtmlEscaped() : QString());
        face_->clear();
        return;
    }
    const CrystalMeasures& measures = document_.measures();
    figures_["volume"] = Shown(measures.volume);
    figures_["surface"] = Shown(measures.surfaceArea);
    figures_["sphericity"] = Shown(measures.sphericity);
    const char* axes[3] = {"a", "b", "c"};
    // Pairs widths[0], widths[1] and widths[2] with the keys width_a, width_b and width_c.
    for (std::size_t i = 0; i < 3; ++i)
        figures_[QString("width_") + axes[i]] = Shown(measures.widths[i]);
    QString html;
    if (document_.isOpen())
        html += "<p style='color:#a01010'><b>" + QString::fromStdString(document_.openProblem()).toHtmlEscaped() +
                "</b><br>" + tr("The figures are those of the last closed crystal.") + "</p>";
    html += "<table width=100%>";
    html += Row(tr("Volume"), figures_["volume"]);
    html += Row(tr("Surface area"), figures_["surface"]);
    html += Row(tr("Sphericity"), figures_["sphericity"]);
    for (std::size_t i = 0; i < 3; ++i)
        html += Row(tr("Width along %1").arg(axes[i]), figures_[QString("width_") + axes[i]]);
    html += Row(tr("Faces present"), QString("%1 of %2").arg(measures.presentCount).arg(measures.faceCount));
    html += "</table><p><b>" + tr("Forms") + "</b></p><table width=100%>";
    html += "<tr><th align=left>" + tr("form") + "</th><th align=right>" + tr("faces") + "</th><th align=right>" +
            tr("area") + "</th><th align=right>" + tr("share") + "</th></tr>";
    for (const FormMeasures& form : measures.forms) {
        // Face numbers start at 1 while the vector starts at 0, so a form with firstFace 7 takes
        // its indices from faces[6].
        const FaceMeasures& first = measures.faces[static_cast<std::size_t>(form.firstFace - 1)];
        // The share is stored as a fraction and shown as a percentage: 0.125 becomes 12.5 before
        // formatting.
        html += "<tr><td>" + QString::fromStdString(Indices(first.hkl)) + "</td><td align=right>" +
                QString("%1/%2").arg(form.present).arg(form.faces) + "</td><td align=right>" + Shown(form.area) +
                "</td><td align=right>" + QString::fromStdString(FixedNumber(100 * form.areaFraction, 2)) +
                " %</td></tr>";
    }
    html += "</table>";
    crystal_->setHtml(html);

    const int face = document_.selectedFace();
    // A number below 1 or past the last face counts as no selection. The face keys then stay
    // absent, so figure() gives "" for them, and the edge list stays empty.
    if (face < 1 || static_cast<std::size_t>(face) > measures.faces.size()) {
        face_->setHtml("<i>" + tr("Click a face to measure it.") + "</i>");
        return;
    }
    const FaceMeasures& seen = measures.faces[static_cast<std::size_t>(face - 1)];
    figures_["face_area"] = Shown(seen.area);
    figures_["face_phi"] = Shown(seen.angles.phi);
    figures_["face_rho"] = Shown(seen.angles.rho);
    QString faceHtml = "<p><b>" + tr("Face %1 %2").arg(face).arg(QString::fromStdString(Indices(seen.hkl))) + "</b></p>";
    faceHtml += "<table width=100%>";
    faceHtml += Row(tr("Area"), figures_["face_area"]);
    faceHtml += Row(tr("Pole phi"), figures_["face_phi"] + QString::fromUtf8("°"));
    faceHtml += Row(tr("Pole rho"), figures_["face_rho"] + QString::fromUtf8("°"));
    // vanishesAt is optional and is read only when it holds a value.
    faceHtml += Row(tr("Vanishes at"), seen.vanishesAt ? Shown(*seen.vanishesAt) : tr("never"));
    faceHtml += "</table><p>" + tr("Corners") + "</p><table width=100%>";
    const CrystalModel& model = *document_.crystal().model;
    // Unlike measures.faces, cornerLists is indexed by the face number itself, and the corners
    // within a list run from 1 to count. Subtracting 1 here would show another face's corners.
    const CornerList& corners = model.cornerLists[static_cast<std::size_t>(face)];
    for (int k = 1; k <= corners.count; ++k) {
        const Vertex& v = model.vertexTable[corners.corner[static_cast<std::size_t>(k)]];
        faceHtml += "<tr><td align=right>" + Shown(v.x) + "</td><td align=right>" + Shown(v.y) +
                    "</td><td align=right>" + Shown(v.z) + "</td></tr>";
    }
    faceHtml += "</table>";
    face_->setHtml(faceHtml);
    // An edge belongs to the selected face when either side names it. With face 5 selected, an
    // edge between 2 and 5 is listed as "with face 2", using the indices in faces[1]. faceEdges_
    // and the list grow together, so a row number is also an index into faceEdges_.
    for (const EdgeMeasures& edge : measures.edges)
        if (edge.faceA == face || edge.faceB == face) {
            faceEdges_.push_back(edge);
            const int other = edge.faceA == face ? edge.faceB : edge.faceA;
            edges_->addItem(tr("with face %1 %2").arg(other).arg(
                QString::fromStdString(Indices(measures.faces[static_cast<std::size_t>(other - 1)].hkl))));
        }
}

// Measures here rather than in refresh, so document signals redraw the twin without measuring it
// again. A twin passed in must have its solid, which is dereferenced. Both members are set before
// refresh reads them.
void NumbersPanel::setTwin(const std::optional<HeldTwin>& twin)
{
    twin_ = twin;
    twinMeasures_ = twin ? MeasureTwin(*twin->solid) : TwinMeasures{};
    refresh();
}

// Relies on refresh having cleared the figures and edges, so the crystal's other keys, such as
// sphericity, read as "" while a twin is shown.
void NumbersPanel::showTwin()
{
    figures_["volume"] = Shown(twinMeasures_.volume);
    figures_["surface"] = Shown(twinMeasures_.surfaceArea);
    figures_["individuals"] = QString::number(twinMeasures_.individuals);
    QString html = "<p><b>" + tr("A twin of %1 individuals").arg(twinMeasures_.individuals) + "</b><br>" +
                   tr("Remove the twin for the crystal's numbers.") + "</p><table width=100%>";
    html += Row(tr("Volume"), figures_["volume"]);
    html += Row(tr("Surface area"), figures_["surface"]);
    for (std::size_t i = 0; i < twinMeasures_.individualVolumes.size(); ++i)
        html += Row(tr("Volume of individual %1 alone").arg(i + 1), Shown(twinMeasures_.individualVolumes[i]));
    html += "</table>";
    crystal_->setHtml(html);
    face_->setHtml("<i>" + tr("The twin's faces are listed in the twin panel.") + "</i>");
}

// Takes a row counted from 0. The edge figures are filled through the list's currentRowChanged
// signal, not by a direct call.
void NumbersPanel::selectEdge(int index) { edges_->setCurrentRow(index); }

void NumbersPanel::showEdge()
{
    const int index = edges_->currentRow();
    // Erased first, so that a row of -1, meaning no current row, leaves no figures of an earlier
    // edge.
    figures_.erase("edge_length");
    figures_.erase("edge_angle");
    if (index < 0 || static_cast<std::size_t>(index) >= faceEdges_.size()) {
        edge_->clear();
        return;
    }
    const EdgeMeasures& edge = faceEdges_[static_cast<std::size_t>(index)];
    figures_["edge_length"] = Shown(edge.length);
    figures_["edge_angle"] = Shown(edge.angle);
    edge_->setText(tr("Edge %1–%2: length %3, interfacial angle %4°")
                       .arg(edge.faceA)
                       .arg(edge.faceB)
                       .arg(figures_["edge_length"], figures_["edge_angle"]));
}

// The twin's text reuses the measures cached by setTwin but takes the file name from the document,
// so it follows a rename. Without a twin or measured faces the result is empty.
QString NumbersPanel::reportText() const
{
    if (twin_)
        return QString::fromStdString(
            TwinReport(document_.crystal().file, *twin_->crystal.model, twin_->request, twinMeasures_));
    if (!document_.hasCrystal() || document_.measures().faces.empty())
        return {};
    return QString::fromStdString(
        MeasuresReport(document_.crystal().Label(), document_.measures(), {.faces = true, .edges = true}));
}

// The twin is measured afresh from a renamed copy, unlike in reportText. A measuring problem gives
// an empty string, not the problem's message.
QString NumbersPanel::jsonText() const
{
    if (twin_) {
        const MeasureLine line = MeasureHeldTwin(NamedTwin(*twin_, document_));
        return line.problem.ok() ? QString::fromStdString(line.json) : QString();
    }
    const MeasureLine line = document_.measureJson();
    return line.problem.ok() ? QString::fromStdString(line.json) : QString();
}

void NumbersPanel::copyText() const { QGuiApplication::clipboard()->setText(reportText()); }

void NumbersPanel::copyJson() const { QGuiApplication::clipboard()->setText(jsonText()); }

} // namespace quanvex
