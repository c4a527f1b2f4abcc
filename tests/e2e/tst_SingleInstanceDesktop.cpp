/*
 * Runs the application's executable as separate processes on a private X server and checks what a
 * further start does to the instance already running. Before each test init() makes a fresh
 * configuration folder and runtime folder, and the processes started in the test work in them
 * until cleanup() removes both. A typical test brings up one instance with launch(), runs another
 * through startForwarding(), then looks at the log of the first, its windows, its exit code or the
 * socket file. What the processes did is read from their standard error, so the message texts here
 * have to match the application's word for word, and main() has the tests skipped when a system
 * log would take those messages away.
 */
#include "app/SingleInstance.h"
#include "tests/e2e/ApplicationProcess.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/e2e/PrivateRuntimeDirectory.h"
#include "tests/support/StartupMessageListener.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <utility>

using namespace vellumora;
using namespace vellumora::test;

namespace {

// The macro has to be defined by the build as a string literal, since QStringLiteral accepts
// nothing else.
const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);

// The default expectation of startForwarding(), logged by the start that finds another instance,
// not by the instance that shows the panel.
QString forwardedLine()
{
    return logLine(
        QStringLiteral("Application"), QStringLiteral("info"),
        QStringLiteral("Vellumora is already running; it was asked to show the lookup panel."));
}

// The running instance's side of the exchange. The argument fills the gap in the sentence: "open
// the settings" gives "Another start of Vellumora asked to open the settings.", so it must be a
// verb phrase without a full stop.
QString askedLine(const QString& what = QStringLiteral("show the lookup panel"))
{
    return logLine(QStringLiteral("SingleInstance"), QStringLiteral("info"),
                   QStringLiteral("Another start of Vellumora asked to %1.").arg(what));
}

// A line of the start that asked the running instance.
QString askingLine(const QString& text)
{
    return logLine(QStringLiteral("Application"), QStringLiteral("info"), text);
}

const QString settingsTitle = QStringLiteral("Vellumora Settings");

bool settingsAreViewable(qint64 pid)
{
    return desktop::windowIsViewable(pid, settingsTitle);
}

} // namespace

// Starting the application's executable while it runs, on an X server and in a runtime folder
// of the test's own: the running process shows its panel, the new one ends, and a process that
// is gone does not stand in the way of the next.
class SingleInstanceDesktopTest : public QObject {
    Q_OBJECT

public:
    // An empty reason lets the tests run; with any other text init() skips each of them and shows
    // that text.
    explicit SingleInstanceDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    // Qt Test calls init() and cleanup() around every test function and again for every row of its
    // data. A slot ending in _data fills the table for the slot of the same name and is not a test
    // itself.
    void init();
    void cleanup();
    void secondStartShowsThePanelOfTheFirst_data();
    void secondStartShowsThePanelOfTheFirst();
    void launchEndsTheLaunchersFeedback();
    void startAfterAKilledInstanceWorksAtOnce();
    void startAfterTerminationIsTheNextInstance();
    void toggleShowsAndHidesThePanelOfTheRunningOne();
    void settingsOptionOpensTheSettingsOfTheRunningOne();
    void quitEndsTheRunningOneBeforeItReturns();
    void commandWithoutInstanceStartsOneThatActs_data();
    void commandWithoutInstanceStartsOneThatActs();

private:
    [[nodiscard]] std::unique_ptr<ApplicationProcess> makeProcess() const;
    // Starts the application and waits for its launch message.
    [[nodiscard]] std::unique_ptr<ApplicationProcess> launch() const;
    // Starts the application with `arguments` while another instance runs and expects it to end
    // successfully without having launched, after logging `forwarded`.
    static void startForwarding(ApplicationProcess& second, const QStringList& arguments = {},
                                const QString& forwarded = forwardedLine());
    [[nodiscard]] QString socketPath() const;

    QString m_skipReason;
    std::unique_ptr<QTemporaryDir> m_configHome;
    // New for each test, so that a socket left behind in one, as by the killed instance, cannot be
    // met by the next.
    std::unique_ptr<PrivateRuntimeDirectory> m_runtime;
};

void SingleInstanceDesktopTest::init()
{
    // QSKIP returns from init() at once, so neither folder is made and the test function does not
    // run.
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
    m_configHome = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<PrivateRuntimeDirectory>();
    QVERIFY(m_configHome->isValid() && m_runtime->isValid());
}

// Runs after a failed test too. Clearing the variables here, not at the end of the tests that set
// them, keeps a startup id from reaching the next test when a check returns early. The processes
// are locals of the test functions and so are gone before their folders are removed.
void SingleInstanceDesktopTest::cleanup()
{
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    m_runtime.reset();
    m_configHome.reset();
}

