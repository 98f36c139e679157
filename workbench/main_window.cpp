/*
 * Joins the document, the 3D view and the panes into one window, and runs opening, saving and
 * closing. Changes of the document reach the stereogram, twin panel and exports through
 * crystalToPanes, and a twin goes on from the twin panel to the panes that show or write it
 * through twinToPanes. Clicks on a pole travel back as a selection in the document, which tells
 * the panes in turn. Questions and messages of these file operations go through the functions in
 * prompts_, and the list of files that exports must not overwrite has to be renewed whenever the
 * document's file changes.
 */
#include "workbench/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QUrl>

#include "model/shape_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr int MostForms = 100;   // as `quanvex build --bfdh` takes them
// Used for a path opened without questions and as the starting value in the structure dialog.
constexpr int DefaultForms = 6;

const char* const OpenFilter =
    "Crystals (*.ind *.IND *.shp *.SHP *.cif *.CIF *.mmcif *.mmCIF);;Descriptions (*.ind *.IND);;"
    "Shape files (*.shp *.SHP);;Structure files (*.cif *.CIF *.mmcif *.mmCIF);;All files (*)";

// Three indices from a user's text, "1,0,0", "1 0 0" or "[100]"; nothing for anything else.
std::optional<std::array<double, 3>> ThreeIndices(const QString& typed, IndexKind kind)
{
    QString text = typed;
    // Brackets are dropped whatever their shape, so they do not decide between a direction and a
    // plane; the caller's kind does.
    text.remove('[').remove(']').remove('(').remove(')').remove('<').remove('>');
    // Any mix of commas and blanks separates the numbers, and they are joined again with single
    // commas for ParseIndices: "(1, 0 -1  1)" becomes "1,0,-1,1".
    const QStringList parts = text.split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts);
    const ParsedIndices parsed = ParseIndices(parts.join(',').toStdString(), kind);
    if (!parsed.ok())
        return std::nullopt;
    return parsed.values;
}

} // namespace

// Runs a modal dialog and returns when it is closed. Cancelling gives nothing, which openPath
// takes as a wish not to open the file.
std::optional<OpenRequest> AskStructureOptions(QWidget* parent, const QString& path)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Open %1").arg(QFileInfo(path).fileName()));
    auto* forms = new QSpinBox(&dialog);
    forms->setRange(1, MostForms);
    forms->setValue(DefaultForms);
    auto* block = new QLineEdit(&dialog);
    block->setPlaceholderText(QObject::tr("the first with a cell"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("Donnay-Harker forms"), forms);
    layout->addRow(QObject::tr("Data block"), block);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return OpenRequest{path.toStdString(), forms->value(), block->text().trimmed().toStdString()};
}

