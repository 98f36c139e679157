// The twin panel: a law typed into it is read with the command line's checks
// and messages (in the panel's words), and the twin it makes measures as
// `quanvex measure --twin-...` of the same description prints it; the faces
// of each individual are listed as the twin's pictures label them.

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "export/cairo_document.h"
#include "export/picture_module_loader.h"
#include "tests/workbench_panes/pane_fixtures.h"
#include "workbench/panes/face_label.h"
#include "workbench/panes/twin_panel.h"

// Lets a QVariant carry the optional law. QSignalSpy keeps signal arguments as QVariants, and the
// tests take the law back out with value<>().
Q_DECLARE_METATYPE(std::optional<quanvex::TwinRequest>)

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// An operation as typed: its kind, its indices and, for an axis, the angle's field.
struct Typed {
    TwinElement element;
    const char* indices;
    // Empty for a plane, and also for an axis whose angle is typed after the indices, as in
    // "0,0,1:30".
    const char* angle = "";
};

// Types the operations into the panel, each but the last added to the list,
// and the composition plane, then asks for the twin.
void Enter(TwinPanel& panel, const std::vector<Typed>& operations, const char* composition)
{
    // The loop clears this field for each operation, but a case without operations skips the loop,
    // and indices left from an earlier law would then be read as part of the new one.
    panel.indicesField()->clear();
    for (std::size_t n = 0; n < operations.size(); ++n) {
        // Relies on the order of the choice's entries: the plane at 0, the axis at 1.
        panel.elementChoice()->setCurrentIndex(operations[n].element == TwinElement::Axis ? 1 : 0);
        panel.indicesField()->clear();
        QTest::keyClicks(panel.indicesField(), operations[n].indices);
        panel.angleField()->clear();
        QTest::keyClicks(panel.angleField(), operations[n].angle);
        // The last operation stays in the fields without a click on Add, so the twin button has to
        // take it from there. Two turns thus arrive as one from the list and one from the fields.
        if (n + 1 < operations.size())
            QTest::mouseClick(panel.addButton(), Qt::LeftButton);
    }
    panel.compositionField()->clear();
    QTest::keyClicks(panel.compositionField(), composition);
    QTest::mouseClick(panel.twinButton(), Qt::LeftButton);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: find would match it at
    // every position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The program's one line on standard error in the panel's words.
QString InPanelWords(std::string line)
{
    // The line end goes first, since the help hint is looked for at the very end of the line.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    // The prefix is that of the build command alone, so messages to be compared must come from a
    // build run.
    const std::string command = "quanvex build: ", help = "; see quanvex --help";
    if (line.rfind(command, 0) == 0)
        line.erase(0, command.size());
    // The length is checked before the subtraction, which is unsigned and would wrap on a line
    // shorter than the hint.
    if (line.size() >= help.size() && line.compare(line.size() - help.size(), help.size(), help) == 0)
        line.erase(line.size() - help.size());
    // The longest phrases go first. Were "--twin-plane" replaced at the start, "one --twin-plane
    // or --twin-axis" would read "one twin plane or twin axis" and neither of the two longer
    // patterns would match any more.
    line = Replaced(line, "one --twin-plane or --twin-axis", "one twin plane or axis");
    line = Replaced(line, "--twin-plane or --twin-axis", "a twin plane or axis");
    line = Replaced(line, "--twin-plane", "twin plane");
    line = Replaced(line, "--twin-axis", "twin axis");
    line = Replaced(line, "--composition", "composition plane");
    return QString::fromStdString(line);
}

// One law in both forms, typed and as options; the two must be kept in step by hand. The name is
// what a failed check prints, and an empty composition means that none is typed.
struct LawCase {
    const char* name;
    std::vector<Typed> operations;
    const char* composition;
    std::vector<std::string> options;   // the same law on the command line
};

} // namespace

// QtTest runs the private slots in the order declared, except that initTestCase comes first and
// cleanupTestCase last. Each test makes its own panel and scratch directory, so none depends on
// another.
class TwinPanelTest : public QObject {
    Q_OBJECT

private slots:
    // The fonts the pictures found, given back: a leak checker sees none of them.
    void cleanupTestCase()
    {
        ReleaseFontCaches();
        ReleasePictureFonts();
    }
    void initTestCase() { qRegisterMetaType<std::optional<TwinRequest>>(); }
    void LawsMeasureAsTheProgramMeasuresThem();
    void BadEntriesAreRefusedWithTheProgramsMessage();
    void RemovingTheTwinGivesNone();
    void TheLawIsMadeAgainOnANewCrystal();
    void FaceLabelsAreThePictures();
};