// Only builds the object; the caller starts it, with arguments of its own if needed. Tests that
// hand over a startup id put it into the environment before they come here.
std::unique_ptr<ApplicationProcess> SingleInstanceDesktopTest::makeProcess() const
{
    return std::make_unique<ApplicationProcess>(
        applicationPath, QString::fromLocal8Bit(qgetenv("DISPLAY")), m_configHome->path());
}

std::unique_ptr<ApplicationProcess> SingleInstanceDesktopTest::launch() const
{
    std::unique_ptr<ApplicationProcess> application = makeProcess();
    // On failure the log is printed here, because the process object is destroyed on return and
    // the caller sees only a null pointer. Callers therefore check the result before using it.
    if (!application->start() || !application->waitForLine(launchedLine())) {
        qWarning().noquote() << application->standardError();
        return nullptr;
    }
    return application;
}

// A failed QVERIFY or QCOMPARE returns from this function only, not from the test that called it.
// Callers that go on afterwards must ask QTest::currentTestFailed() and return themselves.
void SingleInstanceDesktopTest::startForwarding(ApplicationProcess& second,
                                                const QStringList& arguments,
                                                const QString& forwarded)
{
    QVERIFY(second.start(arguments));
    QVERIFY(second.waitForExit());
    // Read after the process has ended, so the log is complete and the check that the launch
    // message is absent means something.
    const QString log = second.standardError();
    // Printed before the comparisons, which would report just the two differing values and not the
    // reason.
    if (second.exitCode() != 0) {
        qWarning().noquote() << log;
    }
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Compares whole lines: a longer line that merely contains the expected text does not count.
    QVERIFY2(log.split(QLatin1Char('\n')).contains(forwarded), qPrintable(log));
    // It never got as far as registering the shortcut.
    QVERIFY(!log.contains(launchedLine()));
}

// Asks the application's own function for the location, from the runtime folder and the two
// display variables, so the tests do not repeat its naming rule.
QString SingleInstanceDesktopTest::socketPath() const
{
    return single_instance::instanceLocation(m_runtime->path(), qgetenv("DISPLAY"),
                                             qgetenv("WAYLAND_DISPLAY"))
        .socketPath;
}

// An empty startup id stands for a start without a launcher: the variable is then left unset and
// no message is expected. The last row has the panel up beforehand and checks that a second start
// does not hide it, as a toggle would.
void SingleInstanceDesktopTest::secondStartShowsThePanelOfTheFirst_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QByteArray>("startupId");

    QTest::newRow("hidden panel, from a terminal") << false << QByteArray();
    QTest::newRow("hidden panel, from a launcher") << false << QByteArray("launcher-1_TIME42");
    QTest::newRow("shown panel stays") << true << QByteArray();
}

