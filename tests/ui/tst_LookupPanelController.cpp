/*
 * Checks where the panel window appears, how it follows the height its content reports, and how it
 * goes away, with fakes for the screens, the click-away monitor and the focus return. Tests drive
 * the controller by toggling, hiding and reporting heights, then compare the window's geometry and
 * count dismissals. The screen layout and the monitor's state are shared with the fixture, so a
 * test can move the pointer or read the number of watches after construction. A click away merely
 * posts a check, so those tests run the posted work themselves.
 */
#include "tests/support/FakeClickAwayMonitor.h"
#include "tests/support/FakeFocusReturn.h"
#include "tests/support/PostedWork.h"
#include "ui/panel/LookupPanel.h"
#include "ui/panel/LookupPanelController.h"

#include <QTest>
#include <memory>

using namespace vellumora;
using namespace vellumora::panel;
using test::FakeClickAwayMonitor;
using test::FakeFocusReturn;

namespace {

// The primary screen, 1440 x 900 with a 25-pixel bar at its top, and a second one below it.
ScreenLayout stackedScreens(QPointF pointer)
{
    // Each screen is given as its full area and its available area, followed by the index of the
    // primary screen and the pointer. The second screen is narrower, so below the first one the
    // strip from x = 1280 to 1440 belongs to neither.
    return {{{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)},
             {QRectF(0, 900, 1280, 800), QRectF(0, 900, 1280, 800)}},
            0,
            pointer};
}

// A controller over a plain content widget, fake screens and a fake click-away monitor.
struct ControllerFixture {
    // The controller takes ownership of the content and the monitor, so the fixture keeps shared
    // pointers to the monitor's state and the layout. The layout is read anew on each call, which
    // lets a test replace it later. Both pointers are declared before the controller, which is
    // built from them.
    explicit ControllerFixture(WindowPlacement placement = WindowPlacement::byApplication,
                               ScreenLayout layout = stackedScreens({700, 400}))
        : monitor(std::make_shared<FakeClickAwayMonitor::State>())
        , screens(std::make_shared<ScreenLayout>(std::move(layout)))
        , controller(
              std::make_unique<QWidget>(), std::make_unique<FakeClickAwayMonitor>(monitor), nullptr,
              std::make_unique<ToolkitWindowActivation>(), [layout = screens] { return *layout; },
              placement)
    {
        QObject::connect(&controller, &LookupPanelController::dismissed, [this] { ++dismissals; });
    }

    [[nodiscard]] QRect frame() const { return controller.panel().geometry(); }
    // The content widget's place in the window, and the part of the window that takes input.
    [[nodiscard]] QRect card() const
    {
        // The content was moved into the controller, so it is found again as a direct child of the
        // panel.
        return controller.panel()
            .findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
            ->geometry();
    }
    // A widget without a mask gives an empty rectangle, so a match also proves that a mask is set.
    [[nodiscard]] QRect inputArea() const { return controller.panel().mask().boundingRect(); }

    std::shared_ptr<FakeClickAwayMonitor::State> monitor;
    std::shared_ptr<ScreenLayout> screens;
    LookupPanelController controller;
    int dismissals = 0;
};

} // namespace

class LookupPanelControllerTest : public QObject {
    Q_OBJECT

private slots:
    void panelIsAFramelessToolWindowOnTop();
    void firstShowingIsCentredAFifthDown();
    void pointerOnNoScreenShowsOnThePrimary();
    void togglingShowsHidesAndShowsWithOneWatch();
    void hideOfAHiddenPanelDoesNothing();
    void closingThePanelHidesAndDismisses();
    void growingKeepsTheTopEdge();
    void growingNearTheBottomPushesThePanelUp();
    void hugeReportFillsTheAvailableHeight();
    void reportWhileHiddenIsUsedAtTheNextShowing();
    void compositorPlacedWindowKeepsItsHeightAndTheCardGrowsInside_data();
    void compositorPlacedWindowKeepsItsHeightAndTheCardGrowsInside();
    void visiblePanelStaysOnItsScreenWhenThePointerMoves();
    void clickAwayHidesAMomentLater();
    void lateClickAwayCheckAfterAHideDoesNothing();
    void destroyedControllerStopsWatchingWithoutDismissing();
    void focusIsNotedBeforeShowingAndGivenBackBeforeDismissing();
    void focusStaysWhenAnotherWindowOfOursTakesOver();
};

