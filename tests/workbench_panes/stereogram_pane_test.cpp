// The stereogram pane: a click where a pole is drawn names its face. Where
// each pole lies is worked out here from the face's normal in the cell and
// the frame the view sees it in (the direction looked down, c up), not from
// the pane's layout; the picture is looked at to see that the poles are
// drawn where the clicks find them.

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "export/cairo_document.h"
#include "export/picture_module_loader.h"
#include "api/twin.h"
#include "view/standard_views.h"
#include "workbench/panes/stereogram_pane.h"
#include "tests/workbench_panes/pane_fixtures.h"

namespace quanvex {
namespace {

using testing::ScratchDirectory;
using V = std::array<double, 3>;

V Normalised(V v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}
double Inner(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Outer(V a, V b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// The frame of a view of a cell with right angles (a, b, c along x, y, z):
// the direction looked down points at the viewer with c up, or, looking down
// c, b to the right.
struct Frame {
    V right, up, toward;
};

Frame FrameLookingDown(V toward)
{
    Frame frame;
    frame.toward = Normalised(toward);
    const V c{0, 0, 1};
    const double along = Inner(c, frame.toward);
    if (std::fabs(along) > 1 - 1e-12) {
        frame.right = {0, 1, 0};
        frame.up = Outer(frame.toward, frame.right);
        return frame;
    }
    frame.up = Normalised({c[0] - along * frame.toward[0], c[1] - along * frame.toward[1], c[2] - along * frame.toward[2]});
    frame.right = Outer(frame.up, frame.toward);
    return frame;
}

struct Projected {
    double x = 0, y = 0;
    bool upper = true;
};

// A direction on the unit primitive; a lower one where its mirror image in
// the upper hemisphere falls.
Projected Project(const Frame& frame, V direction, PoleProjection projection)
{
    const V n = Normalised(direction);
    const double z = Inner(n, frame.toward);
    const double lift = projection == PoleProjection::Stereographic ? 1 + std::fabs(z) : std::sqrt(1 + std::fabs(z));
    return {Inner(n, frame.right) / lift, Inner(n, frame.up) / lift, z > -1e-9};
}

// The stereogram picture puts the primitive's centre at the middle of the
// pane's largest centred square and its radius at 0.4 of the side; the
// picture test below sees the circle there.
QPointF PanePoint(const QWidget& pane, const Projected& p)
{
    const double side = std::min(pane.width(), pane.height());
    const double left = std::floor((pane.width() - side) / 2), top = std::floor((pane.height() - side) / 2);
    return {left + side * (0.5 + 0.4 * p.x), top + side * (0.5 - 0.4 * p.y)};
}

// The normal of (hkl) of a cell with right angles.
V PlaneNormal(const CrystalModel& model, int face)
{
    const MillerFace& f = model.faceList[face];
    return Normalised({f.h / model.cell.a, f.k / model.cell.b, f.l / model.cell.c});
}

struct Pole {
    int face = 0;
    int individual = 0;
    QPointF at;
    bool upper = true;
};

// The pole a click on pole's spot finds: a pole facing the viewer drawn on
// the same spot covers a lower one.
Pole Expected(const std::vector<Pole>& poles, const Pole& pole)
{
    for (const Pole& other : poles)
        if (other.upper && QLineF(other.at, pole.at).length() < 1.0)
            return other;
    return pole;
}

bool Alone(const std::vector<Pole>& poles, const Pole& pole, double room)
{
    for (const Pole& other : poles)
        if ((other.face != pole.face || other.individual != pole.individual) && QLineF(other.at, pole.at).length() < room)
            return false;
    return true;
}

int Lightness(const QImage& image, QPointF at)
{
    return qGray(image.pixel(qRound(at.x()), qRound(at.y())));
}

struct ViewCase {
    const char* name;
    ViewChoice view;
    std::optional<V> lookingDown;   // none: the standard stereogram, c at the centre
    PoleProjection projection;
};

std::vector<ViewCase> ViewCases()
{
    ViewChoice along100, along110, along111, front111, turnedBack;
    along100.along = {1, 0, 0};
    along110.along = {1, 1, 0};
    along111.along = {1, 1, 1};
    front111.front = {1, 1, 1};
    // (111) of the cell 4 4 6 is the direction (1/4, 1/4, 1/6).
    return {
        {"standard", ViewChoice{}, std::nullopt, PoleProjection::Stereographic},
        {"standard equal-area", ViewChoice{}, std::nullopt, PoleProjection::EqualArea},
        {"along 100", along100, V{4, 0, 0}, PoleProjection::Stereographic},
        {"along 110 equal-area", along110, V{4, 4, 0}, PoleProjection::EqualArea},
        {"along 111", along111, V{4, 4, 6}, PoleProjection::Stereographic},
        {"front 111 equal-area", front111, V{0.25, 0.25, 1.0 / 6}, PoleProjection::EqualArea},
    };
}

Frame FrameOf(const ViewCase& c)
{
    if (!c.lookingDown)
        return {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    return FrameLookingDown(*c.lookingDown);
}

std::vector<Pole> PolesOf(const QWidget& pane, const CrystalModel& model, const Frame& frame, PoleProjection projection)
{
    std::vector<Pole> poles;
    for (int face = 1; face <= model.faceCount; ++face) {
        const Projected p = Project(frame, PlaneNormal(model, face), projection);
        poles.push_back({face, 0, PanePoint(pane, p), p.upper});
    }
    return poles;
}

// A pane of the size on the offscreen screen, showing the crystal.
std::unique_ptr<StereogramPane> ShownPane(QSize size, const HeldCrystal& held)
{
    auto pane = std::make_unique<StereogramPane>();
    pane->resize(size);
    pane->show();
    if (!QTest::qWaitForWindowExposed(pane.get()))
        qFatal("the pane was not shown");
    pane->setCrystal(held);
    return pane;
}

} // namespace

class StereogramPaneTest : public QObject {
    Q_OBJECT

private slots:
    // The fonts the pictures found, given back: a leak checker sees none of them.
    void cleanupTestCase()
    {
        ReleaseFontCaches();
        ReleasePictureFonts();
    }
    void ClickOnAPoleNamesItsFace();
    void TurningTheViewMovesThePole();
    void PolesAreDrawnWhereClicksFindThem();
    void TwinPolesNameTheirIndividual();
    void SelectedFaceIsRinged();
};

void StereogramPaneTest::ClickOnAPoleNamesItsFace()
{
    ScratchDirectory here;
    const HeldCrystal held = testing::HeldFrom(here, "tetragonal.ind", testing::Tetragonal);
    // Wider than high: the picture is centred.
    const std::unique_ptr<StereogramPane> shown = ShownPane({430, 360}, held);
    StereogramPane& pane = *shown;
    int lowerFound = 0;
    for (const ViewCase& c : ViewCases()) {
        pane.setView(c.view);
        pane.setOptions({.projection = c.projection});
        const std::vector<Pole> poles = PolesOf(pane, *held.model, FrameOf(c), c.projection);
        for (const Pole& pole : poles) {
            QSignalSpy clicked(&pane, &StereogramPane::faceClicked);
            QTest::mouseClick(&pane, Qt::LeftButton, {}, pole.at.toPoint());
            const Pole expected = Expected(poles, pole);
            QVERIFY2(clicked.count() == 1, qPrintable(QString("%1: face %2").arg(c.name).arg(pole.face)));
            QCOMPARE(clicked[0][0].toInt(), expected.face);
            QCOMPARE(clicked[0][1].toInt(), 0);
            lowerFound += expected.upper ? 0 : 1;
        }
        // A click between the poles names none, nor does a right click on one.
        QSignalSpy clicked(&pane, &StereogramPane::faceClicked);
        for (const QPointF& spot : {QPointF(pane.width() / 2.0 + 0.37 * 144, pane.height() / 2.0 + 0.11 * 144),
                                    QPointF(5, 5)})
            if (std::all_of(poles.begin(), poles.end(),
                            [&](const Pole& p) { return QLineF(p.at, spot).length() > 2 * StereogramPane::PoleReach; }))
                QTest::mouseClick(&pane, Qt::LeftButton, {}, spot.toPoint());
        QTest::mouseClick(&pane, Qt::RightButton, {}, poles.front().at.toPoint());
        QCOMPARE(clicked.count(), 0);
    }
    // Some views show poles of the lower hemisphere on their own.
    QVERIFY(lowerFound > 0);
}

void StereogramPaneTest::TurningTheViewMovesThePole()
{
    ScratchDirectory here;
    const HeldCrystal held = testing::HeldFrom(here, "tetragonal.ind", testing::Tetragonal);
    const std::unique_ptr<StereogramPane> shown = ShownPane({360, 360}, held);
    StereogramPane& pane = *shown;
    // (001), face 5, is at the centre until the view looks down a; then it is at the top.
    const QPoint centre(180, 180), top(180, qRound(180 - 0.4 * 360));
    QSignalSpy clicked(&pane, &StereogramPane::faceClicked);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, centre);
    ViewChoice along;
    along.along = {1, 0, 0};
    pane.setView(along);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, top);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, centre);
    // A turn about the direction looked down turns the poles about the centre.
    along.turns = ParseTurnSpec("x:90").steps;
    pane.setView(along);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, top);
    QCOMPARE(clicked.count(), 4);
    QCOMPARE(clicked[0][0].toInt(), 5);
    QCOMPARE(clicked[1][0].toInt(), 5);
    QCOMPARE(clicked[2][0].toInt(), 1);   // (100) now faces the viewer
    QVERIFY(clicked[3][0].toInt() != 5);
    QVERIFY(clicked[3][0].toInt() == 3 || clicked[3][0].toInt() == 4);   // (010) or (0-10) turned to the top
}

