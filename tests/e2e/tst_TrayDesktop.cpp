#include "tests/e2e/ApplicationProcess.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/e2e/PrivateRuntimeDirectory.h"
#include "tests/e2e/ShortcutHolder.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;
using namespace vellumora::test;

namespace {

const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);

// A status area as small as the system tray protocol allows: it owns the tray selection of the
// first screen, announces itself, and on each request to dock takes the icon's window into its
// own and shows it, so that it can be clicked.
class StatusArea {
public:
    StatusArea()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display) {
            return;
        }
        Display* const display = m_display.get();
        const Window root = DefaultRootWindow(display);
        m_window = XCreateSimpleWindow(display, root, 0, 0, 200, 40, 0, 0, 0);
        XMapWindow(display, m_window);
        const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
        m_opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
        XSetSelectionOwner(display, selection, m_window, CurrentTime);

        XEvent announcement{};
        announcement.xclient.type = ClientMessage;
        announcement.xclient.window = root;
        announcement.xclient.message_type = XInternAtom(display, "MANAGER", False);
        announcement.xclient.format = 32;
        announcement.xclient.data.l[0] = CurrentTime;
        announcement.xclient.data.l[1] = static_cast<long>(selection);
        announcement.xclient.data.l[2] = static_cast<long>(m_window);
        XSendEvent(display, root, False, StructureNotifyMask, &announcement);
        XSync(display, False);
        m_isOwner = XGetSelectionOwner(display, selection) == m_window;
    }

    [[nodiscard]] bool isRunning() const { return m_isOwner; }

    // Handles the requests that have arrived; the docked icon's window once there is one.
    std::optional<Window> dockedIcon()
    {
        Display* const display = m_display.get();
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            constexpr long requestDock = 0;
            if (event.type == ClientMessage && event.xclient.message_type == m_opcode &&
                event.xclient.data.l[1] == requestDock) {
                const auto icon = static_cast<Window>(event.xclient.data.l[2]);
                XReparentWindow(display, icon, m_window, 0, 0);
                XResizeWindow(display, icon, 24, 24);
                XMapWindow(display, icon);
                XSync(display, False);
                m_icon = icon;
            }
        }
        return m_icon;
    }

private:
    struct Closer {
        void operator()(Display* display) const noexcept { XCloseDisplay(display); }
    };
    std::unique_ptr<Display, Closer> m_display;
    Window m_window = 0;
    Atom m_opcode = 0;
    bool m_isOwner = false;
    std::optional<Window> m_icon;
};

// True once a window of process `pid` other than its icon is on screen: with the panel put
// away, that is the icon's menu.
bool menuIsShown(qint64 pid, Window icon)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(pid)});
    if (!search.waitForFinished(eventTimeoutMilliseconds)) {
        return false;
    }
    const QStringList windows = QString::fromLatin1(search.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return std::any_of(windows.begin(), windows.end(),
                       [icon](const QString& window) { return window.toULong() != icon; });
}

bool clickIcon(Window icon, const QString& button)
{
    return desktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                             QString::number(icon), QStringLiteral("12"), QStringLiteral("12"),
                             QStringLiteral("click"), button});
}

} // namespace

// The application's icon in a status area on an X server of the test's own, clicked with
// xdotool the way a user clicks it.
class TrayDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit TrayDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void clickShowsThePanelAndQuitEndsCleanly();

private:
    QString m_skipReason;
    std::unique_ptr<QTemporaryDir> m_configHome;
    std::unique_ptr<PrivateRuntimeDirectory> m_runtime;
};

void TrayDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
    m_configHome = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<PrivateRuntimeDirectory>();
    QVERIFY(m_configHome->isValid() && m_runtime->isValid());
}

void TrayDesktopTest::clickShowsThePanelAndQuitEndsCleanly()
{
    StatusArea statusArea;
    QVERIFY(statusArea.isRunning());
    ApplicationProcess application(applicationPath, QString::fromLocal8Bit(qgetenv("DISPLAY")),
                                   m_configHome->path());
    QVERIFY(application.start());
    QVERIFY(application.waitForLine(launchedLine()));
    std::optional<Window> icon;
    QVERIFY(QTest::qWaitFor([&] { return (icon = statusArea.dockedIcon()).has_value(); },
                            eventTimeoutMilliseconds));

    QVERIFY(clickIcon(*icon, QStringLiteral("1")));
    QVERIFY(QTest::qWaitFor([&] { return desktop::panelIsViewable(application.pid()); },
                            eventTimeoutMilliseconds));

    // The icon is ours: opening its menu is no click elsewhere, and the panel stays.
    QVERIFY(clickIcon(*icon, QStringLiteral("3")));
    QVERIFY(QTest::qWaitFor([&] { return menuIsShown(application.pid(), *icon); },
                            eventTimeoutMilliseconds));
    QVERIFY(desktop::panelIsViewable(application.pid()));
    // The menu opens with nothing selected; Up selects its last entry, "Quit Vellumora".
    QVERIFY(desktop::xdotool({QStringLiteral("key"), QStringLiteral("Up")}));
    QVERIFY(desktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    QVERIFY(application.waitForExit());
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 0);
    ShortcutHolder other;
    QVERIFY(other.isConnected());
    QVERIFY(other.grabAltSpace());
}

int main(int argc, char** argv)
{
    // Started before the application object and stopped after it.
    const test::XvfbServer server;
    QString skipReason = test::prepareDesktopSession(
        server, {QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
    if (skipReason.isEmpty() && QFileInfo(QStringLiteral("/dev/log")).exists()) {
        // The application then logs to the system log, where the test cannot read it.
        skipReason =
            QStringLiteral("a system log is reachable, so the log is not on standard error");
    }
    QCoreApplication application(argc, argv);
    TrayDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TrayDesktop.moc"
