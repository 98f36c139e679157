// The workbench window with its panes on Qt's offscreen platform: a pole
// clicked in the stereogram selects what a face clicked in the 3D view does,
// a twin made in the twin panel is measured as `quanvex measure --twin-...`
// measures the description the window saves, and the Export menu writes what
// `quanvex build` writes with the same view.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "analysis/measures_report.h"
#include "export/cairo_document.h"
#include "export/picture_module_loader.h"
#include "workbench/main_window.h"
#include "workbench/panes/export_dialog.h"
#include "workbench_bench.h"

namespace quanvex {
namespace {

// An octahedron cut by the cube's faces, a little off centre along a so that
// a twin on (1 1 1) has faces of different sizes.
const char* const CutOctahedron = "1 1 1 90 90 90\r\n14\r\n"
                                  "1 1 1 1 1\r\n1 1 -1 1 1\r\n1 -1 1 1 1\r\n1 -1 -1 1 1\r\n"
                                  "-1 1 1 1 1\r\n-1 1 -1 1 1\r\n-1 -1 1 1 1\r\n-1 -1 -1 1 1\r\n"
                                  "1 0 0 0.8 2\r\n-1 0 0 0.9 2\r\n0 1 0 0.85 3\r\n0 -1 0 0.85 3\r\n"
                                  "0 0 1 0.85 4\r\n0 0 -1 0.85 4\r\n";
const QStringList SpinelLaw = {"--twin-plane", "1,1,1", "--composition", "1,1,1"};

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window with room for its panes, a crystal of the test's own and a twin typed as a user types it.
struct PanesBench : Bench {
    PanesBench() { window.resize(1400, 1000); }
    bool openCutOctahedron() { return window.openPath(Write(folder, "crystal.ind", CutOctahedron)); }
    // Makes the spinel law's contact twin in the twin panel as a user types it.
    void makeSpinelTwin()
    {
        TwinPanel& panel = window.twinPanel();
        panel.elementChoice()->setCurrentIndex(0);
        panel.indicesField()->clear();
        QTest::keyClicks(panel.indicesField(), "1,1,1");
        panel.compositionField()->clear();
        QTest::keyClicks(panel.compositionField(), "1,1,1");
        panel.twinButton()->click();
    }
};

QJsonObject Parsed(const QString& line) { return QJsonDocument::fromJson(line.toUtf8()).object(); }

QAction* ExportAction(WorkbenchWindow& window, const QString& text)
{
    for (QAction* action : window.exportMenu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Chooses the Export menu's action and answers its dialog with the path.
bool ExportFromMenu(WorkbenchWindow& window, const QString& text, const QString& path)
{
    QAction* action = ExportAction(window, text);
    if (action == nullptr || !action->isEnabled())
        return false;
    bool answered = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->pathField()->setText(path);
        answered = true;
        dialog->accept();
    });
    action->trigger();
    return answered;
}

} // namespace

class WindowPanesTest : public QObject {
    Q_OBJECT
private slots:
    // What cairo and fontconfig keep of the fonts goes back at the end, for the leak checker.
    void cleanupTestCase()
    {
        ReleaseFontCaches();
        ReleasePictureFonts();
    }
    void aPoleSelectsTheRowItsFaceDoes();
    void theTwinIsMeasuredAsMeasureOfTheSavedDescription();
    void theExportMenuWritesWhatBuildWrites();
};

void WindowPanesTest::aPoleSelectsTheRowItsFaceDoes()
{
    PanesBench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QVERIFY(bench.window.openPath(BundledQuartz()));
    QVERIFY(bench.window.formsPanel().setSymmetryText("32"));
    CrystalView& view = bench.window.crystalView();
    StereogramPane& pane = bench.window.stereogramPane();
    QVERIFY(pane.stereogram().has_value());
    int compared = 0;
    for (const PictureLabel& label : view.picture().labels) {
        if (label.place != LabelPlace::InFace)
            continue;
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(qRound(label.box[0].x * 0.5 + label.box[2].x * 0.5),
                                                            qRound(label.box[0].y * 0.5 + label.box[2].y * 0.5)));
        QCOMPARE(bench.document().selectedFace(), label.face);
        const int row = bench.window.formsPanel().table()->currentIndex().row();
        QCOMPARE(row, bench.document().rowOfFace()[static_cast<std::size_t>(label.face)]);
        // The pane rings the face selected in the view.
        QCOMPARE(pane.selectedFace(), label.face);

        // A pole of the face that a click takes (not under another's).
        const StereoPole* pole = nullptr;
        for (const StereoPole& each : pane.stereogram()->poles)
            if (each.face == label.face && pane.PoleNear(pane.PolePosition(each)) == &each)
                pole = &each;
        if (pole == nullptr)
            continue;
        bench.document().selectFace(0);
        QTest::mouseClick(&pane, Qt::LeftButton, {}, pane.PolePosition(*pole).toPoint());
        QCOMPARE(bench.document().selectedFace(), label.face);
        QCOMPARE(bench.window.formsPanel().table()->currentIndex().row(), row);
        QVERIFY(!bench.window.numbersPanel().figure("face_area").isEmpty());
        ++compared;
    }
    QVERIFY(compared >= 3);
    // A click on no pole leaves the selection as it was.
    const int before = bench.document().selectedFace();
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(bench.document().selectedFace(), before);
}