void StereogramPaneTest::PolesAreDrawnWhereClicksFindThem()
{
    ScratchDirectory here;
    const HeldCrystal held = testing::HeldFrom(here, "tetragonal.ind", testing::Tetragonal);
    const std::unique_ptr<StereogramPane> shown = ShownPane({430, 360}, held);
    StereogramPane& pane = *shown;
    const ViewCase looking = ViewCases()[4];   // along 111: lower poles of their own
    pane.setView(looking.view);
    const QImage picture = pane.grab().toImage();
    QCOMPARE(picture.size(), QSize(430, 360));
    const std::vector<Pole> poles = PolesOf(pane, *held.model, FrameOf(looking), looking.projection);
    const double side = 360, markRadius = 0.01 * side;
    int upper = 0, lower = 0;
    for (const Pole& pole : poles) {
        if (!Alone(poles, pole, 4 * markRadius))
            continue;
        if (pole.upper) {
            // A dot in the face's colour.
            QVERIFY2(Lightness(picture, pole.at) < 200, qPrintable(QString("face %1").arg(pole.face)));
            ++upper;
        } else {
            // An open circle: paper at its centre, the face's colour on its ring.
            QVERIFY2(Lightness(picture, pole.at) > 240, qPrintable(QString("face %1").arg(pole.face)));
            int inked = 0;
            for (int k = 0; k < 8; ++k) {
                const double angle = k * std::numbers::pi / 4;
                const QPointF ring = pole.at + markRadius * QPointF(std::cos(angle), std::sin(angle));
                inked += Lightness(picture, ring) < 235 ? 1 : 0;
            }
            QVERIFY2(inked >= 4, qPrintable(QString("face %1").arg(pole.face)));
            ++lower;
        }
    }
    QVERIFY(upper >= 4);
    QVERIFY(lower >= 2);
    // The primitive, where the projection puts it: ink within a pixel and a
    // half of the circle, paper five pixels either side of it.
    const QPointF centre = PanePoint(pane, {});
    int paperBeside = 0;
    for (int k = 0; k < 16; ++k) {
        const double angle = (k + 0.5) * std::numbers::pi / 8;
        const QPointF outward(std::cos(angle), -std::sin(angle));
        int darkest = 255;
        for (double reach = -1.5; reach <= 1.5; reach += 0.5)
            darkest = std::min(darkest, Lightness(picture, centre + (0.4 * side + reach) * outward));
        QVERIFY2(darkest < 215, qPrintable(QString("angle %1").arg(angle)));
        paperBeside += Lightness(picture, centre + (0.4 * side - 5) * outward) > 250 &&
                               Lightness(picture, centre + (0.4 * side + 5) * outward) > 250
                           ? 1
                           : 0;
    }
    QVERIFY(paperBeside >= 12);
}