void LookupPanelControllerTest::panelIsAFramelessToolWindowOnTop()
{
    ControllerFixture fixture;
    const Qt::WindowFlags flags = fixture.controller.panel().windowFlags();

    // Window types share bits: Tool contains those of Dialog and Popup. The whole type field is
    // therefore compared, not a single flag.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The panel has to take the keyboard focus, since the user types into it.
    QVERIFY(!flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(fixture.controller.panel().testAttribute(Qt::WA_TranslucentBackground));
}

void LookupPanelControllerTest::firstShowingIsCentredAFifthDown()
{
    ControllerFixture fixture;

    fixture.controller.toggle();

    QVERIFY(fixture.controller.isVisible());
    // 25 + 875 / 5 = 200; (1440 - 480) / 2 = 480.
    QCOMPARE(fixture.frame(), QRect(480, 200, 480, 56));
    QCOMPARE(fixture.monitor->active, 1);
}

void LookupPanelControllerTest::pointerOnNoScreenShowsOnThePrimary()
{
    ControllerFixture fixture;
    *fixture.screens = stackedScreens({1350, 1200});

    // The pointer at (1350, 1200) is below the first screen and right of the second, which ends at
    // x = 1280. The frame is therefore the one of the first showing on the primary screen.
    fixture.controller.toggle();

    QCOMPARE(fixture.frame(), QRect(480, 200, 480, 56));
}

void LookupPanelControllerTest::togglingShowsHidesAndShowsWithOneWatch()
{
    ControllerFixture fixture;

    fixture.controller.toggle();
    // The second toggle finds the panel visible and so hides it, which ends the watch and
    // dismisses once.
    fixture.controller.toggle();
    QVERIFY(!fixture.controller.isVisible());
    QCOMPARE(fixture.dismissals, 1);
    QCOMPARE(fixture.monitor->active, 0);

    fixture.controller.toggle();
    QVERIFY(fixture.controller.isVisible());
    // Two watches were started in turn, but at most one was active at a time: hiding must stop the
    // old one before a showing starts the next.
    QCOMPARE(fixture.monitor->started, 2);
    QCOMPARE(fixture.monitor->mostActive, 1);
    QCOMPARE(fixture.dismissals, 1);
}

void LookupPanelControllerTest::hideOfAHiddenPanelDoesNothing()
{
    ControllerFixture fixture;

    // Of the three hides, just the one that meets a visible panel counts; the others come before
    // the first showing and after the panel has gone.
    fixture.controller.hide();
    fixture.controller.toggle();
    fixture.controller.hide();
    fixture.controller.hide();

    QCOMPARE(fixture.dismissals, 1);
}

void LookupPanelControllerTest::closingThePanelHidesAndDismisses()
{
    ControllerFixture fixture;
    fixture.controller.toggle();

    // Accepted: a refusal would stop the application's quitting.
    QVERIFY(fixture.controller.panel().close());

    QVERIFY(!fixture.controller.isVisible());
    QCOMPARE(fixture.dismissals, 1);
    QCOMPARE(fixture.monitor->active, 0);
}

void LookupPanelControllerTest::growingKeepsTheTopEdge()
{
    ControllerFixture fixture;
    fixture.controller.toggle();

    fixture.controller.applyContentHeight(220);
    QCOMPARE(fixture.frame(), QRect(480, 200, 480, 220));

    // 220.3 becomes 220: the reported height is rounded to the nearest pixel, not up to 221.
    fixture.controller.applyContentHeight(56.3 + 164);
    QCOMPARE(fixture.frame().height(), 220);

    // A report below 56 is raised to 56, the least height of the panel, and the top edge stays at
    // 200.
    fixture.controller.applyContentHeight(30);
    QCOMPARE(fixture.frame(), QRect(480, 200, 480, 56));
}

void LookupPanelControllerTest::growingNearTheBottomPushesThePanelUp()
{
    ControllerFixture fixture;
    fixture.controller.toggle();
    fixture.controller.panel().move(480, 800);

    // From y = 800 the grown panel would reach 1100, past the screen's end at 900, so its top
    // moves up to 900 - 300 = 600.
    fixture.controller.applyContentHeight(300);

    QCOMPARE(fixture.frame(), QRect(480, 600, 480, 300));
}

void LookupPanelControllerTest::hugeReportFillsTheAvailableHeight()
{
    ControllerFixture fixture;
    fixture.controller.toggle();

    fixture.controller.applyContentHeight(5000);

    // The height is cut to the available 875 and the top lands at 25, just under the bar.
    QCOMPARE(fixture.frame(), QRect(480, 25, 480, 875));
}

void LookupPanelControllerTest::reportWhileHiddenIsUsedAtTheNextShowing()
{
    ControllerFixture fixture;

    // Reporting a height must not show the panel; the value is kept for the next showing.
    fixture.controller.applyContentHeight(120);
    QVERIFY(!fixture.controller.isVisible());

    fixture.controller.toggle();
    QCOMPARE(fixture.frame(), QRect(480, 200, 480, 120));
}

void LookupPanelControllerTest::compositorPlacedWindowKeepsItsHeightAndTheCardGrowsInside_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("grownCardHeight"); // after a report of 350

    QTest::newRow("room for the whole card") << QRectF(0, 0, 1280, 720) << 420 << 350;
    // The screen is the limit for both: the usual window height of 420 and the report of 350 each
    // come down to 300.
    QTest::newRow("a screen lower than the card") << QRectF(0, 0, 1280, 300) << 300 << 300;
}