void TwinPanelTest::LawsMeasureAsTheProgramMeasuresThem()
{
    // The last case gives its angle once in the angle field and once behind the indices; both must
    // come out as the option "0,0,1:30".
    const LawCase cases[] = {
        {"spinel", {{TwinElement::Mirror, "1,1,1"}}, "1,1,1", {"--twin-plane", "1,1,1", "--composition", "1,1,1"}},
        {"spinel off the centre", {{TwinElement::Mirror, "1,1,1"}}, "1,1,1:0.25",
         {"--twin-plane", "1,1,1", "--composition", "1,1,1:0.25"}},
        {"penetration by a turn", {{TwinElement::Axis, "1,1,1", "60"}}, "", {"--twin-axis", "1,1,1:60"}},
        {"two turns", {{TwinElement::Axis, "0,0,1", "30"}, {TwinElement::Axis, "0,0,1:30"}}, "",
         {"--twin-axis", "0,0,1:30", "--twin-axis", "0,0,1:30"}},
    };
    for (const LawCase& c : cases) {
        ScratchDirectory here;
        const HeldCrystal held = testing::HeldFrom(here, "oct.ind", testing::Octahedron);
        TwinPanel panel;
        panel.setCrystal(held);
        // Made after setCrystal, so that it counts only what Enter causes.
        QSignalSpy changed(&panel, &TwinPanel::twinChanged);
        Enter(panel, c.operations, c.composition);
        QVERIFY2(panel.problem().isEmpty(), qPrintable(panel.problem()));
        // One signal for the whole law: in the case of two turns the click on Add must not send
        // one of its own.
        QCOMPARE(changed.count(), 1);
        QVERIFY(panel.twin().has_value());
        const auto law = changed[0][0].value<std::optional<TwinRequest>>();
        QVERIFY(law.has_value());
        QCOMPARE(law->operations.size(), c.operations.size());

        std::vector<std::string> arguments = {"measure", "oct.ind", "--json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandOutcome run = RunCommand(here, arguments);
        QCOMPARE(run.exitCode, 0);
        const MeasureLine line = MeasureHeldTwin(*panel.twin());
        QVERIFY(line.problem.ok());
        // Compared as text, byte for byte, so number formats and key order count too. The program
        // ends its line with a newline that the panel's measure lacks.
        QVERIFY2(line.json + "\n" == run.out, c.name);

        // Each individual lists the faces the program measures on it.
        std::map<int, std::set<int>> measured;
        // The expected faces come from the program's output, not from the panel's twin, which
        // keeps the two sides of the comparison apart.
        const QJsonObject twin = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["twin"].toObject();
        for (const QJsonValue face : twin["faces"].toArray())
            measured[face["individual"].toInt()].insert(face["face"].toInt());
        QCOMPARE(panel.facesList()->topLevelItemCount(), twin["individuals"].toInt());
        // The position of a top-level item is the individual's number, counted from 0 as in the
        // program's output.
        for (int individual = 0; individual < panel.facesList()->topLevelItemCount(); ++individual) {
            const QTreeWidgetItem* item = panel.facesList()->topLevelItem(individual);
            std::set<int> listed;
            for (int k = 0; k < item->childCount(); ++k) {
                const int face = item->child(k)->data(0, Qt::UserRole).toInt();
                listed.insert(face);
                QCOMPARE(item->child(k)->text(0), FaceLabel(*held.model, face, individual));
                // Checks the primes without the help of FaceLabel: none for individual 0, one for
                // individual 1, and so on.
                QCOMPARE(item->child(k)->text(0).count(QChar(0x2032)), individual);
            }
            // Sets are compared, so the order of the list does not matter. An individual without
            // measured faces gets an empty set here and must list none.
            QVERIFY2(listed == measured[individual], c.name);
        }
    }
}

void TwinPanelTest::BadEntriesAreRefusedWithTheProgramsMessage()
{
    // An angle from its own field stands behind a colon in the option: "0,0,1" with "400" is
    // "0,0,1:400". In "1,0,0,1" the third index would have to be -(1 + 0) = -1.
    const LawCase cases[] = {
        {"two indices", {{TwinElement::Mirror, "1,1"}}, "", {"--twin-plane", "1,1"}},
        {"a fraction", {{TwinElement::Mirror, "1.5,1,1"}}, "", {"--twin-plane", "1.5,1,1"}},
        {"a plane with an angle", {{TwinElement::Mirror, "1,1,1:90"}}, "", {"--twin-plane", "1,1,1:90"}},
        {"four indices that disagree", {{TwinElement::Mirror, "1,0,0,1"}}, "", {"--twin-plane", "1,0,0,1"}},
        {"a full turn and more", {{TwinElement::Axis, "0,0,1", "400"}}, "", {"--twin-axis", "0,0,1:400"}},
        {"an angle that is no number", {{TwinElement::Axis, "0,0,1", "x"}}, "", {"--twin-axis", "0,0,1:x"}},
        {"a composition alone", {}, "1,1,1", {"--composition", "1,1,1"}},
        {"a contact twin of two", {{TwinElement::Mirror, "1,1,1"}, {TwinElement::Mirror, "1,-1,1"}}, "1,1,1",
         {"--twin-plane", "1,1,1", "--twin-plane", "1,-1,1", "--composition", "1,1,1"}},
        {"a distance that is no number", {{TwinElement::Mirror, "1,1,1"}}, "1,1,1:x",
         {"--twin-plane", "1,1,1", "--composition", "1,1,1:x"}},
        {"a composition plane that misses", {{TwinElement::Mirror, "1,1,1"}}, "1,1,1:100",
         {"--twin-plane", "1,1,1", "--composition", "1,1,1:100"}},
        {"a turn the crystal has", {{TwinElement::Axis, "0,0,1", "90"}}, "", {"--twin-axis", "0,0,1:90"}},
    };
    for (const LawCase& c : cases) {
        ScratchDirectory here;
        const HeldCrystal held = testing::HeldFrom(here, "oct.ind", testing::Octahedron);
        TwinPanel panel;
        panel.setCrystal(held);
        // A twin made before stays as it was.
        Enter(panel, {{TwinElement::Mirror, "1,1,1"}}, "");
        QVERIFY(panel.twin().has_value());
        // Made only now, as the first twin has already sent its signal.
        QSignalSpy changed(&panel, &TwinPanel::twinChanged);
        Enter(panel, c.operations, c.composition);
        QVERIFY2(changed.count() == 0, c.name);
        QVERIFY(panel.twin().has_value());
        // Still the first law, with one operation and no composition plane. In the contact twin of
        // two, a plane has been added to the list by now, yet the request must not show it.
        QCOMPARE(panel.request()->operations.size(), std::size_t{1});
        QVERIFY(!panel.request()->composition);

        std::vector<std::string> arguments = {"build", "oct.ind"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandOutcome run = RunCommand(here, arguments);
        QVERIFY2(run.exitCode != 0, c.name);
        // The whole message must agree once it is put in the panel's words, so a new wording in
        // the program may need a new replacement in InPanelWords.
        QCOMPARE(panel.problem(), InPanelWords(run.err));
    }
}

void TwinPanelTest::RemovingTheTwinGivesNone()
{
    ScratchDirectory here;
    TwinPanel panel;
    panel.setCrystal(testing::HeldFrom(here, "oct.ind", testing::Octahedron));
    QSignalSpy changed(&panel, &TwinPanel::twinChanged);
    QTest::mouseClick(panel.removeButton(), Qt::LeftButton);   // no twin yet: nothing changes
    Enter(panel, {{TwinElement::Mirror, "1,1,1"}}, "1,1,1");
    QTest::mouseClick(panel.removeButton(), Qt::LeftButton);
    // One signal for the twin made and one for its removal; a third would mean that the first
    // click, with no twin to remove, had sent one.
    QCOMPARE(changed.count(), 2);
    QVERIFY(changed[0][0].value<std::optional<TwinRequest>>().has_value());
    QVERIFY(!changed[1][0].value<std::optional<TwinRequest>>().has_value());
    QVERIFY(!panel.twin() && !panel.request());
    QCOMPARE(panel.facesList()->topLevelItemCount(), 0);
}

void TwinPanelTest::TheLawIsMadeAgainOnANewCrystal()
{
    ScratchDirectory here;
    TwinPanel panel;
    panel.setCrystal(testing::HeldFrom(here, "oct.ind", testing::Octahedron));
    Enter(panel, {{TwinElement::Mirror, "1,1,1"}}, "1,1,1:0.25");
    QVERIFY(panel.twin().has_value());
    QSignalSpy changed(&panel, &TwinPanel::twinChanged);
    // A smaller octahedron: the plane at 0.25 misses it.
    std::string smaller = testing::Octahedron;
    // Brings the distance from 1.0 down to 0.2, which is less than the 0.25 of the composition
    // plane.
    smaller = Replaced(smaller, " 1.0 3", " 0.2 3");
    const HeldCrystal small = testing::HeldFrom(here, "small.ind", smaller.c_str());
    panel.setCrystal(small);
    QVERIFY(!panel.twin());
    // The request outlives the twin it could not make, which is what lets the next crystal try it
    // again without any typing.
    QVERIFY(panel.request().has_value());
    QVERIFY(panel.problem().contains("misses the crystal"));
    panel.setCrystal(testing::HeldFrom(here, "oct.ind", testing::Octahedron));
    QVERIFY(panel.twin().has_value());
    QVERIFY(panel.problem().isEmpty());
    // Neither losing the twin nor making it again sends twinChanged, so whoever calls setCrystal
    // has to ask the panel for its twin afterwards.
    QCOMPARE(changed.count(), 0);
}

void TwinPanelTest::FaceLabelsAreThePictures()
{
    ScratchDirectory here;
    // Hexagonal axes take four indices; a bar over each negative one; indices
    // of two digits stand apart; a prime for each individual after the first.
    const HeldCrystal hexagonal = testing::HeldFrom(
        here, "hex.ind",
        "4.9 4.9 5.4 90 90 120\r\n9\r\n1 0 0 1 1\r\n0 1 0 1 1\r\n-1 1 0 1 1\r\n-1 0 0 1 1\r\n0 -1 0 1 1\r\n"
        "1 -1 0 1 1\r\n0 0 1 1.2 2\r\n0 0 -1 1.2 2\r\n1 0 1 1.1 3\r\n");
    const HeldCrystal cubic = testing::HeldFrom(
        here, "cube.ind",
        "5 5 5 90 90 90\r\n7\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 1\r\n0 -1 0 1 1\r\n0 0 1 1 1\r\n0 0 -1 1 1\r\n"
        "12 -1 3 5 2\r\n");
    // The bar is a combining character and follows the digit it covers: "1" and then the bar.
    const QString bar = QString(QChar(0x0305)), thin = QString(QChar(0x2009)), prime = QString(QChar(0x2032));
    // Faces count from 1 in the order of the description. Hexagonal face 4 is -1 0 0, whose extra
    // index is -(-1 + 0) = 1, hence 1-bar 0 1 0. The cubic crystal has 7 faces, so 8 and 0 are out
    // of range and give an empty label. The entries hold references, so both crystals must outlive
    // the table.
    const struct {
        const HeldCrystal& crystal;
        int face, individual;
        QString label;
    } labels[] = {
        {hexagonal, 1, 0, "(10" + QString("1") + bar + "0)"},
        {hexagonal, 4, 0, "(1" + bar + "010)"},
        {hexagonal, 9, 1, "(101" + bar + "1)" + prime},
        {hexagonal, 7, 2, "(0001)" + prime + prime},
        {cubic, 2, 0, "(1" + bar + "00)"},
        {cubic, 7, 1, "(12" + thin + "1" + bar + thin + "3)" + prime},
        {cubic, 8, 0, ""},
        {cubic, 0, 0, ""},
    };
    for (const auto& each : labels)
        QCOMPARE(FaceLabel(*each.crystal.model, each.face, each.individual), each.label);
}

} // namespace quanvex

// The panel is a widget and needs the application object that this main creates. The test class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(quanvex::TwinPanelTest)
#include "twin_panel_test.moc"