void StereogramPaneTest::TwinPolesNameTheirIndividual()
{
    ScratchDirectory here;
    const HeldCrystal held = testing::HeldFrom(here, "oct.ind", testing::Octahedron);
    TwinRequest spinel;
    spinel.operations.push_back({TwinElement::Mirror, {1, 1, 1}});
    spinel.composition = CompositionPlane{{1, 1, 1}, 0};
    const HeldTwinResult made = TwinOfHeld(held, spinel);
    QVERIFY(made.ok());
    const std::unique_ptr<StereogramPane> shown = ShownPane({400, 400}, held);
    StereogramPane& pane = *shown;
    pane.setTwin(made.twin);
    const Frame frame = FrameOf(ViewCases()[0]);
    std::vector<Pole> poles = PolesOf(pane, *held.model, frame, PoleProjection::Stereographic);
    // The second individual: every face mirrored across (111).
    const V m = Normalised({1, 1, 1});
    for (int face = 1; face <= held.model->faceCount; ++face) {
        const V n = PlaneNormal(*held.model, face);
        const double along = Inner(n, m);
        const Projected p = Project(frame, {n[0] - 2 * along * m[0], n[1] - 2 * along * m[1], n[2] - 2 * along * m[2]},
                                    PoleProjection::Stereographic);
        poles.push_back({face, 1, PanePoint(pane, p), p.upper});
    }
    int second = 0;
    for (const Pole& pole : poles) {
        if (pole.individual != 1 || !pole.upper || !Alone(poles, pole, 2 * StereogramPane::PoleReach))
            continue;
        QSignalSpy clicked(&pane, &StereogramPane::faceClicked);
        QTest::mouseClick(&pane, Qt::LeftButton, {}, pole.at.toPoint());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toInt(), pole.face);
        QCOMPARE(clicked[0][1].toInt(), 1);
        ++second;
    }
    QVERIFY(second >= 3);
    // Back to the crystal alone: the same spots name nothing.
    pane.setTwin(std::nullopt);
    QSignalSpy clicked(&pane, &StereogramPane::faceClicked);
    for (const Pole& pole : poles)
        if (pole.individual == 1 && Alone(poles, pole, 2 * StereogramPane::PoleReach))
            QTest::mouseClick(&pane, Qt::LeftButton, {}, pole.at.toPoint());
    QCOMPARE(clicked.count(), 0);
}

