/*
 * Offers one menu action for each kind of export and writes the chosen file. A triggered action
 * runs a dialog that starts from the last request of its kind; the accepted request goes through
 * Export to WriteExport, which picks the twin or the crystal, and the outcome is told by a signal.
 * The crystal, twin, view and kept paths set beforehand are shared by all the kinds.
 */
#include "workbench/panes/export_actions.h"

#include <filesystem>
#include <iterator>

#include <QAction>
#include <QWidget>

#include "workbench/panes/export_dialog.h"

namespace quanvex {
namespace {

struct ExportEntry {
    ExportKind kind;
    const char* title;    // the action's text
    const char* ending;   // of the name first offered, after the crystal's name
    OutputKind output;    // the kind written, a 3D model's by the name's ending
    // Whether this kind can be written while a twin is set; if not, its action is disabled for
    // that time.
    bool ofTwin;
};

// EntryOf and action() use the ExportKind value as an index, so the rows must stand in the order
// of the enum, counted from 0.
constexpr ExportEntry Entries[] = {
    {ExportKind::Picture, "Picture…", ".svg", OutputKind::Image, true},
    {ExportKind::Stereogram, "Stereogram…", "-poles.svg", OutputKind::Stereogram, true},
    {ExportKind::Model, "3D model…", ".stl", OutputKind::Stl, true},
    {ExportKind::Net, "Paper net…", "-net.pdf", OutputKind::Net, false},
    {ExportKind::Shape, "Shape file…", ".shp", OutputKind::Shape, false},
};

const ExportEntry& EntryOf(ExportKind kind) { return Entries[static_cast<std::size_t>(kind)]; }

bool IsModel(OutputKind kind) { return kind == OutputKind::Stl || kind == OutputKind::Obj || kind == OutputKind::Glb; }

} // namespace

// The path matters only for a 3D model. There a path whose kind is not Stl, Obj or Glb, such as
// one recognised as Image, gives nothing.
std::optional<OutputKind> OutputKindFor(ExportKind kind, const std::string& path)
{
    if (kind != ExportKind::Model)
        return EntryOf(kind).output;
    const std::optional<OutputKind> named = OutputKindOfPath(path);
    return named && IsModel(*named) ? named : std::nullopt;
}

bool TwinWritesAs(ExportKind kind) { return EntryOf(kind).ofTwin; }

// A twin takes precedence when both are set. The request is a copy, so the subject's view replaces
// its own without touching the caller's. The clash with the kept paths is tested before any
// writing, and of the problems returned the first is passed on.
Problem WriteExport(const ExportSubject& subject, OutputRequest request, const ViewerStartUp& startUp)
{
    if (subject.crystal == nullptr && subject.twin == nullptr)
        return UsageProblem("there is no crystal to write");
    request.view = subject.view;
    if (Problem clash = SameFileProblem(subject.keep, {&request, 1}); !clash.ok())
        return clash;
    const std::vector<Problem> failed = subject.twin != nullptr ? WriteHeldTwin(*subject.twin, {&request, 1}, startUp)
                                                                : WriteHeld(*subject.crystal, {&request, 1}, startUp);
    return failed.empty() ? Problem{} : failed.front();
}

// last_ gets its full size up front because the loop indexes it by kind. UpdateEnabled comes after
// the loop since it needs every action to exist.
ExportActions::ExportActions(QWidget* parent)
    : QObject(parent), window_(parent), startUp_(DefaultViewerStartUp()), last_(std::size(Entries))
{
    for (const ExportEntry& entry : Entries) {
        auto* action = new QAction(tr(entry.title), this);
        connect(action, &QAction::triggered, this, [this, kind = entry.kind] { Run(kind); });
        actions_.push_back(action);
        last_[static_cast<std::size_t>(entry.kind)].kind = entry.output;
    }
    UpdateEnabled();
}

QAction* ExportActions::action(ExportKind kind) const { return actions_[static_cast<qsizetype>(kind)]; }

// A new crystal drops the twin, so a caller that still wants one sets it afterwards.
void ExportActions::setCrystal(const HeldCrystal& crystal)
{
    crystal_ = crystal;
    twin_.reset();
    UpdateEnabled();
}

// A twin brings its own crystal along; passing nothing removes the twin and leaves the crystal in
// place.
void ExportActions::setTwin(const std::optional<HeldTwin>& twin)
{
    twin_ = twin;
    if (twin)
        crystal_ = twin->crystal;
    UpdateEnabled();
}

void ExportActions::setView(const ViewChoice& view) { view_ = view; }
void ExportActions::setStartUp(const ViewerStartUp& startUp) { startUp_ = startUp; }
void ExportActions::setKeep(const std::vector<std::string>& keep) { keep_ = keep; }

void ExportActions::setStereogramOptions(const StereogramOptions& options)
{
    last_[static_cast<std::size_t>(ExportKind::Stereogram)].stereogram = options;
}

void ExportActions::UpdateEnabled()
{
    for (const ExportEntry& entry : Entries)
        action(entry.kind)->setEnabled(crystal_.has_value() && (!twin_ || entry.ofTwin));
}

Problem ExportActions::Export(const OutputRequest& request)
{
    // The subject points into this object's members, so it is good for this call only.
    const ExportSubject subject{crystal_ ? &*crystal_ : nullptr, twin_ ? &*twin_ : nullptr, view_, keep_};
    const Problem problem = WriteExport(subject, request, startUp_);
    if (problem.ok())
        emit exported(QString::fromStdString(request.path));
    else
        emit failed(QString::fromStdString(problem.message));
    return problem;
}

void ExportActions::Run(ExportKind kind)
{
    if (!crystal_)
        return;
    OutputRequest& last = last_[static_cast<std::size_t>(kind)];
    // For "data/quartz.ind" the stereogram is offered as "data/quartz-poles.svg"; a crystal
    // without a file gives "crystal-poles.svg".
    if (last.path.empty()) {
        // The crystal's name beside its file, or in the current folder.
        const std::filesystem::path file = std::filesystem::path(crystal_->file.empty() ? "crystal" : crystal_->file);
        last.path = (file.parent_path() / (file.stem().string() + EntryOf(kind).ending)).string();
    }
    ExportDialog dialog(kind, twin_.has_value(), last, window_);
    // Drops the ellipsis from the action's text, so "Picture…" gives "Export Picture".
    dialog.setWindowTitle(tr("Export %1").arg(action(kind)->text().remove(QChar(0x2026))));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before writing, so the choices are offered again even after a failed export. The
    // returned problem can be ignored because Export has already signalled it.
    last = dialog.request();
    Export(last);
}

} // namespace quanvex