void LookupPanelControllerTest::compositorPlacedWindowKeepsItsHeightAndTheCardGrowsInside()
{
    QFETCH(QRectF, screen);
    QFETCH(int, windowHeight);
    QFETCH(int, grownCardHeight);
    // The screen has no bar, so its full and available areas are the same, and the pointer rests
    // in its middle.
    ControllerFixture fixture(WindowPlacement::byCompositor,
                              {{{screen, screen}}, 0, screen.center()});
    fixture.controller.toggle();
    const QRect window = fixture.frame();
    QCOMPARE(window.size(), QSize(480, windowHeight));
    QCOMPARE(fixture.card(), QRect(0, 0, 480, 56));
    // The window is taller than the card from the start. The mask limits input to the card, so the
    // empty part below it takes no clicks.
    QCOMPARE(fixture.inputArea(), QRect(0, 0, 480, 56));

    // The window's frame stays as it was; the card and the mask must grow together, or part of the
    // card could not be clicked.
    fixture.controller.applyContentHeight(350);

    // Wherever the compositor put the window, the card grows only inside it.
    QCOMPARE(fixture.frame(), window);
    QCOMPARE(fixture.card(), QRect(0, 0, 480, grownCardHeight));
    QCOMPARE(fixture.inputArea(), QRect(0, 0, 480, grownCardHeight));
}

void LookupPanelControllerTest::visiblePanelStaysOnItsScreenWhenThePointerMoves()
{
    ControllerFixture fixture;
    fixture.controller.toggle();
    fixture.controller.panel().move(480, 700);
    // The pointer rests on the lower screen while the user types.
    *fixture.screens = stackedScreens({600, 1300});

    // From y = 700 a height of 420 would reach 1120. The upper screen ends at 900, so the top
    // becomes 900 - 420 = 480, although the pointer is on the lower screen.
    fixture.controller.applyContentHeight(420);

    // Kept on the upper screen's area rather than pushed onto the lower one.
    QCOMPARE(fixture.frame(), QRect(480, 480, 480, 420));
}

void LookupPanelControllerTest::clickAwayHidesAMomentLater()
{
    ControllerFixture fixture;
    fixture.controller.toggle();

    // The report does not hide the panel itself; it posts a check that runs with the next round of
    // posted work.
    fixture.monitor->report();
    QVERIFY(fixture.controller.isVisible());
    QCOMPARE(fixture.dismissals, 0);

    test::runPostedWork();
    QVERIFY(!fixture.controller.isVisible());
    QCOMPARE(fixture.dismissals, 1);
    QCOMPARE(fixture.monitor->active, 0);
}