void StereogramPaneTest::SelectedFaceIsRinged()
{
    ScratchDirectory here;
    const HeldCrystal held = testing::HeldFrom(here, "tetragonal.ind", testing::Tetragonal);
    const std::unique_ptr<StereogramPane> shown = ShownPane({360, 360}, held);
    StereogramPane& pane = *shown;
    const std::vector<Pole> poles = PolesOf(pane, *held.model, FrameOf(ViewCases()[0]), PoleProjection::Stereographic);
    const QColor highlight = pane.palette().color(QPalette::Highlight);
    // Pixels of the highlight's colour on a ring round the pole of (111), face 7.
    const auto ringed = [&](const QImage& picture) {
        int count = 0;
        const double ring = 0.01 * 360 + 4;
        for (int k = 0; k < 36; ++k) {
            const QPointF at = poles[6].at + ring * QPointF(std::cos(k * std::numbers::pi / 18), std::sin(k * std::numbers::pi / 18));
            const QColor seen = picture.pixelColor(qRound(at.x()), qRound(at.y()));
            count += std::abs(seen.red() - highlight.red()) + std::abs(seen.green() - highlight.green()) +
                             std::abs(seen.blue() - highlight.blue()) < 60
                         ? 1
                         : 0;
        }
        return count;
    };
    QCOMPARE(ringed(pane.grab().toImage()), 0);
    pane.setSelectedFace(7);
    QVERIFY(ringed(pane.grab().toImage()) >= 24);
    // (11-1), face 8, lies under (111); (1-11), face 9, does not.
    pane.setSelectedFace(8);
    QVERIFY(ringed(pane.grab().toImage()) >= 24);
    pane.setSelectedFace(9);
    QCOMPARE(ringed(pane.grab().toImage()), 0);
    pane.setSelectedFace(0);
    QCOMPARE(ringed(pane.grab().toImage()), 0);
}

} // namespace quanvex

QTEST_MAIN(quanvex::StereogramPaneTest)
#include "stereogram_pane_test.moc"
