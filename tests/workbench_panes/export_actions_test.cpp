// The export actions: each kind, asked for through its options dialog and
// written with the current view, is byte for byte the file `quanvex build`
// writes with the same view and options (a PDF apart from its /CreationDate
// and /ModDate lines, the time it was made); nothing is written over the
// crystal's own file or a file the window keeps.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "export/cairo_document.h"
#include "export/picture_module_loader.h"
#include "tests/workbench_panes/pane_fixtures.h"
#include "view/standard_views.h"
#include "workbench/panes/export_actions.h"
#include "workbench/panes/export_dialog.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// Cubo-octahedra of the class m-3m: its symmetry elements are on the stereogram.
const char* const Cuboctahedron = "8.08 8.08 8.08 90 90 90\r\n2\r\n1 1 1 1.0 3\r\n1 0 0 0.8 14\r\n";

// The view of every export, and the same on the command line.
ViewChoice TurnedView()
{
    ViewChoice view;
    view.along = {1, 1, 0};
    view.turns = ParseTurnSpec("z:15").steps;
    view.labels = true;
    view.mode = RenderMode::Shading;
    return view;
}
const std::vector<std::string> TurnedViewOptions = {"--along", "1,1,0", "--turn", "z:15", "--labels", "--mode",
                                                    "shaded"};
const std::vector<std::string> SpinelOptions = {"--twin-plane", "1,1,1", "--composition", "1,1,1"};

// A PDF's lines less the ones that say when it was made.
std::string Undated(const std::string& bytes)
{
    std::istringstream lines(bytes);
    std::string kept, line;
    while (std::getline(lines, line))
        if (line.find("/CreationDate") == std::string::npos && line.find("/ModDate") == std::string::npos)
            kept += line + "\n";
    return kept;
}

struct ExportCase {
    const char* name;
    ExportKind kind;
    bool twin;
    std::vector<std::string> options;             // build's, writing into a/
    std::vector<const char*> files;               // written, the first the one named
    std::function<void(ExportDialog&)> choose;    // the same options in the dialog
};

void Pick(QComboBox* choice, const char* text) { choice->setCurrentIndex(choice->findText(text)); }

void StereogramPng(ExportDialog& d)
{
    d.formsBox()->setChecked(true);
    d.sizeField()->setValue(400);
    Pick(d.backgroundChoice(), "black");
}

std::vector<ExportCase> Cases()
{
    const auto none = [](ExportDialog&) {};
    return {
        {"stereogram png", ExportKind::Stereogram, false,
         {"--stereogram", "a/poles.png", "--forms", "--size", "400", "--background", "black"}, {"poles.png"},
         StereogramPng},
        {"picture svg", ExportKind::Picture, false, {"--image", "a/out.svg", "--size", "500", "--background", "black"},
         {"out.svg"},
         [](ExportDialog& d) {
             d.sizeField()->setValue(500);
             Pick(d.backgroundChoice(), "black");
         }},
        {"picture pdf", ExportKind::Picture, false, {"--image", "a/out.pdf", "--scale-bar"}, {"out.pdf"},
         [](ExportDialog& d) { d.scaleBarBox()->setChecked(true); }},
        {"picture png", ExportKind::Picture, false, {"--image", "a/out.png", "--size", "300", "--background", "none"},
         {"out.png"},
         [](ExportDialog& d) {
             d.sizeField()->setValue(300);
             Pick(d.backgroundChoice(), "none");
         }},
        {"stl", ExportKind::Model, false, {"--stl", "a/out.stl", "--model-size", "20"}, {"out.stl"},
         [](ExportDialog& d) { d.modelSizeField()->setValue(20); }},
        {"obj", ExportKind::Model, false, {"--obj", "a/out.obj"}, {"out.obj", "out.mtl"}, none},
        {"glb", ExportKind::Model, false, {"--glb", "a/out.GLB", "--model-size", "12.5"}, {"out.GLB"},
         [](ExportDialog& d) { d.modelSizeField()->setValue(12.5); }},
        {"net pdf", ExportKind::Net, false, {"--net", "a/out-net.pdf", "--paper", "letter", "--model-size", "60"},
         {"out-net.pdf"},
         [](ExportDialog& d) {
             Pick(d.paperChoice(), "letter");
             d.modelSizeField()->setValue(60);
         }},
        {"net svg", ExportKind::Net, false, {"--net", "a/out-net.svg", "--plain"}, {"out-net.svg"},
         [](ExportDialog& d) { d.plainBox()->setChecked(true); }},
        {"stereogram svg", ExportKind::Stereogram, false,
         {"--stereogram", "a/poles.svg", "--zones", "--net", "10", "--projection", "equal-area"}, {"poles.svg"},
         [](ExportDialog& d) {
             d.zonesBox()->setChecked(true);
             d.netStepField()->setValue(10);
             Pick(d.projectionChoice(), "equal-area");
         }},
        {"stereogram pdf", ExportKind::Stereogram, false, {"--stereogram", "a/poles.pdf"}, {"poles.pdf"}, none},
        {"shape file", ExportKind::Shape, false, {"--shp", "a/out.shp"}, {"out.shp"}, none},
        {"twin picture svg", ExportKind::Picture, true, {"--image", "a/twin.svg"}, {"twin.svg"}, none},
        {"twin picture png", ExportKind::Picture, true, {"--image", "a/twin.png", "--size", "300"}, {"twin.png"},
         [](ExportDialog& d) { d.sizeField()->setValue(300); }},
        {"twin picture pdf", ExportKind::Picture, true, {"--image", "a/twin.pdf"}, {"twin.pdf"}, none},
        {"twin stl", ExportKind::Model, true, {"--stl", "a/twin.stl", "--model-size", "30"}, {"twin.stl"},
         [](ExportDialog& d) { d.modelSizeField()->setValue(30); }},
        {"twin obj", ExportKind::Model, true, {"--obj", "a/twin.obj"}, {"twin.obj", "twin.mtl"}, none},
        {"twin glb", ExportKind::Model, true, {"--glb", "a/twin.glb"}, {"twin.glb"}, none},
        {"twin stereogram", ExportKind::Stereogram, true,
         {"--stereogram", "a/twin-poles.pdf", "--zones", "--net", "15"}, {"twin-poles.pdf"},
         [](ExportDialog& d) {
             d.zonesBox()->setChecked(true);
             d.netStepField()->setValue(15);
         }},
    };
}