void WindowPanesTest::theTwinIsMeasuredAsMeasureOfTheSavedDescription()
{
    PanesBench bench;
    QVERIFY(bench.openCutOctahedron());
    const QString crystal = bench.window.numbersPanel().jsonText();
    bench.makeSpinelTwin();
    QVERIFY2(bench.window.twinPanel().twin().has_value(), qPrintable(bench.window.twinPanel().problem()));
    QVERIFY(bench.window.numbersPanel().showsTwin());
    QCOMPARE(bench.window.numbersPanel().figure("individuals"), QString("2"));
    QVERIFY(bench.window.stereogramPane().stereogram().has_value());
    QVERIFY(!bench.window.crystalView().note().isEmpty());
    // The view draws the twin, in colour, where it drew the crystal.
    QVERIFY(bench.window.crystalView().showsTwin());
    const QImage twinShown = bench.window.crystalView().grab().toImage();
    int coloured = 0;
    for (int y = 0; y < twinShown.height(); y += 4)
        for (int x = 0; x < twinShown.width(); x += 4)
            coloured += QColor(twinShown.pixel(x, y)).saturation() > 60 ? 1 : 0;
    QVERIFY(coloured > 50);
    // Saved under a name of its own: the twin is named as the saved description.
    QString measured = bench.measureSaved("saved.ind", SpinelLaw);
    QString twin = bench.window.numbersPanel().jsonText();
    QCOMPARE(twin, measured);
    const QJsonObject figures = Parsed(twin);
    QCOMPARE(bench.window.numbersPanel().figure("volume"),
             QString::fromStdString(Figure(figures["twin"].toObject()["volume"].toDouble())));

    // A distance changed: the twin is made again on the new crystal.
    bench.document().setDistance(8, 0.7f);
    measured = bench.measureSaved("moved.ind", SpinelLaw);
    QVERIFY(bench.window.numbersPanel().jsonText() != twin);
    QCOMPARE(bench.window.numbersPanel().jsonText(), measured);

    // Removing the twin returns to the crystal's numbers.
    bench.window.twinPanel().removeButton()->click();
    QVERIFY(!bench.window.numbersPanel().showsTwin());
    QVERIFY(bench.window.crystalView().note().isEmpty());
    QVERIFY(!bench.window.crystalView().showsTwin());
    QVERIFY(bench.window.crystalView().grab().toImage() != twinShown);
    QCOMPARE(bench.window.numbersPanel().figure("individuals"), QString());
    measured = bench.measureSaved("alone.ind");
    QCOMPARE(bench.window.numbersPanel().jsonText(), measured);
    QVERIFY(bench.window.numbersPanel().jsonText() != crystal);
}

void WindowPanesTest::theExportMenuWritesWhatBuildWrites()
{
    const struct {
        const char* name;
        bool twin;
        const char* action;
        const char* ending;
        QStringList options;   // build's, writing "built" with the ending
    } cases[] = {
        {"crystal picture", false, "Picture…", ".svg", {"--image", "built.svg"}},
        {"twin picture", true, "Picture…", ".svg", SpinelLaw + QStringList{"--image", "built.svg"}},
        {"twin model", true, "3D model…", ".stl", SpinelLaw + QStringList{"--stl", "built.stl"}},
    };
    for (const auto& c : cases) {
        PanesBench bench;
        QVERIFY(bench.openCutOctahedron());
        if (c.twin)
            bench.makeSpinelTwin();
        QCOMPARE(bench.window.twinPanel().twin().has_value(), c.twin);
        bench.window.crystalView().showAlong({1, 1, 0});
        const QString exported = bench.folder.filePath(QString("exported") + c.ending);
        QVERIFY2(ExportFromMenu(bench.window, c.action, exported), c.name);
        QVERIFY2(bench.told.isEmpty(), qPrintable(bench.told.join("; ")));

        const Run run = RunProgram(QStringList{"build", "crystal.ind", "--along", "1,1,0"} + c.options,
                                   bench.folder.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QByteArray built = Read(bench.folder.filePath(QString("built") + c.ending));
        QVERIFY2(!built.isEmpty(), c.name);
        QVERIFY2(Read(exported) == built, c.name);
    }
}

} // namespace quanvex

QTEST_MAIN(quanvex::WindowPanesTest)
#include "window_panes_test.moc"
