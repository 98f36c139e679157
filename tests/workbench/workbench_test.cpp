// The workbench window on Qt's offscreen platform: what it opens, what its
// sliders, table and clicks change, and that its numbers are those of
// `quanvex measure` of the description it saves.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/measures_report.h"
#include "export/cairo_document.h"
#include "export/picture_module_loader.h"
#include "workbench/main_window.h"
#include "workbench_bench.h"

namespace quanvex {
namespace {

// Rock salt's cell and space group: its habit of a few forms is cubic.
const char* const HaliteCif = "data_halite\n"
                              "_cell_length_a 5.6402\n_cell_length_b 5.6402\n_cell_length_c 5.6402\n"
                              "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                              "_symmetry_space_group_name_H-M 'F m -3 m'\n"
                              "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                              "Na 0 0 0\nCl 0.5 0.5 0.5\n";

// A cube of edge 2 whose faces differ in colour.
const char* const Cube = "2 2 2 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 2\r\n0 1 0 1 3\r\n"
                         "0 -1 0 1 4\r\n0 0 1 1 5\r\n0 0 -1 1 6\r\n";

// Text that is no JSON object gives an empty object, whose missing keys read as 0 or an empty
// string.
QJsonObject Parsed(const QString& line) { return QJsonDocument::fromJson(line.toUtf8()).object(); }

// Drags a row's slider as a user would: pressed, moved through positions, let go.
void DragSlider(DistanceEditor& editor, const std::vector<int>& positions)
{
    // The press and the release around the values make them one drag: the document gets a single
    // undo step however many positions there are, which undoGivesThePreviousNumbersExactly counts
    // on.
    editor.slider()->setSliderDown(true);
    for (int position : positions)
        editor.slider()->setValue(position);
    editor.slider()->setSliderDown(false);
}

} // namespace

// Each test builds a Bench of its own, so no window, folder or undo history passes from one test
// to the next. Those that send keys, clicks, drops or a close show the window first and wait until
// it is exposed.
class WorkbenchTest : public QObject {
    Q_OBJECT
private slots:
    // What cairo and fontconfig keep of the fonts goes back at the end, for the leak checker.
    void cleanupTestCase()
    {
        // QtTest calls this once, after the last test function. Each Bench is a local of its test
        // and is gone by then, so no window is left to draw with these fonts.
        ReleaseFontCaches();
        ReleasePictureFonts();
    }
    void sliderNumbersAreThoseOfMeasureOfTheSavedDescription();
    void undoGivesThePreviousNumbersExactly();
    void aStructureFileOpensAsItsForms();
    void aSymmetryMakesTheRowsForms();
    void aClickedFaceSelectsItsRow();
    void labelsLieInTheirOwnFaces();
    void aBadFileLeavesTheOpenCrystalUntouched();
    void anOpenCrystalKeepsTheLastClosedInGrey();
    void addingAndRemovingFormsAreUndone();
    void recentFilesAreKeptInTheGivenSettings();
    void dragsTurnTheViewAsTurnsWould();
    void leavingWithChangesAsksFirst();
    void aDroppedFileOpens();
};

// The numbers come by two routes: the panel's line from the crystal in memory, and the line of a
// separate process that reads the saved file. They agree as text only if saving keeps the
// distances exactly and both write their figures alike.
void WorkbenchTest::sliderNumbersAreThoseOfMeasureOfTheSavedDescription()
{
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    QCOMPARE(bench.document().rows().size(), std::size_t{18});
    const QString before = bench.json();
    // The panel's line is empty while a crystal is open, so this makes sure that the later
    // comparison is between two measured lines.
    QVERIFY(!before.isEmpty());
    DistanceEditor* editor = bench.window.formsPanel().distanceEditor(0);
    QVERIFY(editor != nullptr);
    DragSlider(*editor, {300, 320, 340});
    const QString after = bench.json();
    QVERIFY(after != before);
    QVERIFY(bench.document().isModified());
    const float moved = bench.document().rows()[0].distance;
    QVERIFY(moved != 0.8f);

    // When the save or the run fails, measureSaved returns the reason in place of the JSON line,
    // so the comparison below fails with that reason in its output.
    const QString measured = bench.measureSaved("moved.ind");
    QCOMPARE(bench.json(), measured);
    const QJsonObject figures = Parsed(measured);
    // The panel shows rounded text, so the full number of the JSON goes through the same Figure
    // before the two are compared. The widths are an array, and its third entry, index 2, is the
    // one shown as width_c.
    QCOMPARE(bench.window.numbersPanel().figure("volume"),
             QString::fromStdString(Figure(figures["volume"].toDouble())));
    QCOMPARE(bench.window.numbersPanel().figure("surface"),
             QString::fromStdString(Figure(figures["surface_area"].toDouble())));
    QCOMPARE(bench.window.numbersPanel().figure("width_c"),
             QString::fromStdString(Figure(figures["widths"].toArray()[2].toDouble())));
    // The saved distance reads back as the float the slider gave.
    QCOMPARE(static_cast<float>(figures["face_list"].toArray()[0].toObject()["distance"].toDouble()), moved);
    // The save inside measureSaved is what clears the modified mark set by the drag.
    QVERIFY(!bench.document().isModified());

    // The table shows the figures of the measured forms.
    const QString vanishes = bench.window.formsPanel().model().index(0, FormsModel::Vanishes).data().toString();
    const QJsonValue face = figures["face_list"].toArray()[0].toObject()["vanishes_at"];
    // A null vanishes_at stands for a face that no distance makes vanish, and the table spells it
    // as "never". Any other value is compared as text of six digits.
    QCOMPARE(vanishes, face.isNull() ? QString("never") : QString::fromStdString(GeneralNumber(face.toDouble(), 6)));
}

void WorkbenchTest::undoGivesThePreviousNumbersExactly()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QVERIFY(bench.window.openPath(BundledQuartz()));
    const QString first = bench.json();
    DistanceEditor* editor = bench.window.formsPanel().distanceEditor(6);
    // Three positions in one drag and then a single position in another row give two undo steps,
    // not four.
    DragSlider(*editor, {500, 520, 540});
    const QString second = bench.json();
    DragSlider(*bench.window.formsPanel().distanceEditor(12), {200});
    const QString third = bench.json();
    // Three different states are needed: were two of them alike, an undo that did nothing could
    // pass the checks below.
    QVERIFY(first != second && second != third);
    // One drag is one step, undone by Ctrl+Z and redone by Ctrl+Shift+Z.
    QCOMPARE(bench.document().undoStack().count(), 2);
    // Shortcuts reach only the active window, so the key sequences must wait for the activation.
    bench.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    QTest::keySequence(&bench.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(bench.json(), second);
    QTest::keySequence(&bench.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(bench.json(), first);
    // With both steps undone the document is back at the state it was opened in, and it counts as
    // unmodified without having been saved.
    QVERIFY(!bench.document().isModified());
    QTest::keySequence(&bench.window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(bench.json(), second);
    // The slider follows the history.
    QCOMPARE(static_cast<float>(editor->field()->value()), bench.document().rows()[6].distance);
}

// The bench answers the question about a structure file with its own request, whose 4 matches the
// `--bfdh 4` given to the program here. Change one and the other must follow, or the two lists of
// forms differ.
void WorkbenchTest::aStructureFileOpensAsItsForms()
{
    Bench bench;
    const QString cif = Write(bench.folder, "halite.cif", HaliteCif);
    QVERIFY2(bench.window.openPath(cif), qPrintable(bench.told.join("; ")));
    QVERIFY(bench.document().hasSymmetry());
    const Run run = RunProgram({"measure", cif, "--bfdh", "4", "--json"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray forms = Parsed(run.out.trimmed())["forms"].toArray();
    // One row per form, each with its multiplicity and share as measure gives them.
    QCOMPARE(bench.document().rows().size(), static_cast<std::size_t>(forms.size()));
    const FormsModel& model = bench.window.formsPanel().model();
    // Rows and JSON forms are paired by index, so the table must also keep the order in which
    // measure lists the forms.
    for (int row = 0; row < forms.size(); ++row) {
        const QJsonObject form = forms[row].toObject();
        const QJsonArray hkl = form["hkl"].toArray();
        QCOMPARE(model.index(row, FormsModel::Symbol).data().toString(),
                 QString("{%1 %2 %3}").arg(hkl[0].toInt()).arg(hkl[1].toInt()).arg(hkl[2].toInt()));
        QCOMPARE(model.index(row, FormsModel::Faces).data().toInt(), form["faces"].toInt());
        // The JSON gives the share as a fraction and the table as a percentage: 0.25 is multiplied
        // to 25, then written with two places and " %".
        QCOMPARE(model.index(row, FormsModel::Share).data().toString(),
                 QString::fromStdString(FixedNumber(100 * form["area_fraction"].toDouble(), 2)) + " %");
    }
    QCOMPARE(Parsed(bench.json())["volume"].toDouble(), Parsed(run.out.trimmed())["volume"].toDouble());
    // Saved as a description under its own name, never over the structure file.
    const QString saved = bench.measureSaved("halite.ind", {"--class", "m-3m"});
    // A description is given its class on the command line. The class m-3m is the point group of F
    // m -3 m, so the program groups the faces into the same forms as the window.
    QCOMPARE(bench.json(), saved);
    QFile original(cif);
    original.open(QIODevice::ReadOnly);
    QCOMPARE(original.readAll(), QByteArray(HaliteCif));
}

void WorkbenchTest::aSymmetryMakesTheRowsForms()
{
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    const QString faces = bench.json();
    // Class 32 has six operations, and the 18 faces fall into three orbits of six: 6 + 6 + 6 = 18.
    // So three rows replace eighteen without a face being added or lost.
    QVERIFY(bench.window.formsPanel().setSymmetryText("32"));
    // Prism, positive and negative rhombohedron.
    QCOMPARE(bench.document().rows().size(), std::size_t{3});
    const FormsModel& model = bench.window.formsPanel().model();
    QCOMPARE(model.index(0, FormsModel::Symbol).data().toString(), QString("{1 0 -1 0}"));
    QCOMPARE(model.index(0, FormsModel::Faces).data().toInt(), 6);
    QCOMPARE(model.index(1, FormsModel::Symbol).data().toString(), QString("{1 0 -1 1}"));
    // The same crystal, its forms now the orbits of 32.
    QCOMPARE(Parsed(bench.json())["volume"].toDouble(), Parsed(faces)["volume"].toDouble());
    // Row 1 is now a whole form, so this one drag moves all its faces together. Measure needs the
    // same class to list forms instead of single faces.
    DragSlider(*bench.window.formsPanel().distanceEditor(1), {400});
    QCOMPARE(bench.json(), bench.measureSaved("forms.ind", {"--class", "32"}));
    // An unknown symbol is refused with its reason, and nothing changes.
    const std::size_t rows = bench.document().rows().size();
    QVERIFY(!bench.window.formsPanel().setSymmetryText("Q99"));
    QVERIFY(!bench.window.formsPanel().problemText().isEmpty());
    QCOMPARE(bench.document().rows().size(), rows);
    // Back to faces.
    QVERIFY(bench.window.formsPanel().setSymmetryText("none"));
    // Giving up the symmetry splits the three forms into one row per face again, the moved
    // rhombohedron included.
    QCOMPARE(bench.document().rows().size(), std::size_t{18});
}

void WorkbenchTest::aClickedFaceSelectsItsRow()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QVERIFY(bench.window.openPath(BundledQuartz()));
    QVERIFY(bench.window.formsPanel().setSymmetryText("32"));
    CrystalView& view = bench.window.crystalView();
    const ViewPicture& picture = view.picture();
    int clicked = 0;
    // Where the picture put a label inside its face is inside that face.
    for (const PictureLabel& label : picture.labels) {
        // A label placed elsewhere does not lie on its face, so a click on it would say nothing
        // about that face.
        if (label.place != LabelPlace::InFace)
            continue;
        // The click goes to the middle of two opposite corners of the label's box: corners at
        // (100, 40) and (140, 60) give (120, 50).
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(qRound(label.box[0].x * 0.5 + label.box[2].x * 0.5),
                                                            qRound(label.box[0].y * 0.5 + label.box[2].y * 0.5)));
        QCOMPARE(bench.document().selectedFace(), label.face);
        // rowOfFace is indexed by the face number itself. The number 0 means that no face is
        // selected, so it must not be looked up as a face.
        const int row = bench.document().rowOfFace()[static_cast<std::size_t>(label.face)];
        QCOMPARE(bench.window.formsPanel().table()->currentIndex().row(), row);
        QVERIFY(!bench.window.numbersPanel().figure("face_area").isEmpty());
        ++clicked;
    }
    // Without a least number of clicks, a picture with no label inside a face would pass the loop
    // unchecked.
    QVERIFY(clicked >= 3);
    // Outside the crystal nothing is selected.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(bench.document().selectedFace(), 0);
}

void WorkbenchTest::labelsLieInTheirOwnFaces()
{
    // Each view: a label in a face lies in that face's polygon and in no
    // polygon drawn over it, so the label names the face a click there finds.
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    HeldCrystal crystal = bench.document().crystal();
    // The first view keeps its defaults. Each of the others changes one thing, but for the last,
    // which joins perspective with two turns.
    std::vector<ViewChoice> views(5);
    views[1].along = {0, 0, 1};
    views[2].front = {1, 0, 1};
    views[3].clinographic = true;
    views[4].perspective = 3.0f;
    views[4].turns = {{AxisY, 25}, {AxisZ, -40}};
    for (const ViewChoice& view : views) {
        for (double zoom : {1.0, 2.5}) {
            ViewPictureRequest request;
            request.size = {900, 700};
            request.zoom = zoom;
            request.labels = true;
            const ViewPicture picture = DrawViewPicture(crystal, view, request);
            int inFace = 0;
            for (const PictureLabel& label : picture.labels) {
                if (label.place != LabelPlace::InFace)
                    continue;
                // A face of the crystal is drawn as a convex polygon, so if the corners of the box
                // are in it, the whole box is. FaceAt gives the face that a click would find, so a
                // corner covered by another face fails too.
                for (const FlatPoint& corner : label.box)
                    QCOMPARE(FaceAt(picture, QPointF(corner.x, corner.y)), label.face);
                ++inFace;
            }
            // Each of the ten pictures, five views at two zooms, must have a label inside a face,
            // or its inner loop would have checked nothing.
            QVERIFY(inFace > 0);
        }
    }
}

void WorkbenchTest::aBadFileLeavesTheOpenCrystalUntouched()
{
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    // The drag leaves an unsaved change and an undo step, so a failed opening has something to
    // lose and the checks below can see it.
    DragSlider(*bench.window.formsPanel().distanceEditor(0), {250});
    const QString json = bench.json();
    const int steps = bench.document().undoStack().count();
    struct Case {
        const char* name;
        QByteArray bytes;   // empty: no such file
    };
    // The files fail at different points: one is not there, one is no description, one announces
    // three faces and gives one, and one has a space group but no cell.
    const Case cases[] = {
        {"missing.ind", {}},
        {"words.ind", "not a crystal at all\r\n"},
        {"short.ind", "1 1 1 90 90 90\r\n3\r\n1 0 0 1 1\r\n"},
        {"nocell.cif", "data_x\n_symmetry_space_group_name_H-M 'P 1'\n"},
    };
    for (const Case& each : cases) {
        const QString path = each.bytes.isEmpty() ? bench.folder.filePath(each.name)
                                                  : Write(bench.folder, each.name, each.bytes);
        // Messages pile up in the bench, so they are cleared for each file. Otherwise the count of
        // one would hold only for the first.
        bench.told.clear();
        QVERIFY2(!bench.window.openPath(path), each.name);
        // One line, naming the file, as the program's own message.
        QCOMPARE(bench.told.size(), 1);
        QVERIFY2(!bench.told[0].contains('\n'), qPrintable(bench.told[0]));
        QVERIFY2(bench.told[0].contains(each.name), qPrintable(bench.told[0]));
        const bool structure = QString(each.name).endsWith(".cif");
        const Run run = RunProgram(QStringList{"measure", path} + (structure ? QStringList{"--bfdh", "4"} : QStringList{}));
        // The window's message has to be part of what the program writes to stderr, not all of it,
        // so the program may put more around the same words.
        QVERIFY2(run.err.contains(bench.told[0]), qPrintable(run.err + " / " + bench.told[0]));
        QCOMPARE(bench.json(), json);
        QCOMPARE(bench.document().undoStack().count(), steps);
        QCOMPARE(QString::fromStdString(bench.document().state().file), BundledQuartz());
    }
}

void WorkbenchTest::anOpenCrystalKeepsTheLastClosedInGrey()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QVERIFY(bench.window.openPath(Write(bench.folder, "cube.ind", Cube)));
    const QString closed = bench.json();
    // Only the address is kept, to be compared later: the document must hold on to the very same
    // model while the crystal is open, not build an equal one.
    const CrystalModel* shown = bench.document().crystal().model.get();
    // Grey means equal red, green and blue, so one pixel that differs is enough. Every third pixel
    // each way is looked at, a ninth of the picture, which is enough for faces that fill large
    // areas.
    const auto coloured = [](const QImage& image) {
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() != c.green() || c.green() != c.blue())
                    return true;
            }
        return false;
    };
    // The closed cube must show colour first, or finding none later would prove nothing.
    QVERIFY(coloured(bench.window.crystalView().picture().image));
    // Without (0 0 1) the cube is open upwards.
    QAbstractItemModel& model = bench.window.formsPanel().model();
    // Row 4 is the fifth face of Cube, (0 0 1). Unchecking it takes it out of the shape but keeps
    // its row, so a single undo brings it back.
    QVERIFY(model.setData(model.index(4, FormsModel::Shown), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(bench.document().isOpen());
    QVERIFY2(bench.document().openProblem().find("towards [0 0 1]") != std::string::npos,
             bench.document().openProblem().c_str());
    QCOMPARE(bench.document().crystal().model.get(), shown);
    QVERIFY(!coloured(bench.window.crystalView().picture().image));
    // There is no line to give for an open crystal, while the figures below still show the last
    // closed one.
    QVERIFY(bench.json().isEmpty());
    QVERIFY(model.index(0, FormsModel::Symbol).data(Qt::BackgroundRole).isValid());
    // Its figures stay those of the cube, and the table says nothing of the open one.
    QCOMPARE(bench.window.numbersPanel().figure("volume"), QString::fromStdString(Figure(8)));
    QVERIFY(model.index(0, FormsModel::Share).data().toString().isEmpty());
    // Saving keeps the work, open or not; undo closes it again.
    bench.savePath = bench.folder.filePath("open.ind");
    QVERIFY(bench.window.saveAs());
    // The file holds the open shape, so the program cannot measure it and ends with 2. That shows
    // that what was saved is the work as it stands, not the grey cube.
    QCOMPARE(RunProgram({"measure", bench.savePath}).exitCode, 2);
    bench.document().undoStack().undo();
    QVERIFY(!bench.document().isOpen());
    QVERIFY(coloured(bench.window.crystalView().picture().image));
    QCOMPARE(Parsed(bench.json())["volume"].toDouble(), Parsed(closed)["volume"].toDouble());
}

void WorkbenchTest::addingAndRemovingFormsAreUndone()
{
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    QVERIFY(bench.window.formsPanel().setSymmetryText("32"));
    const QString three = bench.json();
    struct Case {
        const char* typed;
        bool added;
    };
    // {11-20}, {1 1 -2 0} and 1,1,-2,0 are one form, and so is 1 1 0, whose left-out third index
    // is -(1 + 1) = -2. In {2 1 -3 1} the first three add up to 0, so it is added; in {1 1 -1 1}
    // they add up to 1, so it is refused. 0 0 0 names no face.
    const Case cases[] = {{"{11-20}", false}, {"{1 1 -2 0}", false}, {"1,1,-2,0", false}, {"1 1 0", false},
                          {"{2 1 -3 1}", true}, {"{1 1 -1 1}", false}, {"x y z", false}, {"0 0 0", false}};
    // (1 1 -2 0) is not yet there; typed once it is there, so later spellings of it are refused.
    QVERIFY(bench.window.formsPanel().addForm("{11-20}"));
    for (const Case& each : cases) {
        const std::size_t rows = bench.document().rows().size();
        QCOMPARE(bench.window.formsPanel().addForm(each.typed), each.added);
        QCOMPARE(bench.document().rows().size(), rows + (each.added ? 1 : 0));
        // The problem text is empty exactly when the form was added, so a success must also clear
        // the reason left by the refusal before it.
        QCOMPARE(bench.window.formsPanel().problemText().isEmpty(), each.added);
    }
    // Three forms of quartz, {1 1 -2 0} added before the loop and {2 1 -3 1} in it make five. The
    // last has six faces, one for each operation of 32.
    QCOMPARE(bench.document().rows().size(), std::size_t{5});
    QCOMPARE(bench.window.formsPanel().model().index(4, FormsModel::Faces).data().toInt(), 6);
    bench.window.formsPanel().table()->selectRow(3);
    bench.window.formsPanel().removeSelected();
    QCOMPARE(bench.document().rows().size(), std::size_t{4});
    // Undoing the removal gives 5 rows, then the two additions go: 4, then 3. The loop stops there
    // so that nothing done before the first addition is undone.
    while (bench.document().undoStack().canUndo() && bench.document().rows().size() != 3)
        bench.document().undoStack().undo();
    QCOMPARE(bench.json(), three);
}

void WorkbenchTest::recentFilesAreKeptInTheGivenSettings()
{
    QTemporaryDir folder;
    const QString settings = folder.filePath("recent.ini");
    {
        // The inner block ends the first list before the second is read, so the names can only
        // come from the settings file.
        RecentFiles recent(settings);
        for (int i = 0; i < RecentFiles::Most + 3; ++i)
            recent.add(folder.filePath(QString("f%1.ind").arg(i)));
        // A name added again moves to the front and is not listed twice. Were Most 10, f0 to f12
        // would be added and f3 to f12 kept; f5 then goes first, with f12 behind it.
        recent.add(folder.filePath("f5.ind"));
    }
    const QStringList files = RecentFiles(settings).files();
    QCOMPARE(files.size(), RecentFiles::Most);
    QCOMPARE(files.front(), folder.filePath("f5.ind"));
    QCOMPARE(files[1], folder.filePath(QString("f%1.ind").arg(RecentFiles::Most + 2)));
    QCOMPARE(files.count(folder.filePath("f5.ind")), 1);
    // A window adds what it opens to its own list, and offers it.
    Bench bench;
    QVERIFY(bench.window.openPath(BundledQuartz()));
    // The bench's settings file lies in a new folder, so the list starts empty and holds just this
    // one file.
    QCOMPARE(bench.window.recentFiles().files(), QStringList{BundledQuartz()});
    QVERIFY(QFile::exists(bench.folder.filePath("workbench.ini")));
}

void WorkbenchTest::dragsTurnTheViewAsTurnsWould()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QVERIFY(bench.window.openPath(BundledQuartz()));
    CrystalView& view = bench.window.crystalView();
    const QPoint centre = view.rect().center();
    QTest::mousePress(&view, Qt::LeftButton, {}, centre);
    QTest::mouseMove(&view, centre + QPoint(60, 0));
    QTest::mouseMove(&view, centre + QPoint(60, 40));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, centre + QPoint(60, 40));
    // A drag is at most three turns, whatever its length, and selects nothing.
    const std::vector<TurnStep> turns = bench.document().view().turns;
    QVERIFY(!turns.empty() && turns.size() <= 3);
    QCOMPARE(bench.document().selectedFace(), 0);
    // The folded turns put the model where the drag's own turns put it.
    const auto turned = [&](const std::vector<TurnStep>& steps) {
        // The turns are applied to a copy, so the document's own model stays as it is for the
        // second call.
        CrystalModel model = *bench.document().crystal().model;
        ApplyTurns(model, steps);
        return model;
    };
    const CrystalModel folded = turned(turns);
    // A pixel of drag is half a degree: 60 to the right give 30 about Z, and 40 down give 20 about
    // Y. Turns do not commute, so they stand in the order of the two moves.
    const CrystalModel stepwise = turned({{AxisZ, -30.0f}, {AxisY, -20.0f}});
    // Vertices are numbered from 1 to vertexCount. The folded turns reach the same place by other
    // angles, so the coordinates agree only within float rounding, hence the tolerance.
    for (int v = 1; v <= folded.vertexCount; ++v) {
        QVERIFY(std::abs(folded.vertexTable[v].x - stepwise.vertexTable[v].x) < 1e-4);
        QVERIFY(std::abs(folded.vertexTable[v].y - stepwise.vertexTable[v].y) < 1e-4);
        QVERIFY(std::abs(folded.vertexTable[v].z - stepwise.vertexTable[v].z) < 1e-4);
    }
    // The wheel zooms and the right button moves the picture, not the crystal.
    QWheelEvent wheel(QPointF(centre), view.mapToGlobal(QPointF(centre)), {}, {0, 240}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // Qt counts 120 for one notch of a wheel, so the 240 of this event is two notches forward.
    QApplication::sendEvent(&view, &wheel);
    QVERIFY(view.zoom() > 1.3);
    QTest::mousePress(&view, Qt::RightButton, {}, centre);
    QTest::mouseMove(&view, centre + QPoint(30, 10));
    QTest::mouseRelease(&view, Qt::RightButton, {}, centre + QPoint(30, 10));
    QCOMPARE(view.pan(), QPointF(30, 10));
    // Neither the wheel nor the right button may add a turn to the view.
    QCOMPARE(bench.document().view().turns.size(), turns.size());
}

void WorkbenchTest::leavingWithChangesAsksFirst()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    const QString cube = Write(bench.folder, "cube.ind", Cube);
    QVERIFY(bench.window.openPath(cube));
    int asked = 0;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // This replaces the bench's own answer, Discard. The count and the answer are captured by
    // reference, so changing `answer` later changes what the next close is told.
    bench.window.prompts().saveBeforeLeaving = [&] {
        ++asked;
        return answer;
    };
    // Nothing changed: no question.
    QVERIFY(bench.window.close());
    QCOMPARE(asked, 0);
    // The accepted close has hidden the window, and it must be visible again for the check that
    // Cancel leaves it open.
    bench.window.show();
    DragSlider(*bench.window.formsPanel().distanceEditor(0), {700});
    // Cancel stays; Save writes the description it was opened from, then leaves.
    QVERIFY(!bench.window.close());
    QCOMPARE(asked, 1);
    QVERIFY(bench.window.isVisible());
    answer = QMessageBox::Save;
    // The bench's savePath is still empty here, so the save has to go to the path the cube was
    // opened from.
    QVERIFY(bench.window.close());
    QCOMPARE(asked, 2);
    const Run run = RunProgram({"measure", cube, "--json"});
    QCOMPARE(run.out.trimmed(), bench.json());
    // The untouched cube measures 2 x 2 x 2 = 8, so any other volume shows that the file was
    // really rewritten with the moved face.
    QVERIFY(Parsed(run.out)["volume"].toDouble() != 8.0);
}

void WorkbenchTest::aDroppedFileOpens()
{
    Bench bench;
    bench.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    // The events hold only a pointer to this data, so it must outlive them both.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(BundledQuartz())});
    QDragEnterEvent enter(QPoint(600, 400), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    // The events are sent straight to the window, without a real drag. On a real one Qt drops only
    // where the enter was accepted, so that is checked before the drop.
    QApplication::sendEvent(&bench.window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(600, 400), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bench.window, &drop);
    QCOMPARE(QString::fromStdString(bench.document().state().file), BundledQuartz());
    QCOMPARE(bench.document().rows().size(), std::size_t{18});
}

} // namespace quanvex

// This gives the program its main, which makes the application object and runs the tests. The
// class is declared in a source file, so its generated moc code has to be included here as well.
QTEST_MAIN(quanvex::WorkbenchTest)
#include "workbench_test.moc"