// The crystal of the cases, and its twin by the spinel law when asked for.
struct Shown {
    HeldCrystal crystal;
    std::optional<HeldTwin> twin;
    ExportSubject Subject() const { return {&crystal, twin ? &*twin : nullptr, TurnedView(), {}}; }
};

// Writes the crystal into the folder as crystal.ind.
void WriteCrystal(const ScratchDirectory& here, bool twinned)
{
    here.Write("crystal.ind", twinned ? testing::Octahedron : Cuboctahedron);
}

// The crystal.ind of the current folder as the cases read it.
Shown Make(bool twinned)
{
    Shown shown;
    ReadRequest read;
    read.path = "crystal.ind";
    read.symmetry = twinned ? "" : "m-3m";
    HeldResult held = ReadHeldCrystal(read);
    if (!held.ok())
        qFatal("%s", held.problem.message.c_str());
    shown.crystal = std::move(held.crystal);
    if (!twinned)
        return shown;
    TwinRequest spinel;
    spinel.operations.push_back({TwinElement::Mirror, {1, 1, 1}});
    spinel.composition = CompositionPlane{{1, 1, 1}, 0};
    HeldTwinResult made = TwinOfHeld(shown.crystal, spinel);
    if (!made.ok())
        qFatal("%s", made.problem.message.c_str());
    shown.twin = std::move(made.twin);
    return shown;
}

// The variable that makes this program write one case's export and end.
constexpr const char* CaseVariable = "QUANVEX_EXPORT_CASE";

} // namespace

class ExportActionsTest : public QObject {
    Q_OBJECT

private slots:
    // The fonts the pictures found, given back: a leak checker sees none of them.
    void cleanupTestCase()
    {
        ReleaseFontCaches();
        ReleasePictureFonts();
    }
    void EachKindIsWhatBuildWrites();
    void WriteOneExport();
    void LaterPicturesAreTheSameAsAlone();
    void NothingIsWrittenOverTheCrystalOrAKeptFile();
    void ProblemsComeBackInOneLine();
    void ActionsAskThenWrite();
};

