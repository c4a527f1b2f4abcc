#include "app/DesktopSession.h"
#include "shortcut/ShortcutController.h"
#include "tests/support/PostedWork.h"

#include <QGuiApplication>
#include <QTest>
#include <optional>

using namespace vellumora;

Q_DECLARE_METATYPE(vellumora::HotKeyStatus)
Q_DECLARE_METATYPE(std::optional<unsigned long>)

namespace {

// Bounds a failure (an answer that never comes), not the test's timing.
constexpr int arrivalTimeoutMilliseconds = 10000;

constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};

} // namespace

// Each kind of session gets the services that fit it, and its shortcut the policy that fits the
// way it refuses: the desktops are out of reach here (no X display, no session bus), so that
// every shortcut is refused, each kind in its own way.
class DesktopSessionTest : public QObject {
    Q_OBJECT

private slots:
    void servicesFitTheSession_data();
    void servicesFitTheSession();
    void startCarriesWhatItsSessionUnderstands_data();
    void startCarriesWhatItsSessionUnderstands();
};

void DesktopSessionTest::servicesFitTheSession_data()
{
    QTest::addColumn<DesktopSessionKind>("kind");
    QTest::addColumn<bool>("onlyWithX11Focus");
    QTest::addColumn<bool>("compositorPlacesWindows");
    QTest::addColumn<bool>("desktopChoosesKeys");
    QTest::addColumn<HotKeyStatus>("status");
    QTest::addColumn<bool>("opensSettings");

    using Refusal = HotKeyStatus::Refusal;
    // An X server refuses the combination: the default is tried, and without it the user is
    // shown the settings.
    QTest::newRow("X11") << DesktopSessionKind::x11 << false << false << false
                         << HotKeyStatus{controlShiftK, Refusal::registrationFailed, {}} << true;
    QTest::newRow("XWayland") << DesktopSessionKind::xwayland << true << false << false
                              << HotKeyStatus{controlShiftK, Refusal::registrationFailed, {}}
                              << true;
    // A portal, or no known way at all, gives no shortcut whatever the keys: the command is
    // what the settings offer, and they do not open by themselves.
    QTest::newRow("Wayland") << DesktopSessionKind::wayland << false << true << true
                             << HotKeyStatus{controlShiftK, Refusal::shortcutsUnavailable, {}}
                             << false;
    QTest::newRow("other") << DesktopSessionKind::other << false << false << false
                           << HotKeyStatus{controlShiftK, Refusal::shortcutsUnavailable, {}}
                           << false;
}

void DesktopSessionTest::servicesFitTheSession()
{
    QFETCH(DesktopSessionKind, kind);
    QFETCH(bool, onlyWithX11Focus);
    QFETCH(bool, compositorPlacesWindows);
    QFETCH(bool, desktopChoosesKeys);
    QFETCH(HotKeyStatus, status);
    QFETCH(bool, opensSettings);

    DesktopServices services = desktopServicesFor(kind);

    QVERIFY(services.hotKeys);
    QVERIFY(services.pasteboard);
    QVERIFY(services.selection);
    QVERIFY(services.clickAwayMonitor);
    QVERIFY(services.windowActivation);
    QVERIFY(services.launchFeedback);
    QCOMPARE(services.shortcutOnlyWithX11Focus, onlyWithX11Focus);
    QCOMPARE(services.compositorPlacesWindows, compositorPlacesWindows);
    QCOMPARE(services.desktopChoosesKeys, desktopChoosesKeys);

    int settingsOpened = 0;
    ShortcutController controller(
        *services.hotKeys, {services.shortcutOnlyWithX11Focus, services.desktopChoosesKeys},
        {[](const ActivationContext&) {}, {}, [&settingsOpened] { ++settingsOpened; }});
    controller.registerBinding(controlShiftK);

    QTRY_VERIFY_WITH_TIMEOUT(controller.status().status().has_value(), arrivalTimeoutMilliseconds);
    QCOMPARE(controller.status().status(), std::optional<HotKeyStatus>(status));
    QCOMPARE(settingsOpened, opensSettings ? 1 : 0);
    controller.unregister();
    test::runPostedWork();
}

void DesktopSessionTest::startCarriesWhatItsSessionUnderstands_data()
{
    QTest::addColumn<DesktopSessionKind>("kind");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<std::optional<unsigned long>>("time");

    // A launcher's time on X, its token on Wayland; neither means anything to the other.
    QTest::newRow("X11") << DesktopSessionKind::x11 << QByteArray()
                         << std::optional<unsigned long>(4242);
    QTest::newRow("XWayland") << DesktopSessionKind::xwayland << QByteArray()
                              << std::optional<unsigned long>(4242);
    QTest::newRow("Wayland") << DesktopSessionKind::wayland << QByteArray("launcher-token")
                             << std::optional<unsigned long>();
    QTest::newRow("other") << DesktopSessionKind::other << QByteArray("launcher-token")
                           << std::optional<unsigned long>();
}

void DesktopSessionTest::startCarriesWhatItsSessionUnderstands()
{
    QFETCH(DesktopSessionKind, kind);
    QFETCH(QByteArray, token);
    QFETCH(std::optional<unsigned long>, time);
    const DesktopServices services = desktopServicesFor(kind);

    const ActivationContext activation =
        services.launchFeedback->accept({"launcher-3-host_TIME4242", "launcher-token"});

    QCOMPARE(activation, (ActivationContext{ActivationContext::Source::command, token, time}));
}

int main(int argc, char** argv)
{
    // Out of reach, so that no desktop of the machine running the tests is asked.
    qunsetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vellumora-test-bus");
    QGuiApplication application(argc, argv);
    DesktopSessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DesktopSession.moc"