WorkbenchWindow::WorkbenchWindow(const WindowOptions& options, QWidget* parent)
    : QMainWindow(parent), recent_(options.settingsPath), view_(new CrystalView(document_, this)),
      forms_(new FormsPanel(document_, this)), numbers_(new NumbersPanel(document_, this)),
      stereogram_(new StereogramPane(this)), twins_(new TwinPanel(this)), exports_(new ExportActions(this))
{
    // Opening, saving and closing ask through these functions instead of calling the dialogs
    // directly, so a caller that replaces one changes the question without touching those steps.
    prompts_.structureOptions = [this](const QString& path) { return AskStructureOptions(this, path); };
    prompts_.savePath = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Save the description"), suggested,
                                            tr("Descriptions (*.ind *.IND)"));
    };
    prompts_.saveBeforeLeaving = [this] {
        return QMessageBox::question(this, tr("Unsaved changes"), tr("Save the changes to the crystal before leaving?"),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    };
    prompts_.tell = [this](const QString& message) {
        // Unlike the question above, this box does not wait for an answer: open() returns at once,
        // and the box deletes itself when closed. That is why it is made with new and not on the
        // stack.
        auto* box = new QMessageBox(QMessageBox::Warning, tr("QUANVEX Workbench"), message, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };

    setCentralWidget(view_);
    auto* formsDock = new QDockWidget(tr("Forms"), this);
    formsDock->setObjectName("forms");
    formsDock->setWidget(forms_);
    addDockWidget(Qt::LeftDockWidgetArea, formsDock);
    auto* numbersDock = new QDockWidget(tr("Numbers"), this);
    numbersDock->setObjectName("numbers");
    numbersDock->setWidget(numbers_);
    addDockWidget(Qt::RightDockWidgetArea, numbersDock);
    resizeDocks({formsDock, numbersDock}, {560, 300}, Qt::Horizontal);
    QDockWidget* stereogramDock = addPaneDock(tr("Stereogram"), stereogram_, Qt::RightDockWidgetArea);
    QDockWidget* twinDock = addPaneDock(tr("Twin"), twins_, Qt::BottomDockWidgetArea);
    // The stereogram as tall as the numbers; the twin panel low under the view.
    resizeDocks({numbersDock, stereogramDock}, {400, 400}, Qt::Vertical);
    resizeDocks({twinDock}, {180}, Qt::Vertical);
    setAcceptDrops(true);
    buildMenus();
    connectPanes();
    connect(&document_, &WorkbenchDocument::modifiedChanged, this, &WorkbenchWindow::updateTitle);
    // Runs on each change of the crystal, so the status line names what leaves it open for as long
    // as the rows do so.
    connect(&document_, &WorkbenchDocument::crystalChanged, this, [this] {
        statusBar()->showMessage(QString::fromStdString(document_.openProblem()));
        updateTitle();
    });
    updateTitle();
    resize(1280, 800);
}

WorkbenchWindow::~WorkbenchWindow()
{
    // The view and the panes read the document, a member: they go before it.
    delete takeCentralWidget();
    // Just direct children are collected, as a dock deletes the pane inside it; listing nested
    // objects as well could delete something twice.
    const QList<QDockWidget*> docks = findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(docks);
}

// Makes the dock the owner of the pane, so deleting the dock in the destructor deletes the pane
// with it.
QDockWidget* WorkbenchWindow::addPaneDock(const QString& title, QWidget* pane, Qt::DockWidgetArea area)
{
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(title);
    dock->setWidget(pane);
    addDockWidget(area, dock);
    return dock;
}

// Called once from the constructor, when all panes exist. The stereogram, twin panel and exports
// are not given the document itself, so whatever they show or write has to be passed to them from
// here.
void WorkbenchWindow::connectPanes()
{
    exports_->setStereogramOptions(stereogram_->options());
    keepOwnFiles();
    connect(&document_, &WorkbenchDocument::crystalChanged, this, &WorkbenchWindow::crystalToPanes);
    // The 3D view is missing here because it was given the document and follows the view choice
    // itself.
    connect(&document_, &WorkbenchDocument::viewChanged, this, [this] {
        stereogram_->setView(document_.view());
        exports_->setView(document_.view());
    });
    connect(&document_, &WorkbenchDocument::selectionChanged, stereogram_,
            [this](int face) { stereogram_->setSelectedFace(face); });
    // A pole of any individual names the face of the crystal it stands for.
    connect(stereogram_, &StereogramPane::faceClicked, this, [this](int face, int) { document_.selectFace(face); });
    // twinChanged covers changes made in the twin panel; a new crystal takes the way through
    // crystalToPanes.
    connect(twins_, &TwinPanel::twinChanged, this, &WorkbenchWindow::twinToPanes);
    connect(exports_, &ExportActions::exported, this,
            [this](const QString& path) { statusBar()->showMessage(tr("Wrote %1").arg(path)); });
    connect(exports_, &ExportActions::failed, this, &WorkbenchWindow::tell);
}

// Passes a snapshot of the two paths, so it must be called again when the document's file changes.
// connectPanes, crystalToPanes and saveTo do so.
void WorkbenchWindow::keepOwnFiles()
{
    // The file the crystal was read from or saved to and the settings are never written over.
    exports_->setKeep({document_.state().file, recent_.settingsPath().toStdString()});
}

void WorkbenchWindow::crystalToPanes()
{
    keepOwnFiles();
    // Without a crystal there is nothing to hand on, and the panes keep what they last received.
    if (!document_.hasCrystal())
        return;
    const HeldCrystal& crystal = document_.crystal();
    // The crystal is set before the selected face, because a face number has meaning only for the
    // crystal it belongs to.
    stereogram_->setCrystal(crystal);
    exports_->setCrystal(crystal);
    // The panel makes its law again on the new crystal, without a signal.
    twins_->setCrystal(crystal);
    stereogram_->setSelectedFace(document_.selectedFace());
    // Needed because setCrystal on the twin panel emits no twinChanged; without this call the
    // other panes would keep a twin of the previous crystal.
    twinToPanes();
}

// An empty optional is passed on just like a twin: it takes the panes back to the plain crystal
// and clears the note under the view.
void WorkbenchWindow::twinToPanes()
{
    const std::optional<HeldTwin>& twin = twins_->twin();
    stereogram_->setTwin(twin);
    exports_->setTwin(twin);
    numbers_->setTwin(twin);
    view_->setTwin(twin);
    // The count is the number of turns in the twin's solid, one for each individual.
    view_->setNote(twin ? tr("A twin of %1 individuals: select its faces by their poles in the stereogram")
                              .arg(twin->solid->turns.size())
                        : QString());
}

void WorkbenchWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Open a crystal"), QString(), tr(OpenFilter));
        if (!path.isEmpty())
            openPath(path);
    });
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &WorkbenchWindow::fillRecentMenu);
    fillRecentMenu();
    file->addAction(tr("&Save"), QKeySequence::Save, this, &WorkbenchWindow::save);
    file->addAction(tr("Save &As…"), QKeySequence::SaveAs, this, &WorkbenchWindow::saveAs);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Actions made by the undo stack enable and disable themselves and name the next step as the
    // stack changes, so no code here updates them.
    QAction* undo = document_.undoStack().createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = document_.undoStack().createRedoAction(this, tr("&Redo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(tr("Copy the numbers as &text"), QKeySequence::Copy, numbers_, &NumbersPanel::copyText);
    edit->addAction(tr("Copy the numbers as &JSON"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), numbers_,
                    &NumbersPanel::copyJson);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(tr("&Start-up view"), QKeySequence(Qt::Key_0), view_, &CrystalView::showStartUp);
    const char* axes[3] = {"a", "b", "c"};
    const Qt::Key keys[3] = {Qt::Key_A, Qt::Key_B, Qt::Key_C};
    for (std::size_t i = 0; i < 3; ++i) {
        // One axis is set to 1 in each pass: for i = 1 the direction is 0 1 0, under key B. The
        // lambda copies uvw because the array ends with the pass.
        std::array<double, 3> uvw{};
        uvw[i] = 1;
        view->addAction(tr("Down &%1").arg(axes[i]), QKeySequence(keys[i]), view_, [this, uvw] { view_->showAlong(uvw); });
    }
    // A direction or face the user types, then the view it asks for.
    const auto askIndices = [this](const QString& title, const QString& label, IndexKind kind, const QString& example,
                                   std::function<void(const std::array<double, 3>&)> show) {
        // Cancelling and confirming an empty field both come back as empty text and do nothing.
        // Text that cannot be read as indices brings a message with an example and what was typed.
        const QString text = QInputDialog::getText(this, title, label);
        if (text.isEmpty())
            return;
        if (const auto indices = ThreeIndices(text, kind))
            show(*indices);
        else
            tell(tr("write %1; found \"%2\"").arg(example, text));
    };
    // askIndices is copied into the action's lambda: it is a local of buildMenus and would be gone
    // when the user picks the entry.
    view->addAction(tr("Along [uvw]…"), QKeySequence(Qt::Key_U), this, [this, askIndices] {
        askIndices(tr("Look along"), tr("Direction [u v w]:"), IndexKind::Direction,
                   tr("a direction as three numbers, such as 1 1 0"), [this](const auto& uvw) { view_->showAlong(uvw); });
    });
    // With the plane kind, a face may be typed with three or four indices; the view is handed
    // three values either way.
    view->addAction(tr("(hkl) to the front…"), QKeySequence(Qt::Key_F), this, [this, askIndices] {
        askIndices(tr("Turn a face to the front"), tr("Face (h k l) or (h k i l):"), IndexKind::Plane,
                   tr("a face as three or four numbers, such as 1 0 -1 1"),
                   [this](const auto& hkl) { view_->showFront(hkl); });
    });
    view->addAction(tr("C&linographic"), QKeySequence(Qt::Key_L), view_, &CrystalView::showClinographic);
    view->addSeparator();
    QAction* perspective = view->addAction(tr("&Perspective"));
    // Shortcuts in this menu are single keys without a modifier, so a new entry must not take a
    // letter already used.
    perspective->setShortcut(QKeySequence(Qt::Key_P));
    perspective->setCheckable(true);
    connect(perspective, &QAction::toggled, view_, &CrystalView::setPerspective);
    QAction* labels = view->addAction(tr("&Labels"));
    labels->setCheckable(true);
    // Checked before the connection is made, so the view is not told. The mark therefore has to
    // agree with the view's own start value, which is true for labels and for shading.
    labels->setChecked(true);
    connect(labels, &QAction::toggled, view_, &CrystalView::setLabels);
    QAction* shaded = view->addAction(tr("S&haded"));
    shaded->setCheckable(true);
    shaded->setChecked(true);
    connect(shaded, &QAction::toggled, view_, &CrystalView::setShaded);
    view->addAction(tr("&Fit to the window"), QKeySequence(Qt::Key_Home), view_, &CrystalView::resetZoom);

    exportMenu_ = menuBar()->addMenu(tr("E&xport"));
    exportMenu_->addActions(exports_->actions());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About"), this, [this] {
        QMessageBox::about(this, tr("QUANVEX Workbench"),
                           tr("The shapes of crystals: forms, distances and symmetry, live.\n"
                              "Drag to turn, wheel to zoom, right-drag to move, click a face to measure it."));
    });
}