// Each export is written by this program run again for the one case (as
// WriteOneExport), in a process of its own as build's file is.
void ExportActionsTest::EachKindIsWhatBuildWrites()
{
    const std::vector<ExportCase> cases = Cases();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const ExportCase& c = cases[n];
        ScratchDirectory here;
        WriteCrystal(here, c.twin);
        std::filesystem::create_directory(here.path() / "a");
        std::filesystem::create_directory(here.path() / "b");
        std::vector<std::string> arguments = {"build", "crystal.ind"};
        if (c.twin)
            arguments.insert(arguments.end(), SpinelOptions.begin(), SpinelOptions.end());
        else
            arguments.insert(arguments.end(), {"--class", "m-3m"});
        arguments.insert(arguments.end(), TurnedViewOptions.begin(), TurnedViewOptions.end());
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandOutcome run = RunCommand(here, arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(QString("%1: %2").arg(c.name, QString::fromStdString(run.err))));

        QProcess exporter;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(CaseVariable, QString::number(n));
        exporter.setProcessEnvironment(environment);
        exporter.setProcessChannelMode(QProcess::MergedChannels);
        exporter.setWorkingDirectory(QString::fromStdString(here.path().string()));
        exporter.start(QCoreApplication::applicationFilePath(), {"WriteOneExport"});
        QVERIFY(exporter.waitForFinished(120000));
        QVERIFY2(exporter.exitCode() == 0, qPrintable(QString("%1: %2").arg(c.name, exporter.readAll())));
        for (const char* file : c.files) {
            const std::string built = here.Read(std::string("a/") + file);
            const std::string exported = here.Read(std::string("b/") + file);
            QVERIFY2(!built.empty(), file);
            const bool pdf = QString(file).endsWith(".pdf");
            QVERIFY2(pdf ? Undated(built) == Undated(exported) : built == exported, qPrintable(QString(c.name)));
        }
    }
}

void ExportActionsTest::WriteOneExport()
{
    if (!qEnvironmentVariableIsSet(CaseVariable))
        QSKIP("written for EachKindIsWhatBuildWrites");
    const ExportCase c = Cases().at(static_cast<std::size_t>(qEnvironmentVariableIntValue(CaseVariable)));
    const Shown shown = Make(c.twin);
    ExportDialog dialog(c.kind, c.twin, OutputRequest{});
    dialog.pathField()->setText(QString("b/") + c.files.front());
    c.choose(dialog);
    const Problem written = WriteExport(shown.Subject(), dialog.request(), DefaultViewerStartUp());
    QVERIFY2(written.ok(), written.message.c_str());
}

// Found while writing these tests, and left to the pictures' code: the
// stereogram and the paper net draw their text with the font options of the
// surface, the other pictures unhinted, and cairo resolves the font the first
// drawing of a process asked for for every drawing after it. So a stereogram
// PNG drawn after an SVG differs in its labels' pixels from one drawn first,
// in the workbench as in `build --image x.svg --labels --stereogram s.png`.
// Every drawing asks for the same font settings, so a picture does not
// depend on what the process drew before it.
void ExportActionsTest::LaterPicturesAreTheSameAsAlone()
{
    ScratchDirectory here;
    WriteCrystal(here, false);
    const Shown shown = Make(false);
    OutputRequest stereogram;
    stereogram.kind = OutputKind::Stereogram;
    for (const char* path : {"first.svg", "after.png"}) {
        stereogram.path = path;
        QVERIFY(WriteExport(shown.Subject(), stereogram, DefaultViewerStartUp()).ok());
    }
    std::vector<std::string> arguments = {"build", "crystal.ind", "--class", "m-3m", "--stereogram", "alone.png"};
    arguments.insert(arguments.end(), TurnedViewOptions.begin(), TurnedViewOptions.end());
    QCOMPARE(RunCommand(here, arguments).exitCode, 0);
    QVERIFY(here.Read("after.png") == here.Read("alone.png"));
}

void ExportActionsTest::NothingIsWrittenOverTheCrystalOrAKeptFile()
{
    ScratchDirectory here;
    WriteCrystal(here, false);
    const Shown shown = Make(false);
    here.Write("document.ind", "the window's own file\n");
    std::filesystem::create_symlink("crystal.ind", here.path() / "link.shp");
    const std::string crystal = here.Read("crystal.ind");
    ExportSubject subject = shown.Subject();
    subject.keep = {"document.ind"};
    const struct {
        OutputKind kind;
        const char* path;
        const char* clash;   // the file the message names as the same
    } clashes[] = {
        {OutputKind::Shape, "crystal.ind", "the input crystal.ind"},
        {OutputKind::Shape, "link.shp", "the input crystal.ind"},
        {OutputKind::Image, "document.ind", "the input document.ind"},
        {OutputKind::Obj, "document.obj", nullptr},   // allowed: its own name and material library
    };
    for (const auto& each : clashes) {
        OutputRequest request;
        request.kind = each.kind;
        request.path = each.path;
        const Problem problem = WriteExport(subject, request, DefaultViewerStartUp());
        if (each.clash == nullptr) {
            QVERIFY2(problem.ok(), problem.message.c_str());
            continue;
        }
        QCOMPARE(problem.kind, ProblemKind::Usage);
        QCOMPARE(problem.message, std::string(each.path) + ": the same file as " + each.clash + "; nothing written");
    }
    QCOMPARE(here.Read("crystal.ind"), crystal);
    QCOMPARE(here.Read("document.ind"), std::string("the window's own file\n"));
    QVERIFY(std::filesystem::is_symlink(here.path() / "link.shp"));
    // The program refuses the same.
    const CommandOutcome run = RunCommand(here, {"build", "crystal.ind", "--shp", "link.shp"});
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.err.find("link.shp: the same file as the input crystal.ind; nothing written") != std::string::npos);
}