void SingleInstanceDesktopTest::secondStartShowsThePanelOfTheFirst()
{
    QFETCH(bool, shownBefore);
    QFETCH(QByteArray, startupId);
    const std::unique_ptr<ApplicationProcess> first = launch();
    QVERIFY(first);
    if (shownBefore) {
        QVERIFY(desktop::xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
        // The key press is handled by another process, so the panel appears some time after
        // xdotool returns.
        QVERIFY(QTest::qWaitFor([&] { return desktop::panelIsViewable(first->pid()); },
                                eventTimeoutMilliseconds));
    } else {
        QVERIFY(!desktop::panelIsViewable(first->pid()));
    }

    if (!startupId.isEmpty()) {
        qputenv("DESKTOP_STARTUP_ID", startupId);
    }
    // Opened before the second process starts, so that its message cannot be sent while nobody
    // listens.
    StartupMessageListener launcher;
    QVERIFY(launcher.isOpen());
    const std::unique_ptr<ApplicationProcess> second = makeProcess();
    startForwarding(*second);
    if (QTest::currentTestFailed()) {
        return;
    }

    // Waiting for this line first means the request has reached the first instance before the
    // panel is looked at. That matters for the row where the panel was already up.
    QVERIFY(first->waitForLine(askedLine()));
    if (!startupId.isEmpty()) {
        // The first instance, which shows the panel, ends the feedback of the second start.
        QTRY_COMPARE_WITH_TIMEOUT(launcher.messages(), QByteArrayList{"remove: ID=" + startupId},
                                  eventTimeoutMilliseconds);
    }
    QVERIFY(QTest::qWaitFor([&] { return desktop::panelIsViewable(first->pid()); },
                            eventTimeoutMilliseconds));
    QVERIFY(first->isRunning());
    first->sendSignal(SIGTERM);
    QVERIFY(first->waitForExit());
    QCOMPARE(first->exitCode(), 0);
}

void SingleInstanceDesktopTest::launchEndsTheLaunchersFeedback()
{
    // The first start shows no window, so nothing else would tell the launcher it is done.
    const QByteArray startupId("launcher-7_TIME7");
    // Set before launch(), so that the process is started with it. With this id the one message
    // expected is "remove: ID=launcher-7_TIME7".
    qputenv("DESKTOP_STARTUP_ID", startupId);
    StartupMessageListener launcher;
    QVERIFY(launcher.isOpen());

    const std::unique_ptr<ApplicationProcess> application = launch();

    QVERIFY(application);
    QTRY_COMPARE_WITH_TIMEOUT(launcher.messages(), QByteArrayList{"remove: ID=" + startupId},
                              eventTimeoutMilliseconds);
}

void SingleInstanceDesktopTest::startAfterAKilledInstanceWorksAtOnce()
{
    const std::unique_ptr<ApplicationProcess> killed = launch();
    QVERIFY(killed);
    // SIGKILL cannot be caught, so the process gets no chance to remove its socket. QProcess
    // reports such an end as CrashExit.
    killed->sendSignal(SIGKILL);
    QVERIFY(killed->waitForExit());
    QCOMPARE(killed->exitStatus(), QProcess::CrashExit);
    // What it leaves behind: a socket that nobody listens on.
    QVERIFY(QFileInfo::exists(socketPath()));

    const std::unique_ptr<ApplicationProcess> next = launch();
    QVERIFY(next);
    // It holds the shortcut the killed one had,
    QVERIFY(desktop::xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    QVERIFY(QTest::qWaitFor([&] { return desktop::panelIsViewable(next->pid()); },
                            eventTimeoutMilliseconds));
    // and answers the start after it.
    const std::unique_ptr<ApplicationProcess> third = makeProcess();
    startForwarding(*third);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(next->waitForLine(askedLine()));
    next->sendSignal(SIGTERM);
    QVERIFY(next->waitForExit());
    QCOMPARE(next->exitCode(), 0);
}

// The counterpart to the killed instance: after SIGTERM the process ends with code 0 and has
// removed its socket file itself.
void SingleInstanceDesktopTest::startAfterTerminationIsTheNextInstance()
{
    const std::unique_ptr<ApplicationProcess> first = launch();
    QVERIFY(first);
    QVERIFY(QFileInfo::exists(socketPath()));
    first->sendSignal(SIGTERM);
    QVERIFY(first->waitForExit());
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socketPath()));

    const std::unique_ptr<ApplicationProcess> next = launch();
    QVERIFY(next);
    next->sendSignal(SIGTERM);
    QVERIFY(next->waitForExit());
    QCOMPARE(next->exitCode(), 0);
}

// The same command is run twice. The first run must find the panel hidden and show it, the second
// must find it shown and hide it, so the order of the two halves matters.
void SingleInstanceDesktopTest::toggleShowsAndHidesThePanelOfTheRunningOne()
{
    const std::unique_ptr<ApplicationProcess> first = launch();
    QVERIFY(first);
    const QString toggled = askingLine(QStringLiteral(
        "Vellumora is already running; it was asked to show or hide the lookup panel."));

    // Bound in the desktop's own settings, the command runs with what the desktop gives it.
    const QByteArray startupId("desktop-shortcut-3_TIME99");
    qputenv("DESKTOP_STARTUP_ID", startupId);
    qputenv("XDG_ACTIVATION_TOKEN", "token-from-the-compositor");
    StartupMessageListener launcher;
    QVERIFY(launcher.isOpen());
    const std::unique_ptr<ApplicationProcess> showing = makeProcess();
    startForwarding(*showing, {QStringLiteral("--toggle")}, toggled);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(first->waitForLine(askedLine(QStringLiteral("show or hide the lookup panel"))));
    // Also the ground for the second half: without a panel known to be up, the later wait for a
    // hidden one would pass at once and prove nothing.
    QVERIFY(QTest::qWaitFor([&] { return desktop::panelIsViewable(first->pid()); },
                            eventTimeoutMilliseconds));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.messages(), QByteArrayList{"remove: ID=" + startupId},
                              eventTimeoutMilliseconds);

    // The second command runs without a startup id or token, as it would from a terminal.
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    const std::unique_ptr<ApplicationProcess> hiding = makeProcess();
    startForwarding(*hiding, {QStringLiteral("--toggle")}, toggled);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return !desktop::panelIsViewable(first->pid()); },
                            eventTimeoutMilliseconds));
    QVERIFY(first->isRunning());
}

