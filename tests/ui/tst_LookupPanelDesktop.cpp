/*
 * Runs the panel against an X server and sends it input from another process, so that keys, clicks
 * and focus changes take the way they take for a user. Each test builds a fixture that joins the
 * model, the root view, the controller and the desktop's services, shows the panel and waits until
 * it is exposed. It then acts through xdotool or the harness and polls for the result. Tests that
 * send keys first wait for the window to become active. In main the server and session come before
 * the application.
 */
#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/x11/X11DesktopServices.h"
#include "tests/support/ActivationRequestWatcher.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/XvfbServer.h"
#include "ui/panel/LookupPanel.h"
#include "ui/panel/LookupPanelController.h"
#include "ui/panel/PanelRootView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <utility>

using namespace vellumora;
using namespace vellumora::panel;

namespace {

// Bounds a hung xdotool or an X server that never answers; every wait ends as soon as its
// condition holds.
constexpr int settleTimeoutMilliseconds = 10000;

// Holds the trimmed output, so that a window id printed by one call can be an argument of the
// next.
struct XdotoolRun {
    bool succeeded = false;
    QString output;
};

XdotoolRun xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // This blocks without running the application's event loop, so the effect of the input shows
    // only in a later wait that handles events. A tool that cannot be started or runs too long
    // counts as a failure, as does a crash or a non-zero exit code.
    const bool finished = process.waitForFinished(settleTimeoutMilliseconds);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

bool runXdotool(const QStringList& arguments)
{
    return xdotool(arguments).succeeded;
}

// The panel wired as the application wires it, over a harnessed model, with the X11 desktop's
// services and its own click-away monitor unless told otherwise.
struct PanelFixture {
    // Delegates so that the services become a parameter whose parts can be moved out one by one.
    explicit PanelFixture(std::unique_ptr<ClickAwayMonitor> clickAwayMonitor = nullptr)
        : PanelFixture(x11::makeDesktopServices(), std::move(clickAwayMonitor))
    {
    }
    PanelFixture(DesktopServices desktop, std::unique_ptr<ClickAwayMonitor> clickAwayMonitor)
        : controller(std::make_unique<PanelRootView>(harness.model),
                     clickAwayMonitor ? std::move(clickAwayMonitor)
                                      : std::move(desktop.clickAwayMonitor),
                     std::move(desktop.focusReturn), std::move(desktop.windowActivation))
    {
        // The root view now belongs to the controller, so it is looked up below the panel for the
        // connections.
        const auto* const root = controller.panel().findChild<PanelRootView*>();
        QObject::connect(root, &PanelRootView::escapePressed, [this] { controller.hide(); });
        QObject::connect(root, &PanelRootView::contentHeightChanged, &controller,
                         &LookupPanelController::applyContentHeight);
        // Closes the circle: hiding the panel, by Escape or by a lost focus, emits dismissed,
        // which empties the model's query.
        QObject::connect(&controller, &LookupPanelController::dismissed, &harness.model,
                         &LookupViewModel::reset);
    }

    [[nodiscard]] bool showAndSettle(const ActivationContext& activation = {})
    {
        // The fixture starts hidden, so toggling shows the panel. Being exposed is not yet being
        // active.
        controller.toggle(activation);
        return QTest::qWaitForWindowExposed(&controller.panel(), settleTimeoutMilliseconds);
    }

    [[nodiscard]] QRect frame() const { return controller.panel().geometry(); }

    // Declared before the controller, whose root view uses the model, and so destroyed after it.
    test::LookupModelHarness harness;
    LookupPanelController controller;
};

} // namespace

// The panel on the real X platform of a private Xvfb server, driven with xdotool.
class LookupPanelDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit LookupPanelDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void showsCentredAFifthDownAndGrowsDownwards();
    void typingReachesTheModel();
    void escapeHidesAndResets();
    void clickInsideCopiesAndKeepsThePanel();
    void focusTakenElsewhereHidesAndResets();
    void asksTheWindowManagerWithTheSummoningInputTime();

private:
    QString m_skipReason;
};

void LookupPanelDesktopTest::init()
{
    // init runs before each test function, so a reason given to the constructor skips each of
    // them.
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
}

void LookupPanelDesktopTest::showsCentredAFifthDownAndGrowsDownwards()
{
    PanelFixture fixture;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    QVERIFY(fixture.showAndSettle());
    const int top = available.top() + available.height() / 5;
    QCOMPARE(fixture.frame(),
             QRect(available.left() + (available.width() - 480) / 2, top, 480, 56));

    fixture.harness.search(
        QStringLiteral("Haus"),
        test::matchedReply({test::germanResult(QStringLiteral("Haus"), {"house"})}));
    // One result with one translation: 57 for the search row and divider, twice 6 and twice 7 of
    // padding, 20 for the headword and 17 for the translation make 120.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.frame().height(), 120, settleTimeoutMilliseconds);
    QCOMPARE(fixture.frame().top(), top);
}

void LookupPanelDesktopTest::typingReachesTheModel()
{
    PanelFixture fixture;
    QVERIFY(fixture.showAndSettle());
    // Keys go to the window that has the focus, so typing any earlier could lose the first
    // letters.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.controller.panel(), settleTimeoutMilliseconds));

    QVERIFY(runXdotool({"type", "--delay", "20", "Haus"}));

    QTRY_COMPARE_WITH_TIMEOUT(fixture.harness.model.query(), QStringLiteral("Haus"),
                              settleTimeoutMilliseconds);
}

