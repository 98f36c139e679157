// The numbers of the document's crystal, kept up to date as it changes:
// volume, surface area, sphericity, widths along a, b and c, each form's
// area and share; for the selected face its area, pole (phi, rho) and
// corners, and each of its edges with its length and interfacial angle.
// Copies as the text of `quanvex measure` or its JSON line (`measure --json`).
// While a twin of the crystal is set, the panel shows the twin's numbers
// instead (volume, surface area, individuals, each individual's volume and
// each face's area) and copies them as `quanvex measure --twin-...` prints
// them; setting none returns to the crystal's.
//
//   NumbersPanel numbers(document);
//   QString volume = numbers.figure("volume");   // as shown: "12.3456"
//   numbers.selectEdge(2);                        // the selected face's third edge
//   QString json = numbers.jsonText();            // what Copy as JSON copies
//   numbers.setTwin(panel.twin());                // the twin's numbers; std::nullopt: the crystal's
//
// Figures are shown with 6 significant digits; the copies carry every digit.
#pragma once

#include <map>
#include <optional>

#include <QWidget>

#include "api/twin.h"
#include "solid/twin_measures.h"
#include "workbench/workbench_document.h"

class QLabel;
class QListWidget;
class QTextBrowser;

namespace quanvex {

class NumbersPanel : public QWidget {
    Q_OBJECT
public:
    explicit NumbersPanel(WorkbenchDocument& document, QWidget* parent = nullptr);

    // A figure as shown, by its key: volume, surface, sphericity, width_a,
    // width_b, width_c, face_area, face_phi, face_rho, edge_length, edge_angle;
    // of a twin: volume, surface, individuals; "" when not shown.
    QString figure(const QString& key) const;
    // The edges of the selected face, in the order listed; selects one.
    void selectEdge(int index);
    QString reportText() const;   // as `quanvex measure` prints it
    QString jsonText() const;     // as `quanvex measure --json` prints it, without the line end
    void copyText() const;
    void copyJson() const;

    // A twin of the document's crystal to show instead of it, measured once here.
    void setTwin(const std::optional<HeldTwin>& twin);
    bool showsTwin() const { return twin_.has_value(); }

private:
    void showTwin();
    void refresh();
    void showEdge();

    WorkbenchDocument& document_;
    QTextBrowser* crystal_;
    QTextBrowser* face_;
    QListWidget* edges_;
    QLabel* edge_;
    std::map<QString, QString> figures_;
    std::vector<EdgeMeasures> faceEdges_;
    std::optional<HeldTwin> twin_;
    TwinMeasures twinMeasures_;
};

} // namespace quanvex
