/*
 * Checks the pure decision that turns a platform name and two environment values into a
 * DesktopSessionKind. The data slot fills a table of inputs with the expected kind, and Qt Test
 * calls the slot of the same name once for each row. The values are passed as arguments, so the
 * environment of the machine running the tests plays no part.
 */
#include "app/DesktopSessionKind.h"

#include <QTest>

using vellumora::DesktopSessionKind;

// Which desktop services a start chooses, from the toolkit's platform and the session's
// environment.
class DesktopSessionKindTest : public QObject {
    Q_OBJECT

private slots:
    void decidesFromPlatformAndSession_data();
    void decidesFromPlatformAndSession();
};

void DesktopSessionKindTest::decidesFromPlatformAndSession_data()
{
    QTest::addColumn<QString>("platformName");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<DesktopSessionKind>("kind");

    QTest::newRow("X11 session") << "xcb" << QByteArray("x11") << QByteArray()
                                 << DesktopSessionKind::x11;
    QTest::newRow("X server without a session type")
        << "xcb" << QByteArray() << QByteArray() << DesktopSessionKind::x11;
    // A stated session type of x11 outweighs a Wayland display, so this stays x11 and not
    // xwayland.
    QTest::newRow("X11 session with a nested compositor's display")
        << "xcb" << QByteArray("x11") << QByteArray("wayland-1") << DesktopSessionKind::x11;
    QTest::newRow("Wayland client") << "wayland" << QByteArray("wayland") << QByteArray("wayland-0")
                                    << DesktopSessionKind::wayland;
    QTest::newRow("Wayland client with EGL integration")
        << "wayland-egl" << QByteArray() << QByteArray("wayland-0") << DesktopSessionKind::wayland;
    QTest::newRow("XWayland on purpose") << "xcb" << QByteArray("wayland")
                                         << QByteArray("wayland-0") << DesktopSessionKind::xwayland;
    // With no session type to go by, the Wayland display alone tells XWayland from a plain X
    // server.
    QTest::newRow("XWayland without a session type")
        << "xcb" << QByteArray() << QByteArray("wayland-0") << DesktopSessionKind::xwayland;
    // The platform comes first: a Wayland environment does not make an offscreen start a Wayland
    // one.
    QTest::newRow("offscreen") << "offscreen" << QByteArray("wayland") << QByteArray("wayland-0")
                               << DesktopSessionKind::other;
}

void DesktopSessionKindTest::decidesFromPlatformAndSession()
{
    QFETCH(QString, platformName);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(DesktopSessionKind, kind);

    QCOMPARE(vellumora::desktopSessionKind(platformName, sessionType, waylandDisplay), kind);
}

QTEST_GUILESS_MAIN(DesktopSessionKindTest)
#include "tst_DesktopSessionKind.moc"
