/*
 * Checks the geometry functions that decide which screen the panel belongs to, where it first
 * appears, whether a reported content height is worth applying and how the frame changes for it.
 * They take plain rectangles and numbers, so invented screens suffice and no GUI application is
 * created. Table tests pair a data slot with the slot it feeds, and the columns are fetched by
 * name and exact type.
 */
#include "ui/panel/PanelPlacement.h"

#include <QTest>
#include <limits>

using namespace vellumora;
using namespace vellumora::panel;

namespace {

using OptionalIndex = std::optional<std::size_t>;
using OptionalHeight = std::optional<qreal>;

// Two screens side by side: a 1440 x 900 primary one with a 25-pixel bar at its top, and a
// 1920 x 1080 one to its right, its top 100 pixels higher.
ScreenLayout twoScreens(QPointF pointer, std::optional<std::size_t> primary = 0)
{
    // A screen is its full geometry followed by the area left for windows. The two differ only on
    // the primary screen, where the bar takes 25 of the 900 pixels and leaves 875.
    return {{{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)},
             {QRectF(1440, -100, 1920, 1080), QRectF(1440, -100, 1920, 1080)}},
            primary,
            pointer};
}

} // namespace

// Table columns and QFETCH need these types to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(ScreenLayout)
Q_DECLARE_METATYPE(OptionalIndex)
Q_DECLARE_METATYPE(OptionalHeight)

class PanelPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void screenUnderPointer_data();
    void screenUnderPointer();
    void visiblePanelKeepsItsScreen();
    void showingFrame_data();
    void showingFrame();
    void heightToApply_data();
    void heightToApply();
    void resizedFrame_data();
    void resizedFrame();
};

void PanelPlacementTest::screenUnderPointer_data()
{
    QTest::addColumn<ScreenLayout>("layout");
    QTest::addColumn<OptionalIndex>("expected");

    QTest::newRow("on the primary screen") << twoScreens({700, 400}) << OptionalIndex(0);
    QTest::newRow("on the second screen") << twoScreens({2000, -50}) << OptionalIndex(1);
    QTest::newRow("on the bar, outside the available area")
        << twoScreens({700, 10}) << OptionalIndex(0);
    // The screens meet at x 1440. QRectF::contains counts a point on the edge as inside, so that
    // test alone would accept the first screen; the expected index needs the right edge to be
    // excluded.
    QTest::newRow("right edge belongs to the next screen")
        << twoScreens({1440, 400}) << OptionalIndex(1);
    // Neither screen holds the pointer: y 950 is below the primary screen's bottom at 900, and x
    // 700 is left of the second screen. Naming index 1 as primary tells this fallback apart from
    // the one to the first screen.
    QTest::newRow("between screens: the primary one")
        << twoScreens({700, 950}, 1) << OptionalIndex(1);
    QTest::newRow("between screens without a primary: the first")
        << twoScreens({700, 950}, std::nullopt) << OptionalIndex(0);
    QTest::newRow("no screens") << ScreenLayout{{}, std::nullopt, {0, 0}} << OptionalIndex();
}

void PanelPlacementTest::screenUnderPointer()
{
    QFETCH(ScreenLayout, layout);
    QFETCH(OptionalIndex, expected);

    // Qualified because the slot of the same name would otherwise hide the function under test.
    QCOMPARE(panel::screenUnderPointer(layout), expected);
}

void PanelPlacementTest::visiblePanelKeepsItsScreen()
{
    const QRectF panelOnPrimary(480, 200, 480, 120);

    // The pointer is on the second screen, yet the panel's own position decides.
    QCOMPARE(screenHoldingPanel(twoScreens({2000, 500}), panelOnPrimary), OptionalIndex(0));
    // A panel dragged off every screen follows the pointer again.
    QCOMPARE(screenHoldingPanel(twoScreens({2000, 500}), QRectF(0, 2000, 480, 56)),
             OptionalIndex(1));
}

