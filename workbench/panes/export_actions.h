// Writing the workbench's crystal or twin, seen as the view turns it, as the
// files `quanvex build` writes: the shape file (the description with its
// corners), the picture (SVG, PDF, PNG), the 3D models (STL, OBJ, GLB), the
// paper net (PDF, SVG) and the stereogram (SVG, PDF, PNG).
//
//   ExportSubject shown{.crystal = &held, .twin = twinOrNull, .view = choice};
//   OutputRequest picture{.kind = OutputKind::Image, .path = "quartz.svg"};
//   Problem failed = WriteExport(shown, picture, startUp);   // picture.view is replaced by shown.view
//   if (!failed.ok()) tell(failed.message);                  // the api's one line, naming the file
//
//   ExportActions actions(window);                           // the Export menu's actions
//   actions.setCrystal(held); actions.setTwin(twin); actions.setView(choice);
//   for (QAction* action : actions.actions()) exportMenu->addAction(action);
//   connect(&actions, &ExportActions::failed, [&](const QString& message) { status(message); });
//
// Contract. Every file goes through the api's writers (WriteHeld, or
// WriteHeldTwin when a twin is given) with the view of the subject, so it
// equals what `build FILE --along/--front/--turn/--clinographic ... --KIND`
// writes with the same options. Nothing is written over the crystal's own
// file, the settings file or a file of subject.keep (the document's file when
// the crystal was made in memory): api SameFileProblem refuses it. A twin is
// written as a picture, a model or a stereogram; the other kinds come back as
// the api's Usage problem. Only the first failure is given.
//
// ExportActions shows, for each action, the options dialog (export_dialog.h)
// with the options last used for that kind, then writes; `exported` names
// the file written, `failed` gives the one line of a problem. An action is
// disabled while there is no crystal, and the kinds of one crystal while a
// twin is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QObject>

#include "api/crystal.h"
#include "api/outputs.h"
#include "api/problem.h"
#include "api/twin.h"
#include "view/view_choice.h"

class QAction;
class QWidget;

namespace quanvex {

struct ExportSubject {
    const HeldCrystal* crystal = nullptr;
    const HeldTwin* twin = nullptr;     // written instead of the crystal when given
    ViewChoice view;
    std::vector<std::string> keep;      // more files never to write over
};

// The kinds the export actions write, in the menu's order: picture,
// stereogram, 3D model (by the name's ending), paper net, shape file.
enum class ExportKind { Picture, Stereogram, Model, Net, Shape };

// The output kind a file of the export kind is written as: by the ending of
// the name for a 3D model (.stl, .obj, .glb in any case). None when the name
// ends otherwise.
std::optional<OutputKind> OutputKindFor(ExportKind kind, const std::string& path);
// Whether a twin can be written as the kind.
bool TwinWritesAs(ExportKind kind);

Problem WriteExport(const ExportSubject& subject, OutputRequest request, const ViewerStartUp& startUp);

class ExportActions : public QObject {
    Q_OBJECT

public:
    // parent: the window the dialogs belong to.
    explicit ExportActions(QWidget* parent);

    void setCrystal(const HeldCrystal& crystal);   // forgets the twin
    void setTwin(const std::optional<HeldTwin>& twin);
    void setView(const ViewChoice& view);
    void setStartUp(const ViewerStartUp& startUp);
    void setKeep(const std::vector<std::string>& keep);
    // The stereogram pane's options, the stereogram dialog's start.
    void setStereogramOptions(const StereogramOptions& options);

    QList<QAction*> actions() const { return actions_; }
    QAction* action(ExportKind kind) const;

    // Writes the request of the kind (the dialog's answer) as the actions do.
    Problem Export(const OutputRequest& request);

signals:
    void exported(const QString& path);
    void failed(const QString& message);

private:
    void Run(ExportKind kind);
    void UpdateEnabled();

    QWidget* window_;
    std::optional<HeldCrystal> crystal_;
    std::optional<HeldTwin> twin_;
    ViewChoice view_;
    ViewerStartUp startUp_;
    std::vector<std::string> keep_;
    std::vector<OutputRequest> last_;   // by ExportKind
    QList<QAction*> actions_;
};

} // namespace quanvex
