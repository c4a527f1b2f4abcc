#include "hotkey/HotKeyError.h"
#include "platform/x11/X11HotKeyPlatform.h"
#include "shortcut/HotKeyService.h"

#include <QTest>
#include <optional>
#include <variant>

using namespace vellumora;

namespace {

// No X server listens on this display, so the connection fails at once.
const QByteArray unreachableDisplay = ":8139";

// The status with which `platform` refuses `binding`, or 0 when it registers it; nothing when
// it has not answered by the time registerHotKey returns, as an X server always does.
std::optional<HotKeyPlatform::Status> statusOf(X11HotKeyPlatform& platform,
                                               const HotKeyBinding& binding)
{
    std::optional<HotKeyPlatform::Status> status;
    const HotKeyPlatform::Registration registration =
        platform.registerHotKey(binding.keyCode, binding.modifiers, {HotKeyService::signature, 1},
                                [&status](const HotKeyPlatform::Outcome& outcome) {
                                    const auto* const refusal = std::get_if<HotKeyError>(&outcome);
                                    status = refusal == nullptr ? 0 : refusal->status();
                                });
    return status;
}

} // namespace

// Where no X server is reachable (a Wayland-only session, a console), registration fails with a
// status instead of taking the application down.
class X11HotKeyPlatformWithoutDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void everyRegistrationIsRefused();
    void keyCodeWithoutXKeyIsRefusedFirst();
    void serviceReportsTheRefusal();
    void describesEachRefusal_data();
    void describesEachRefusal();
};

void X11HotKeyPlatformWithoutDisplayTest::everyRegistrationIsRefused()
{
    X11HotKeyPlatform platform(unreachableDisplay);

    QVERIFY(!platform.isConnected());
    QCOMPARE(statusOf(platform, HotKeyBinding::defaultBinding), X11HotKeyPlatform::noDisplayStatus);
}

void X11HotKeyPlatformWithoutDisplayTest::keyCodeWithoutXKeyIsRefusedFirst()
{
    X11HotKeyPlatform platform(unreachableDisplay);

    QCOMPARE(statusOf(platform, {10, optionKey}), X11HotKeyPlatform::keyCodeUnavailableStatus);
}

void X11HotKeyPlatformWithoutDisplayTest::serviceReportsTheRefusal()
{
    X11HotKeyPlatform platform(unreachableDisplay);
    HotKeyService service(platform);

    std::optional<HotKeyError> refusal;
    service.registerBinding(
        HotKeyBinding::defaultBinding, [](const ActivationContext&) {},
        [&refusal](const std::optional<HotKeyError>& outcome) { refusal = outcome; });

    QVERIFY(refusal);
    QCOMPARE(refusal->kind(), HotKeyError::Kind::registrationFailed);
    QCOMPARE(refusal->status(), X11HotKeyPlatform::noDisplayStatus);
    QCOMPARE(refusal->description(),
             QStringLiteral("Alt-Space cannot be grabbed, as no X display could be opened."));
    QVERIFY(!service.isRegistered());
}

void X11HotKeyPlatformWithoutDisplayTest::describesEachRefusal_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("description");

    QTest::newRow("no display") << int{X11HotKeyPlatform::noDisplayStatus}
                                << "cannot be grabbed, as no X display could be opened";
    QTest::newRow("no X key") << int{X11HotKeyPlatform::keyCodeUnavailableStatus}
                              << "cannot be grabbed, as its key has no X key code";
    QTest::newRow("held by another client")
        << 10 << "is already grabbed by another X client (BadAccess)";
    // Without a server to name it, the code itself.
    QTest::newRow("other X error") << 2 << "was refused by the X server with error 2";
}

void X11HotKeyPlatformWithoutDisplayTest::describesEachRefusal()
{
    QFETCH(int, status);
    QFETCH(QString, description);
    const X11HotKeyPlatform platform(unreachableDisplay);

    QCOMPARE(platform.describeRefusal(status), description);
}

QTEST_GUILESS_MAIN(X11HotKeyPlatformWithoutDisplayTest)

#include "tst_X11HotKeyPlatformWithoutDisplay.moc"
