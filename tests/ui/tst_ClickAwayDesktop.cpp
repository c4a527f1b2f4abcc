#include "platform/x11/X11DesktopServices.h"
#include "tests/support/ForeignXWindow.h"
#include "tests/support/XvfbServer.h"
#include "ui/panel/LookupPanel.h"
#include "ui/panel/LookupPanelController.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <optional>
#include <utility>

using namespace vellumora;
using namespace vellumora::panel;

namespace {

// Bounds a hung xdotool or an X server that never answers; every wait ends as soon as its
// condition holds.
constexpr int settleTimeoutMilliseconds = 10000;
// How soon after a click in another application the panel must be gone.
constexpr int clickAwayHideMilliseconds = 200;

// Left of and above the panel, which shows centred a fifth of the way down.
const QRect otherWindowGeometry(20, 20, 200, 100);

// Moves the pointer to `point` and clicks the left button there, through the X server.
bool clickAt(QPoint point)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {"mousemove", QString::number(point.x()),
                                              QString::number(point.y()), "click", "1"});
    const bool finished = process.waitForFinished(settleTimeoutMilliseconds);
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The controller with the X11 desktop's own click-away monitor, focus return and activation.
struct PanelFixture {
    PanelFixture()
        : PanelFixture(x11::makeDesktopServices())
    {
    }
    explicit PanelFixture(DesktopServices desktop)
        : controller(std::make_unique<QWidget>(), std::move(desktop.clickAwayMonitor),
                     std::move(desktop.focusReturn), std::move(desktop.windowActivation))
    {
    }

    [[nodiscard]] bool showAndTakeFocus()
    {
        controller.toggle();
        return QTest::qWaitForWindowExposed(&controller.panel(), settleTimeoutMilliseconds) &&
               QTest::qWaitForWindowActive(&controller.panel(), settleTimeoutMilliseconds);
    }

    LookupPanelController controller;
};

} // namespace

// Clicks in other applications and the keyboard focus, on the real X platform of a private
// Xvfb server without a window manager, driven with xdotool.
class ClickAwayDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit ClickAwayDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void clickInAnotherWindowHidesAndReturnsTheFocus();
    void hidingByShortcutReturnsTheFocus();
    void focusHolderGoneMeanwhileIsLeftAlone();
    void focusFollowingThePointerIsRestored();

private:
    QString m_skipReason;
};

void ClickAwayDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
}

void ClickAwayDesktopTest::clickInAnotherWindowHidesAndReturnsTheFocus()
{
    test::ForeignXWindow other(otherWindowGeometry);
    QVERIFY(other.isOpen());
    other.takeFocus();
    PanelFixture fixture;
    QVERIFY(fixture.showAndTakeFocus());
    QCOMPARE_NE(other.focusedWindow(), other.id());

    QVERIFY(clickAt(other.centre()));

    QVERIFY(QTest::qWaitFor([&fixture] { return !fixture.controller.isVisible(); },
                            clickAwayHideMilliseconds));
    QTRY_COMPARE_WITH_TIMEOUT(other.focusedWindow(), other.id(), settleTimeoutMilliseconds);
    // The focus handed back leaves the panel free to take it again at its next showing.
    QVERIFY(fixture.showAndTakeFocus());
}

void ClickAwayDesktopTest::hidingByShortcutReturnsTheFocus()
{
    test::ForeignXWindow other(otherWindowGeometry);
    QVERIFY(other.isOpen());
    other.takeFocus();
    PanelFixture fixture;
    QVERIFY(fixture.showAndTakeFocus());

    fixture.controller.toggle();

    QVERIFY(!fixture.controller.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(other.focusedWindow(), other.id(), settleTimeoutMilliseconds);
}

void ClickAwayDesktopTest::focusHolderGoneMeanwhileIsLeftAlone()
{
    std::optional<test::ForeignXWindow> other(std::in_place, otherWindowGeometry);
    QVERIFY(other->isOpen());
    other->takeFocus();
    const test::ForeignXWindow observer(QRect(300, 20, 50, 50));
    QVERIFY(observer.isOpen());
    PanelFixture fixture;
    QVERIFY(fixture.showAndTakeFocus());
    const unsigned long goneWindow = other->id();

    other.reset();
    fixture.controller.toggle();

    // Alive, with no X error: the focus went nowhere near the window that is gone.
    QVERIFY(!fixture.controller.isVisible());
    QCOMPARE_NE(observer.focusedWindow(), goneWindow);
    QVERIFY(fixture.showAndTakeFocus());
}

void ClickAwayDesktopTest::focusFollowingThePointerIsRestored()
{
    test::ForeignXWindow other(otherWindowGeometry);
    QVERIFY(other.isOpen());
    other.letFocusFollowThePointer();
    PanelFixture fixture;
    QVERIFY(fixture.showAndTakeFocus());

    fixture.controller.toggle();

    QVERIFY(!fixture.controller.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(other.focusFollowsThePointer(), settleTimeoutMilliseconds);
}

int main(int argc, char** argv)
{
    // Started before the application, which connects to its display at construction, and
    // stopped after it.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {QStringLiteral("xdotool")});
    QApplication application(argc, argv);
    ClickAwayDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ClickAwayDesktop.moc"