void SingleInstanceDesktopTest::settingsOptionOpensTheSettingsOfTheRunningOne()
{
    const std::unique_ptr<ApplicationProcess> first = launch();
    QVERIFY(first);
    // Makes sure that the window seen later was brought up by the second start.
    QVERIFY(!settingsAreViewable(first->pid()));

    const std::unique_ptr<ApplicationProcess> second = makeProcess();
    startForwarding(*second, {QStringLiteral("--settings")},
                    askingLine(QStringLiteral(
                        "Vellumora is already running; it was asked to open the settings.")));
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(first->waitForLine(askedLine(QStringLiteral("open the settings"))));
    QVERIFY(QTest::qWaitFor([&] { return settingsAreViewable(first->pid()); },
                            eventTimeoutMilliseconds));
}

void SingleInstanceDesktopTest::quitEndsTheRunningOneBeforeItReturns()
{
    const std::unique_ptr<ApplicationProcess> first = launch();
    QVERIFY(first);

    const std::unique_ptr<ApplicationProcess> quitting = makeProcess();
    // Unlike the other requests, this one is logged as done, not as asked.
    startForwarding(*quitting, {QStringLiteral("--quit")},
                    askingLine(QStringLiteral("The running Vellumora has quit.")));
    if (QTest::currentTestFailed()) {
        return;
    }
    // Gone as the command returns, so that a start right after it is the next instance.
    QVERIFY(!QFileInfo::exists(socketPath()));
    // Comes after the socket check on purpose. Waiting for the first process earlier would show
    // only that the socket goes away in the end, not that it was gone when the command returned.
    QVERIFY(first->waitForExit());
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(first->standardError().contains(
        logLine(QStringLiteral("SingleInstance"), QStringLiteral("info"),
                QStringLiteral("Vellumora is quitting: another start of Vellumora asked it to "
                               "quit."))));

    // With nothing left to end, it says so, and starts nothing.
    const std::unique_ptr<ApplicationProcess> again = makeProcess();
    // Started directly, because startForwarding() expects a running instance to have been asked.
    // Finding nothing to quit still counts as success, with exit code 0.
    QVERIFY(again->start({QStringLiteral("--quit")}));
    QVERIFY(again->waitForExit());
    QCOMPARE(again->exitCode(), 0);
    QVERIFY(again->standardError().contains(
        QStringLiteral("Vellumora is not running; there is nothing to quit.\n")));
    QVERIFY(!again->standardError().contains(launchedLine()));
    QVERIFY(!QFileInfo::exists(socketPath()));
}

void SingleInstanceDesktopTest::commandWithoutInstanceStartsOneThatActs_data()
{
    QTest::addColumn<QString>("option");
    // The title of the window that comes up; none for the panel.
    QTest::addColumn<QString>("window");

    QTest::newRow("toggle") << QStringLiteral("--toggle") << QString();
    QTest::newRow("show") << QStringLiteral("--show") << QString();
    QTest::newRow("settings") << QStringLiteral("--settings") << settingsTitle;
    QTest::newRow("word list") << QStringLiteral("--word-list")
                               << QStringLiteral("Vellumora Word List");
}

// With nothing running, the option does not fail: the process becomes the instance, stays, and
// carries out its own request.
void SingleInstanceDesktopTest::commandWithoutInstanceStartsOneThatActs()
{
    QFETCH(QString, option);
    QFETCH(QString, window);

    const std::unique_ptr<ApplicationProcess> started = makeProcess();
    // launch() passes no arguments, so its two steps are done here with the option added.
    QVERIFY(started->start({option}));
    QVERIFY(started->waitForLine(launchedLine()));
    QVERIFY(QTest::qWaitFor(
        [&] {
            // An empty title selects the panel. For "--settings" the window titled "Vellumora
            // Settings" is awaited instead.
            return window.isEmpty() ? desktop::panelIsViewable(started->pid())
                                    : desktop::windowIsViewable(started->pid(), window);
        },
        eventTimeoutMilliseconds));
    // It is the instance: the next start asks it.
    const std::unique_ptr<ApplicationProcess> next = makeProcess();
    startForwarding(*next);
    if (QTest::currentTestFailed()) {
        return;
    }
    started->sendSignal(SIGTERM);
    QVERIFY(started->waitForExit());
    QCOMPARE(started->exitCode(), 0);
}

int main(int argc, char** argv)
{
    // Started before the application object and stopped after it.
    const test::XvfbServer server;
    QString skipReason = test::prepareDesktopSession(
        server, {QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
    // Looked at only when the session is ready, so an earlier reason to skip is not overwritten.
    if (skipReason.isEmpty() && QFileInfo(QStringLiteral("/dev/log")).exists()) {
        // The application then logs to the system log, where the test cannot read it.
        skipReason =
            QStringLiteral("a system log is reachable, so the log is not on standard error");
    }
    QCoreApplication application(argc, argv);
    // A session that cannot be used is passed on as a reason, so the tests are reported as skipped
    // and not as failed.
    SingleInstanceDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstanceDesktop.moc"