void WorkbenchWindow::fillRecentMenu()
{
    recentMenu_->clear();
    // Each action holds its own copy of the path, as the entry is used long after the loop, and
    // openPath itself adds to the recent files.
    for (const QString& path : recent_.files())
        recentMenu_->addAction(path, this, [this, path] { openPath(path); });
    recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

// Reads name and state afresh, so it can be called after any change. A modified cube.ind gives
// "cube.ind * — QUANVEX Workbench"; the folder is left out.
void WorkbenchWindow::updateTitle()
{
    const std::string& file = document_.state().file;
    const QString name = file.empty() ? tr("untitled") : QFileInfo(QString::fromStdString(file)).fileName();
    setWindowTitle(name + (document_.isModified() ? " *" : "") + " — QUANVEX Workbench");
}

void WorkbenchWindow::tell(const QString& message)
{
    // The signal goes out first and in any case; the prompt is optional and is skipped when no
    // function is set.
    emit told(message);
    if (prompts_.tell)
        prompts_.tell(message);
}

// Returns false both when the user cancels the options and when the document refuses the file;
// only the second brings a message. The path joins the recent files after a successful open.
bool WorkbenchWindow::openPath(const QString& path)
{
    OpenRequest request{path.toStdString(), DefaultForms, ""};
    if (IsStructurePath(request.path)) {
        const std::optional<OpenRequest> asked = prompts_.structureOptions(path);
        if (!asked)
            return false;
        request = *asked;
        // The answer supplies the number of forms and the data block; the path is put back to the
        // one asked for, whatever the prompt returned.
        request.path = path.toStdString();
    }
    const OpenOutcome opened = document_.open(request);
    if (!opened.ok()) {
        tell(QString::fromStdString(opened.problem.message));
        return false;
    }
    recent_.add(path);
    QStringList notes;
    for (const std::string& warning : opened.warnings)
        notes << QString::fromStdString(warning);
    statusBar()->showMessage(notes.join("; "));
    updateTitle();
    return true;
}

// A failed save leaves the recent files and the title alone. After a good one the document may
// carry a new file name, so the exports' list of kept files is renewed before the title.
bool WorkbenchWindow::saveTo(const QString& path)
{
    const Problem problem = document_.save(path.toStdString());
    if (!problem.ok()) {
        tell(QString::fromStdString(problem.message));
        return false;
    }
    recent_.add(path);
    keepOwnFiles();
    updateTitle();
    return true;
}

// False means that nothing was written, because of a failure or a cancelled file dialog.
// closeEvent depends on this to keep the window open.
bool WorkbenchWindow::save()
{
    const std::string& file = document_.state().file;
    // A structure or shape file is never replaced by a description.
    if (file.empty() || IsStructurePath(file) || IsShapeFilePath(file))
        return saveAs();
    return saveTo(QString::fromStdString(file));
}

bool WorkbenchWindow::saveAs()
{
    QString suggested = QString::fromStdString(document_.state().file);
    // The suggestion stays in the same folder and only the last extension is replaced:
    // "/data/quartz.v2.cif" leads to "/data/quartz.v2.ind".
    if (IsStructurePath(suggested.toStdString()) || IsShapeFilePath(suggested.toStdString()))
        suggested = QFileInfo(suggested).path() + "/" + QFileInfo(suggested).completeBaseName() + ".ind";
    const QString path = prompts_.savePath(suggested);
    // An empty path means the dialog was cancelled; saveTo is then not called.
    return !path.isEmpty() && saveTo(path);
}

void WorkbenchWindow::closeEvent(QCloseEvent* event)
{
    if (document_.isModified()) {
        switch (prompts_.saveBeforeLeaving()) {
        case QMessageBox::Save:
            // Choosing to save is not enough to leave: if the save fails or its dialog is
            // cancelled, the window stays open with the changes in it.
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case QMessageBox::Discard:
            break;
        // Takes in Cancel and any other answer, so the window closes with unsaved changes only
        // after an explicit Discard.
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
}

void WorkbenchWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts anything that carries URLs; whether the first is a local file is looked at when it
    // is dropped.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void WorkbenchWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Of several files dropped together the first alone is opened. Web addresses are passed over,
    // since openPath needs a path on disk.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        openPath(urls.front().toLocalFile());
    }
}

} // namespace quanvex