void ExportActionsTest::ProblemsComeBackInOneLine()
{
    ScratchDirectory here;
    WriteCrystal(here, true);
    const Shown twin = Make(true);
    const struct {
        const char* name;
        bool twinned;
        OutputKind kind;
        const char* path;
        ProblemKind expected;
    } cases[] = {
        {"a twin has no shape file", true, OutputKind::Shape, "twin.shp", ProblemKind::Usage},
        {"a twin has no paper net", true, OutputKind::Net, "twin-net.pdf", ProblemKind::Usage},
        {"a stereogram's name", false, OutputKind::Stereogram, "poles.txt", ProblemKind::File},
        {"a folder not there", false, OutputKind::Stl, "none/out.stl", ProblemKind::File},
        {"no name", false, OutputKind::Stl, "", ProblemKind::File},
    };
    for (const auto& c : cases) {
        ExportSubject subject = twin.Subject();
        if (!c.twinned)
            subject.twin = nullptr;
        OutputRequest request;
        request.kind = c.kind;
        request.path = c.path;
        const Problem problem = WriteExport(subject, request, DefaultViewerStartUp());
        QVERIFY2(problem.kind == c.expected, c.name);
        QVERIFY2(!problem.message.empty() && problem.message.find('\n') == std::string::npos, c.name);
        if (*c.path != '\0')
            QVERIFY2(!std::filesystem::exists(here.path() / c.path), c.name);
    }
    QCOMPARE(WriteExport({}, OutputRequest{}, DefaultViewerStartUp()).kind, ProblemKind::Usage);
}

void ExportActionsTest::ActionsAskThenWrite()
{
    ScratchDirectory here;
    WriteCrystal(here, true);
    const Shown shown = Make(true);
    QWidget window;
    ExportActions actions(&window);
    for (QAction* action : actions.actions())
        QVERIFY(!action->isEnabled());   // nothing to write yet
    actions.setTwin(shown.twin);
    actions.setView(TurnedView());
    QVERIFY(actions.action(ExportKind::Stereogram)->isEnabled());
    QVERIFY(!actions.action(ExportKind::Net)->isEnabled());   // one crystal's
    QVERIFY(!actions.action(ExportKind::Shape)->isEnabled());

    // The dialog offers the crystal's name; a 3D model's name must say its kind.
    QSignalSpy exported(&actions, &ExportActions::exported);
    QSignalSpy failed(&actions, &ExportActions::failed);
    QString offered, refused;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        offered = dialog->pathField()->text();
        dialog->pathField()->setText("model.txt");
        dialog->accept();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (dialog->result() != QDialog::Accepted && label->text().contains(".stl, .obj or .glb"))
                refused = label->text();
        dialog->pathField()->setText("model.obj");
        dialog->modelSizeField()->setValue(25);
        dialog->accept();
    });
    actions.action(ExportKind::Model)->trigger();
    QCOMPARE(offered, QString("crystal.stl"));
    QCOMPARE(refused, QString("A 3D model's name ends in .stl, .obj or .glb."));
    QCOMPARE(exported.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(exported[0][0].toString(), QString("model.obj"));

    std::vector<std::string> arguments = {"build", "crystal.ind", "--obj", "built.obj", "--model-size", "25"};
    arguments.insert(arguments.end(), SpinelOptions.begin(), SpinelOptions.end());
    QCOMPARE(RunCommand(here, arguments).exitCode, 0);
    // The same model but for the material library's name.
    std::string built = here.Read("built.obj");
    built.replace(built.find("mtllib built.mtl"), 16, "mtllib model.mtl");
    QCOMPARE(here.Read("model.obj"), built);
    QCOMPARE(here.Read("model.mtl"), here.Read("built.mtl"));

    // The next time, the dialog starts where this one left off; a problem is told.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        offered = dialog->pathField()->text();
        QCOMPARE(dialog->modelSizeField()->value(), 25.0);
        dialog->pathField()->setText("crystal.ind.stl/x.stl");
        dialog->accept();
    });
    actions.action(ExportKind::Model)->trigger();
    QCOMPARE(offered, QString("model.obj"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed[0][0].toString().isEmpty());
}

} // namespace quanvex

QTEST_MAIN(quanvex::ExportActionsTest)
#include "export_actions_test.moc"
