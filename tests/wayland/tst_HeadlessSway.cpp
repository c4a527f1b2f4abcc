#include "tests/wayland/HeadlessSway.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace vellumora;

namespace {

// Bounds a failure (a window that never shows), not the test's timing.
constexpr int arrivalTimeoutMilliseconds = 20000;

const QString probeTitle = QStringLiteral("Vellumora Wayland probe");

// Whether the probe's window is in the tree and has the keyboard focus.
bool probeFocused(test::HeadlessSway& sway)
{
    const auto tree = sway.tree();
    if (!tree) {
        return false;
    }
    const auto window = test::findWindow(*tree, probeTitle);
    return window && window->value(QStringLiteral("focused")).toBool();
}

QByteArray clipboard(test::HeadlessSway& sway)
{
    return sway.run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}).output;
}

} // namespace

// The compositor harness, proved with a small Qt window instead of the application: sway runs
// headless as an unprivileged user, the window shows with the keyboard focus, wtype types into
// it, and wl-paste reads what it copied.
class HeadlessSwayTest : public QObject {
    Q_OBJECT

private slots:
    void typesIntoFocusedWindowAndReadsItsClipboard();
};

void HeadlessSwayTest::typesIntoFocusedWindowAndReadsItsClipboard()
{
    for (const char* tool : {"wtype", "wl-paste"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            QSKIP(qPrintable(QLatin1String(tool) + QStringLiteral(" is not installed")));
        }
    }
    test::HeadlessSway sway;
    if (!sway.isRunning()) {
        QSKIP(qPrintable(sway.failure()));
    }
    QVERIFY2(sway.userCanRun(QStringLiteral(VELLUMORA_PROBE_WINDOW)),
             "the compositor's user cannot run the probe window: make the build tree readable");
    QProcess& probe = sway.startClient(QStringLiteral(VELLUMORA_PROBE_WINDOW), {probeTitle});
    QVERIFY(probe.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(probeFocused(sway), arrivalTimeoutMilliseconds);
    const auto typed =
        sway.run(QStringLiteral("wtype"),
                 {QStringLiteral("Haus"), QStringLiteral("-k"), QStringLiteral("Return")});
    QVERIFY(typed.finished);
    QCOMPARE(typed.exitCode, 0);

    QTRY_COMPARE_WITH_TIMEOUT(clipboard(sway), QByteArray("Haus"), arrivalTimeoutMilliseconds);
    QCOMPARE(probe.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(HeadlessSwayTest)
#include "tst_HeadlessSway.moc"