void LookupPanelControllerTest::lateClickAwayCheckAfterAHideDoesNothing()
{
    ControllerFixture fixture;
    fixture.controller.toggle();

    // Two reports leave two checks waiting when hide() dismisses the panel. Both then find it
    // hidden and must not dismiss again.
    const std::function<void()> report = fixture.monitor->report;
    report();
    report();
    fixture.controller.hide();
    test::runPostedWork();

    QCOMPARE(fixture.dismissals, 1);
}

void LookupPanelControllerTest::destroyedControllerStopsWatchingWithoutDismissing()
{
    auto fixture = std::make_unique<ControllerFixture>();
    fixture->controller.toggle();
    // The monitor's state and the callback are copied out first, because the fixture that holds
    // them is destroyed while a check is still pending.
    const std::shared_ptr<FakeClickAwayMonitor::State> monitor = fixture->monitor;
    const std::function<void()> report = monitor->report;
    int dismissals = 0;
    QObject::connect(&fixture->controller, &LookupPanelController::dismissed,
                     [&dismissals] { ++dismissals; });

    report();
    // Destroying the controller with its panel visible stops the watch, but it is no dismissal,
    // and the posted check must not reach the destroyed object.
    fixture.reset();
    test::runPostedWork();

    QCOMPARE(monitor->active, 0);
    QCOMPARE(dismissals, 0);
}

void LookupPanelControllerTest::focusIsNotedBeforeShowingAndGivenBackBeforeDismissing()
{
    const auto log = std::make_shared<QStringList>();
    const auto monitor = std::make_shared<FakeClickAwayMonitor::State>();
    const auto screens = [] { return stackedScreens({700, 400}); };
    // Declared empty first because the fake's callback refers to this pointer. The callback may
    // run only once the controller has been assigned, here from toggle() onwards.
    std::unique_ptr<LookupPanelController> controller;
    controller = std::make_unique<LookupPanelController>(
        std::make_unique<QWidget>(), std::make_unique<FakeClickAwayMonitor>(monitor),
        std::make_unique<FakeFocusReturn>(log, [&controller] { return controller->isVisible(); }),
        std::make_unique<ToolkitWindowActivation>(), screens);
    QObject::connect(controller.get(), &LookupPanelController::dismissed,
                     [log] { log->append(QStringLiteral("dismiss")); });

    controller->toggle();
    monitor->report();
    test::runPostedWork();
    // The panel is hidden already, so this call must add nothing to the log.
    controller->hide();

    // The focus is noted before the panel shows, and given back after it has hidden but before
    // anyone hears of the dismissal.
    QCOMPARE(*log, QStringList({"remember while hidden", "give back while hidden", "dismiss"}));
}

void LookupPanelControllerTest::focusStaysWhenAnotherWindowOfOursTakesOver()
{
    const auto log = std::make_shared<QStringList>();
    std::unique_ptr<LookupPanelController> controller;
    controller = std::make_unique<LookupPanelController>(
        std::make_unique<QWidget>(),
        std::make_unique<FakeClickAwayMonitor>(std::make_shared<FakeClickAwayMonitor::State>()),
        std::make_unique<FakeFocusReturn>(log, [&controller] { return controller->isVisible(); }),
        std::make_unique<ToolkitWindowActivation>(), [] {
            return stackedScreens({700, 400});
        });
    QObject::connect(controller.get(), &LookupPanelController::dismissed,
                     [log] { log->append(QStringLiteral("dismiss")); });
    controller->toggle();

    // The focus was noted at showing, but it is not given back, since another window of the
    // application is to keep it. The dismissal is still reported.
    controller->hide(LookupPanelController::FocusAfterHide::staysWithApplication);

    QVERIFY(!controller->isVisible());
    QCOMPARE(*log, QStringList({"remember while hidden", "dismiss"}));
}

QTEST_MAIN(LookupPanelControllerTest)
#include "tst_LookupPanelController.moc"
