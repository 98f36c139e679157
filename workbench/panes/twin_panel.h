// The workbench's twin panel: a twin law entered as `quanvex build` takes it
// — mirror planes (h,k,l or h,k,i,l), axes [u,v,w] with their angle, and a
// composition plane for a contact twin — checked as the command line checks
// it, made on the crystal, and the faces of each individual listed with
// their labels, primed as the twin's pictures prime them.
//
//   TwinPanel panel;
//   panel.setCrystal(held);                      // the law, if any, is made again on it
//   connect(&panel, &TwinPanel::twinChanged, [&](std::optional<TwinRequest> law) {
//       stereogram.setTwin(panel.twin());        // made on the crystal; none: the crystal alone
//   });
//
// Contract. An operation is typed as its indices ("1,1,1"; an axis may end
// in ":DEG") with, for an axis, an angle in a field of its own (180 when
// empty); Add puts it after the ones before, which act in the order listed
// (an axis of 120 degrees twice makes a trilling). Twin reads the listed
// operations, and the one still in the fields if any, with the composition
// plane ("h,k,l[:d]"; empty for a penetration twin) through ReadTwinTexts
// (api/twin_request.h) and makes the twin with TwinForPanel. A bad entry or a
// twin that cannot be made shows its one-line message under the fields and
// changes nothing; otherwise twinChanged gives the law. Remove twin gives
// none. Warnings (a law the lattice does not allow) show without stopping
// the twin. setCrystal makes the law again on the new crystal without a
// signal: twin() is then that twin, or none with the message shown.
#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "api/crystal.h"
#include "api/twin.h"
#include "api/twin_request.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace quanvex {

// How the panel's messages name what is typed in it.
TwinWords PanelTwinWords();

// The twin of the crystal by a law the panel read: the law checked again in
// the panel's words (CheckTwinRequest), then made (api TwinOfHeld).
HeldTwinResult TwinForPanel(const HeldCrystal& crystal, const TwinRequest& request);

class TwinPanel : public QWidget {
    Q_OBJECT

public:
    explicit TwinPanel(QWidget* parent = nullptr);

    void setCrystal(const HeldCrystal& crystal);

    // The law last given by twinChanged; none when no twin.
    const std::optional<TwinRequest>& request() const { return request_; }
    // The twin of the law on the current crystal; none when there is no law or it cannot be made.
    const std::optional<HeldTwin>& twin() const { return twin_; }
    // The message under the fields, or "".
    QString problem() const;

    // The fields and buttons, by what they do (for the tests and the window's shortcuts).
    QComboBox* elementChoice() const { return element_; }   // 0 mirror plane, 1 axis
    QLineEdit* indicesField() const { return indices_; }
    QLineEdit* angleField() const { return angle_; }
    QLineEdit* compositionField() const { return composition_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* twinButton() const { return apply_; }
    QPushButton* removeButton() const { return remove_; }
    QTreeWidget* facesList() const { return faces_; }

signals:
    void twinChanged(std::optional<quanvex::TwinRequest> request);

private:
    // The operation in the fields, or none when its indices are empty.
    std::optional<TwinOperationText> Typed() const;
    void AddTyped();
    void Apply();
    void RemoveTwin();
    void Show(const Problem& problem);
    void MakeTwin();
    void ListFaces();

    std::optional<HeldCrystal> crystal_;
    std::vector<TwinOperationText> operations_;
    std::optional<TwinRequest> request_;
    std::optional<HeldTwin> twin_;

    QComboBox* element_ = nullptr;
    QLineEdit* indices_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QPushButton* add_ = nullptr;
    QListWidget* listed_ = nullptr;
    QPushButton* drop_ = nullptr;
    QLineEdit* composition_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* warnings_ = nullptr;
    QTreeWidget* faces_ = nullptr;
};

} // namespace quanvex
