/*
 * Covers both directions of the launcher's startup protocol: reading a time out of a startup id,
 * and building and sending the message that says the start is complete. The parsing and quoting
 * tests work on plain bytes, while the last test sends over one X connection and listens for the
 * result through a separate helper.
 */
#include "platform/x11/X11StartupNotification.h"
#include "tests/support/StartupMessageListener.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QTest>
#include <X11/Xlib.h>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;

// Needed for the optional time to be a column of the test table.
Q_DECLARE_METATYPE(std::optional<unsigned long>)

// The launcher's startup notification: the time of the user's action read from the id, and the
// message that ends the feedback.
class StartupNotificationTest : public QObject {
    Q_OBJECT

public:
    explicit StartupNotificationTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void readsTheTimeOfTheUsersAction_data();
    void readsTheTimeOfTheUsersAction();
    void quotesWhatNeedsIt_data();
    void quotesWhatNeedsIt();
    void launcherReceivesTheWholeMessage();

private:
    QString m_skipReason;
};

void StartupNotificationTest::readsTheTimeOfTheUsersAction_data()
{
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<std::optional<unsigned long>>("time");

    const std::optional<unsigned long> none;
    QTest::newRow("at the end") << QByteArray("launcher-1234-host-vellumora-0_TIME98765")
                                << std::optional<unsigned long>(98765);
    // Reading stops at the first character that is no digit, so ";x" is left out and 4242 remains.
    QTest::newRow("followed by more")
        << QByteArray("host;1234;0_TIME4242;x") << std::optional<unsigned long>(4242);
    QTest::newRow("the last marker counts")
        << QByteArray("a_TIME1_TIME2") << std::optional<unsigned long>(2);
    QTest::newRow("largest server time")
        << QByteArray("x_TIME4294967295") << std::optional<unsigned long>(4294967295UL);
    // One more than the largest 32-bit value. Where unsigned long has 64 bits the conversion
    // itself succeeds, so the range needs its own check.
    QTest::newRow("beyond 32 bits") << QByteArray("x_TIME4294967296") << none;
    QTest::newRow("beyond any integer") << QByteArray("x_TIME99999999999999999999999") << none;
    QTest::newRow("no digits") << QByteArray("x_TIME") << none;
    // C conversions such as strtoul accept a minus sign and wrap the value around, so the sign has
    // to be refused explicitly.
    QTest::newRow("sign") << QByteArray("x_TIME-5") << none;
    QTest::newRow("no marker") << QByteArray("launcher-1234") << none;
    QTest::newRow("empty") << QByteArray() << none;
}

void StartupNotificationTest::readsTheTimeOfTheUsersAction()
{
    QFETCH(QByteArray, startupId);
    QFETCH(std::optional<unsigned long>, time);

    QCOMPARE(x11::startupTime(startupId), time);
}

void StartupNotificationTest::quotesWhatNeedsIt_data()
{
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("plain") << QByteArray("host-1_TIME5") << QByteArray("remove: ID=host-1_TIME5");
    // The id a"b is put in quotes and its inner quote gets a backslash; a space, two rows on,
    // needs the quotes only.
    QTest::newRow("quote") << QByteArray("a\"b") << QByteArray("remove: ID=\"a\\\"b\"");
    QTest::newRow("backslash") << QByteArray("a\\b") << QByteArray("remove: ID=\"a\\\\b\"");
    QTest::newRow("space") << QByteArray("a b") << QByteArray("remove: ID=\"a b\"");
}

void StartupNotificationTest::quotesWhatNeedsIt()
{
    QFETCH(QByteArray, startupId);
    QFETCH(QByteArray, message);

    QCOMPARE(x11::startupCompleteMessage(startupId), message);
}

void StartupNotificationTest::launcherReceivesTheWholeMessage()
{
    // Skips here instead of in init(), so the tests that need no X server still run without one.
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
    test::StartupMessageListener launcher;
    QVERIFY(launcher.isOpen());
    // Closes the connection on every way out of the test; unique_ptr does not call its deleter for
    // a null display.
    const std::unique_ptr<Display, int (*)(Display*)> application(XOpenDisplay(nullptr),
                                                                  XCloseDisplay);
    QVERIFY(application != nullptr);
    // Longer than one message of 20 bytes.
    const QByteArray startupId("launcher-4711-host-vellumora-0_TIME123456789");

    // The text sent is 11 bytes of "remove: ID=" and 44 of id, 55 in all, so it takes at least
    // three messages that the listener must join again.
    x11::completeStartup(application.get(), startupId);

    QTRY_COMPARE(launcher.messages(), QByteArrayList{"remove: ID=" + startupId});
}

int main(int argc, char** argv)
{
    // Declared first, so it is up before the application exists and is destroyed after it.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {});
    QCoreApplication application(argc, argv);
    StartupNotificationTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StartupNotification.moc"
