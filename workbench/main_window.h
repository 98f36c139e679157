// The workbench window: the 3D view in the middle, the forms table on the
// left, the numbers on the right; File, Edit, View, Export and Help menus.
//
//   WorkbenchWindow window({.settingsPath = RecentFiles::DefaultPath()});
//   window.show();
//   window.openPath("quartz.ind");     // a problem is told in a message; nothing open is lost
//
// Files open from the File menu's dialog, by dropping them on the window,
// from the command line and from Open Recent. A structure file (CIF, mmCIF)
// asks for its Donnay-Harker forms and block first. Closing with unsaved
// changes asks whether to save them.
//
// Panes: the stereogram of the face poles in a dock on the right, the twin
// panel in one at the bottom, and the export actions in the Export menu, all
// following the document: its crystal, its view and its selected face (a
// pole clicked selects its face as a click in the 3D view does). While a
// twin is made in the twin panel, the stereogram, the exports and the
// numbers are the twin's and the 3D view notes it; removing the twin returns
// them to the crystal. addPaneDock puts more panes in docks.
//
// The questions the window asks (structure options, a file name to save
// under, whether to save before leaving) and the messages it tells go
// through the Prompts, which a test replaces so that nothing waits for a user.
#pragma once

#include <functional>
#include <optional>

#include <QMainWindow>
#include <QMessageBox>

#include "workbench/crystal_view.h"
#include "workbench/forms_table.h"
#include "workbench/numbers_panel.h"
#include "workbench/panes/export_actions.h"
#include "workbench/panes/stereogram_pane.h"
#include "workbench/panes/twin_panel.h"
#include "workbench/recent_files.h"
#include "workbench/workbench_document.h"

class QDockWidget;
class QMenu;
class QLabel;

namespace quanvex {

struct WindowOptions {
    QString settingsPath;   // the recent files' settings file
};

struct Prompts {
    // The forms and block for a structure file; nothing to not open it.
    std::function<std::optional<OpenRequest>(const QString& path)> structureOptions;
    // A path to save the description under; "" to not save.
    std::function<QString(const QString& suggested)> savePath;
    // Whether to save the changes before leaving: Save, Discard or Cancel.
    std::function<QMessageBox::StandardButton()> saveBeforeLeaving;
    // A problem or note, one line.
    std::function<void(const QString& message)> tell;
};

// The small dialog of a structure file's forms (1 to 100, 6 at first) and block.
std::optional<OpenRequest> AskStructureOptions(QWidget* parent, const QString& path);

class WorkbenchWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit WorkbenchWindow(const WindowOptions& options, QWidget* parent = nullptr);
    ~WorkbenchWindow() override;

    WorkbenchDocument& document() { return document_; }
    CrystalView& crystalView() { return *view_; }
    FormsPanel& formsPanel() { return *forms_; }
    NumbersPanel& numbersPanel() { return *numbers_; }
    StereogramPane& stereogramPane() { return *stereogram_; }
    TwinPanel& twinPanel() { return *twins_; }
    ExportActions& exportActions() { return *exports_; }
    RecentFiles& recentFiles() { return recent_; }
    Prompts& prompts() { return prompts_; }
    QMenu* exportMenu() { return exportMenu_; }
    QMenu* recentMenu() { return recentMenu_; }

    // The dock it made, the window's child.
    QDockWidget* addPaneDock(const QString& title, QWidget* pane, Qt::DockWidgetArea area);

    bool openPath(const QString& path);
    bool save();
    bool saveAs();

signals:
    // Told to the user: a problem or a note, one line.
    void told(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void connectPanes();
    void crystalToPanes();
    void twinToPanes();
    void keepOwnFiles();
    void fillRecentMenu();
    void updateTitle();
    void tell(const QString& message);
    bool saveTo(const QString& path);

    WorkbenchDocument document_;
    RecentFiles recent_;
    Prompts prompts_;
    CrystalView* view_;
    FormsPanel* forms_;
    NumbersPanel* numbers_;
    StereogramPane* stereogram_;
    TwinPanel* twins_;
    ExportActions* exports_;
    QMenu* recentMenu_ = nullptr;
    QMenu* exportMenu_ = nullptr;
};

} // namespace quanvex
