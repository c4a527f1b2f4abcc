#include "hotkey/HotKeyError.h"
#include "hotkey/HotKeyService.h"
#include "platform/x11/X11HotKeyPlatform.h"

#include <QTest>
#include <variant>

using namespace vellumora;

namespace {

// No X server listens on this display, so the connection fails at once.
const QByteArray unreachableDisplay = ":8139";

// The status with which `platform` refuses `binding`, or 0 when it registers it.
HotKeyPlatform::Status statusOf(X11HotKeyPlatform& platform, const HotKeyBinding& binding)
{
    const HotKeyPlatform::RegisterResult result =
        platform.registerHotKey(binding.keyCode, binding.modifiers, {HotKeyService::signature, 1});
    const auto* const status = std::get_if<HotKeyPlatform::Status>(&result);
    return status == nullptr ? 0 : *status;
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

    try {
        service.registerBinding(HotKeyBinding::defaultBinding, [] {});
        QFAIL("registered without an X server");
    } catch (const HotKeyError& error) {
        QCOMPARE(error.kind(), HotKeyError::Kind::registrationFailed);
        QCOMPARE(error.status(), X11HotKeyPlatform::noDisplayStatus);
        QCOMPARE(error.description(),
                 QStringLiteral("Alt-Space cannot be grabbed, as no X display could be opened."));
    }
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
