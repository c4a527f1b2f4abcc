#include "platform/x11/X11RawButtonMonitor.h"
#include "tests/support/ForeignXWindow.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

using namespace vellumora;

namespace {

// Bounds a failure (a hung xdotool, a press that never comes), not the test's timing.
constexpr int arrivalTimeoutMilliseconds = 10000;

// Moves the pointer to `point` and presses and releases `button` there, as a user does, through
// the X server. True once xdotool has sent it all. The event loop runs meanwhile, so that the
// monitor reads each press while the pointer is still where it happened. No --sync: it waits for
// a motion that never comes when the pointer is there already, and the server handles the move
// before the press anyway, both coming from one connection.
bool clickAt(QPoint point, int button)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  {"mousemove", QString::number(point.x()), QString::number(point.y()), "click",
                   QString::number(button)});
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                         arrivalTimeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The buttons a watch reported, and how often it asked which windows are ours: it asks once for
// every press that is not a wheel step, after it has read where the pointer is.
struct Recording {
    std::vector<unsigned int> buttons;
    int ownWindowQueries = 0;
};

std::unique_ptr<x11::RawButtonMonitor::Watch> watchRecording(x11::RawButtonMonitor& monitor,
                                                             std::vector<unsigned long> ownWindows,
                                                             Recording& recording)
{
    return monitor.watch(
        [&recording, ownWindows = std::move(ownWindows)] {
            ++recording.ownWindowQueries;
            return ownWindows;
        },
        [&recording](unsigned int button) { recording.buttons.push_back(button); });
}

} // namespace

// Raw button presses read from a private Xvfb server, pressed with xdotool into plain windows
// of another client.
class RawButtonMonitorDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit RawButtonMonitorDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void reportsPressesOutsideOwnWindowsButNoWheelSteps();
    void endedWatchReportsNothing();

private:
    QString m_skipReason;
};

void RawButtonMonitorDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
}

void RawButtonMonitorDesktopTest::reportsPressesOutsideOwnWindowsButNoWheelSteps()
{
    const test::ForeignXWindow ours(QRect(40, 40, 200, 150));
    const test::ForeignXWindow theirs(QRect(400, 40, 200, 150));
    QVERIFY(ours.isOpen() && theirs.isOpen());
    const std::unique_ptr<x11::RawButtonMonitor> monitor = x11::RawButtonMonitor::create();
    QVERIFY(monitor);
    Recording recording;
    const auto watch = watchRecording(*monitor, {ours.id()}, recording);

    QVERIFY(clickAt(ours.centre(), 1));
    // The press on our window has been judged once the monitor asked for our windows.
    QTRY_COMPARE_WITH_TIMEOUT(recording.ownWindowQueries, 1, arrivalTimeoutMilliseconds);
    QVERIFY(clickAt(theirs.centre(), 4));
    QVERIFY(clickAt(theirs.centre(), 5));
    // The monitor reads presses in the server's order, so this one comes after all the others.
    QVERIFY(clickAt(theirs.centre(), 3));

    QTRY_VERIFY_WITH_TIMEOUT(!recording.buttons.empty(), arrivalTimeoutMilliseconds);
    QCOMPARE(recording.buttons, std::vector<unsigned int>{3});
}

void RawButtonMonitorDesktopTest::endedWatchReportsNothing()
{
    const test::ForeignXWindow theirs(QRect(400, 40, 200, 150));
    QVERIFY(theirs.isOpen());
    const std::unique_ptr<x11::RawButtonMonitor> monitor = x11::RawButtonMonitor::create();
    QVERIFY(monitor);
    Recording ended;
    Recording remaining;
    auto endedWatch = watchRecording(*monitor, {}, ended);
    const auto remainingWatch = watchRecording(*monitor, {}, remaining);

    endedWatch.reset();
    QVERIFY(clickAt(theirs.centre(), 1));

    QTRY_COMPARE_WITH_TIMEOUT(remaining.buttons, std::vector<unsigned int>{1},
                              arrivalTimeoutMilliseconds);
    QVERIFY(ended.buttons.empty());
}

int main(int argc, char** argv)
{
    // Started before the application and stopped after it.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {QStringLiteral("xdotool")});
    QCoreApplication application(argc, argv);
    RawButtonMonitorDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RawButtonMonitorDesktop.moc"