void PanelPlacementTest::showingFrame_data()
{
    QTest::addColumn<QRectF>("available");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QRectF>("expected");

    // Top edge a fifth of the available height down: 875 / 5 = 175 below y 0.
    QTest::newRow("first showing")
        << QRectF(0, 0, 1440, 875) << qreal(56) << QRectF(480, 175, 480, 56);
    QTest::newRow("available area below a bar")
        << QRectF(0, 25, 1440, 875) << qreal(56) << QRectF(480, 200, 480, 56);
    // Centred across the area, 1440 + (1920 - 480) / 2 = 2160, and a fifth of the way down it,
    // -100 + 1080 / 5 = 116.
    QTest::newRow("second screen with a negative top")
        << QRectF(1440, -100, 1920, 1080) << qreal(120) << QRectF(2160, 116, 480, 120);
    // Centring would give 100 + (400 - 480) / 2 = 60, which is outside the area, so the left edge
    // is held at 100.
    QTest::newRow("narrow screen: left edge, overhanging")
        << QRectF(100, 0, 400, 600) << qreal(56) << QRectF(100, 120, 480, 56);
    QTest::newRow("exactly as wide as the panel")
        << QRectF(10, 0, 480, 600) << qreal(56) << QRectF(10, 120, 480, 56);
    // A fifth down is 100, but 100 + 420 = 520 passes the bottom at 500, so the top moves up to
    // 80.
    QTest::newRow("tall panel pushed up onto the area")
        << QRectF(0, 0, 1440, 500) << qreal(420) << QRectF(480, 80, 480, 420);
    // Fitting the bottom edge would put the top at 330 - 420 = -90. The limit at the area's top,
    // 30, takes precedence.
    QTest::newRow("taller than the area: top edge wins")
        << QRectF(0, 30, 1440, 300) << qreal(420) << QRectF(480, 30, 480, 420);
}

void PanelPlacementTest::showingFrame()
{
    QFETCH(QRectF, available);
    QFETCH(qreal, height);
    QFETCH(QRectF, expected);

    QCOMPARE(panel::showingFrame(available, height), expected);
}

void PanelPlacementTest::heightToApply_data()
{
    QTest::addColumn<qreal>("reported");
    QTest::addColumn<qreal>("current");
    QTest::addColumn<OptionalHeight>("expected");

    const qreal notANumber = std::numeric_limits<qreal>::quiet_NaN();
    QTest::newRow("grows") << qreal(120) << qreal(56) << OptionalHeight(120);
    QTest::newRow("shrinks") << qreal(56) << qreal(207) << OptionalHeight(56);
    QTest::newRow("within half a pixel above") << qreal(56.3) << qreal(56) << OptionalHeight();
    QTest::newRow("within half a pixel of 400") << qreal(400.4) << qreal(400) << OptionalHeight();
    // The difference must exceed half a pixel: 56.5 against 56 is still ignored, while 57 is
    // applied.
    QTest::newRow("exactly half a pixel") << qreal(56.5) << qreal(56) << OptionalHeight();
    QTest::newRow("one pixel more") << qreal(57) << qreal(56) << OptionalHeight(57);
    QTest::newRow("below the search row") << qreal(30) << qreal(120) << OptionalHeight(56);
    // The reported height is limited to 56 before it is compared, so it equals the current one and
    // nothing changes. Comparing the raw 30 first would ask for a pointless change.
    QTest::newRow("below the search row while collapsed")
        << qreal(30) << qreal(56) << OptionalHeight();
    QTest::newRow("above the available height") << qreal(5000) << qreal(56) << OptionalHeight(875);
    QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity() << qreal(56)
                              << OptionalHeight(875);
    QTest::newRow("not a number") << notANumber << qreal(120) << OptionalHeight();
}

void PanelPlacementTest::heightToApply()
{
    QFETCH(qreal, reported);
    QFETCH(qreal, current);
    QFETCH(OptionalHeight, expected);

    QCOMPARE(panel::heightToApply(reported, current, 875), expected);
}

void PanelPlacementTest::resizedFrame_data()
{
    QTest::addColumn<QRectF>("current");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QRectF>("expected");

    const QRectF available(0, 0, 1440, 875);
    QTest::newRow("grows downwards, top edge kept")
        << QRectF(480, 175, 480, 56) << qreal(220) << QRectF(480, 175, 480, 220);
    QTest::newRow("shrinks upwards, top edge kept")
        << QRectF(480, 175, 480, 420) << qreal(56) << QRectF(480, 175, 480, 56);
    QTest::newRow("dragged panel keeps its left edge")
        << QRectF(13, 175, 480, 56) << qreal(120) << QRectF(13, 175, 480, 120);
    // 700 + 300 = 1000 passes the bottom at 875, so the top moves up to 875 - 300 = 575.
    QTest::newRow("near the bottom: pushed up onto the area")
        << QRectF(480, 700, 480, 56) << qreal(300) << QRectF(480, 575, 480, 300);
    QTest::newRow("as tall as the area")
        << QRectF(480, 700, 480, 56) << qreal(875) << QRectF(480, 0, 480, 875);
}

void PanelPlacementTest::resizedFrame()
{
    QFETCH(QRectF, current);
    QFETCH(qreal, height);
    QFETCH(QRectF, expected);

    QCOMPARE(panel::resizedFrame(current, height, QRectF(0, 0, 1440, 875)), expected);
}

QTEST_GUILESS_MAIN(PanelPlacementTest)
#include "tst_PanelPlacement.moc"
