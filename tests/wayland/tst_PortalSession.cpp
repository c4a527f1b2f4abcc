#include "platform/wayland/PortalSession.h"

#include <QTest>

using namespace vellumora;
using wayland::PortalSession;

namespace {

const QString sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/1_7/vellumora");

// A connection that never reached a bus: the session's bookkeeping without one.
QDBusConnection noBus()
{
    return QDBusConnection(QStringLiteral("never connected"));
}

} // namespace

// The client's end of the portal's session, apart from what the portal does with it (the tests
// of the client follow that on a private bus).
class PortalSessionTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTokenStable_data();
    void keepsTokenStable();
    void holdsOnlyItsOwnPath_data();
    void holdsOnlyItsOwnPath();
    void letsGoOfItsPath_data();
    void letsGoOfItsPath();
};

void PortalSessionTest::keepsTokenStable_data()
{
    QTest::addColumn<QString>("applicationId");
    QTest::addColumn<QString>("token");

    QTest::newRow("launcher id") << "org.vellumora.Vellumora"
                                 << "org_vellumora_Vellumora";
    QTest::newRow("characters a path element does not take") << "my-app.é 2"
                                                             << "my_app___2";
    QTest::newRow("no id") << ""
                           << "vellumora";
}

void PortalSessionTest::keepsTokenStable()
{
    QFETCH(QString, applicationId);
    QFETCH(QString, token);

    // The same at every start, so that the desktop keeps one registration for the shortcut.
    QCOMPARE(PortalSession(noBus(), applicationId).token(), token);
    QCOMPARE(PortalSession(noBus(), applicationId).token(), token);
}

void PortalSessionTest::holdsOnlyItsOwnPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("held");

    QTest::newRow("its own") << sessionPath << true;
    QTest::newRow("another session") << sessionPath + QStringLiteral("_other") << false;
    QTest::newRow("a prefix of it") << QStringLiteral("/org/freedesktop/portal/desktop") << false;
    QTest::newRow("no path") << QString() << false;
}

void PortalSessionTest::holdsOnlyItsOwnPath()
{
    QFETCH(QString, path);
    QFETCH(bool, held);
    PortalSession session(noBus(), QStringLiteral("org.vellumora.Vellumora"));
    QVERIFY(!session.holds(path));

    session.requested();
    QVERIFY(!session.holds(path));
    session.adopt(sessionPath);

    QCOMPARE(session.holds(path), held);
}

void PortalSessionTest::letsGoOfItsPath_data()
{
    QTest::addColumn<bool>("closeAtPortal"); // false: forgotten, as when the portal left

    QTest::newRow("closed") << true;
    QTest::newRow("forgotten") << false;
}

void PortalSessionTest::letsGoOfItsPath()
{
    QFETCH(bool, closeAtPortal);
    PortalSession session(noBus(), QStringLiteral("org.vellumora.Vellumora"));
    session.requested();
    session.adopt(sessionPath);

    if (closeAtPortal) {
        session.close();
    } else {
        session.forget();
    }

    // A press for the old session is no longer ours.
    QVERIFY(!session.holds(sessionPath));
    QCOMPARE(session.path(), QString());
}

QTEST_GUILESS_MAIN(PortalSessionTest)
#include "tst_PortalSession.moc"