void LookupPanelDesktopTest::escapeHidesAndResets()
{
    PanelFixture fixture;
    QVERIFY(fixture.showAndSettle());
    QVERIFY(QTest::qWaitForWindowActive(&fixture.controller.panel(), settleTimeoutMilliseconds));
    QVERIFY(runXdotool({"type", "--delay", "20", "Haus"}));
    // Waiting for the query first gives the check for an empty one after Escape something to
    // prove.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.harness.model.query(), QStringLiteral("Haus"),
                              settleTimeoutMilliseconds);

    QVERIFY(runXdotool({"key", "Escape"}));

    QTRY_VERIFY_WITH_TIMEOUT(!fixture.controller.isVisible(), settleTimeoutMilliseconds);
    QCOMPARE(fixture.harness.model.query(), QString());
}

void LookupPanelDesktopTest::clickInsideCopiesAndKeepsThePanel()
{
    PanelFixture fixture;
    QVERIFY(fixture.showAndSettle());
    QVERIFY(QTest::qWaitForWindowActive(&fixture.controller.panel(), settleTimeoutMilliseconds));
    fixture.harness.search(
        QStringLiteral("Haus"),
        test::matchedReply({test::germanResult(QStringLiteral("Haus"), {"house", "home"})}));
    // The second translation line adds 17 to the 120 of a single one. The wait also makes sure
    // that the row is laid out before its position is used.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.frame().height(), 137, settleTimeoutMilliseconds);
    // The second translation line of the only row: below the search row, the divider, the
    // list's padding, the row's padding, the headword line and the first translation line.
    const QPoint line = fixture.frame().topLeft() + QPoint(40, 57 + 6 + 7 + 20 + 17 + 8);

    // The second line starts at 57 + 6 + 7 + 20 + 17 = 107, and 8 more is about its middle. --sync
    // holds the click back until the pointer has moved.
    QVERIFY(runXdotool({"mousemove", "--sync", QString::number(line.x()), QString::number(line.y()),
                        "click", "1"}));

    // The clicked line alone is copied, not the first translation, and the panel stays with its
    // query.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.harness.pasteboard.contents(), QStringLiteral("home"),
                              settleTimeoutMilliseconds);
    QVERIFY(fixture.controller.isVisible());
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Haus"));
}

void LookupPanelDesktopTest::focusTakenElsewhereHidesAndResets()
{
    // The backup where XInput2 is missing; the desktop's own monitor sees no click here.
    PanelFixture fixture(std::make_unique<ActivationLossMonitor>());
    QVERIFY(fixture.showAndSettle());
    QVERIFY(QTest::qWaitForWindowActive(&fixture.controller.panel(), settleTimeoutMilliseconds));
    // Typed through the harness, since this test is about losing the focus and not about key
    // delivery.
    fixture.harness.type(QStringLiteral("Haus"));
    // The root window stands for another application: without a window manager, nothing
    // else moves the focus.
    const XdotoolRun root = xdotool({"search", "--maxdepth", "0", "--name", ""});
    // Depth 0 limits the search to the root window, whose id is then the target of the focus
    // change.
    QVERIFY(root.succeeded);

    QVERIFY(runXdotool({"windowfocus", root.output}));

    QTRY_VERIFY_WITH_TIMEOUT(!fixture.controller.isVisible(), settleTimeoutMilliseconds);
    QCOMPARE(fixture.harness.model.query(), QString());
}

void LookupPanelDesktopTest::asksTheWindowManagerWithTheSummoningInputTime()
{
    // Opened before the panel is shown, so that it is there when the activation request is sent.
    test::ActivationRequestWatcher windowManager;
    QVERIFY(windowManager.isOpen());
    // A press the toolkit's connection never saw, as the global shortcut's is.
    constexpr unsigned long pressTime = 4242;
    PanelFixture fixture;

    // The time travels with the activation context. It must come out unchanged in the request and
    // in the window's user time, not be replaced by a time the toolkit knows.
    QVERIFY(fixture.showAndSettle({ActivationContext::Source::shortcut, {}, pressTime}));

    const auto panel = static_cast<unsigned long>(fixture.controller.panel().winId());
    QTRY_VERIFY_WITH_TIMEOUT(!windowManager.requests().empty(), settleTimeoutMilliseconds);
    // The latest request is checked, as there may be more than one.
    const test::ActivationRequest request = windowManager.requests().back();
    QCOMPARE(request.window, panel);
    QCOMPARE(request.source, 1L);
    QCOMPARE(request.time, pressTime);
    QCOMPARE(windowManager.userTimeOf(panel), std::optional<unsigned long>(pressTime));
}

int main(int argc, char** argv)
{
    // Started before the application, which connects to its display at construction, and
    // stopped after it.
    const test::XvfbServer server;
    // An empty reason lets the tests run. Otherwise they are skipped, which QTest does not count
    // as failures.
    const QString skipReason = test::prepareDesktopSession(server, {QStringLiteral("xdotool")});
    QApplication application(argc, argv);
    LookupPanelDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LookupPanelDesktop.moc"
