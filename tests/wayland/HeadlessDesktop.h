#pragma once

#include "tests/wayland/ChildProcess.h"
#include "tests/wayland/PrivateSessionBus.h"
#include "tests/wayland/SessionUser.h"

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace vellumora::test {

// "x,y wxh", for the failure messages of the tests that place windows.
[[nodiscard]] QString describe(const QRect& rect);

// A window as the desktop reports it; hidden and minimised windows are not reported.
struct DesktopWindow {
    QString caption;
    QString appId;
    QRect frame;
    bool active = false;
};

// Receives what a script inside the compositor reports, whole, after every change: the windows,
// the screen, and whether the desktop is ready for a user (GNOME's overview closed).
class WindowReports : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellumora.TestWindows")

public:
    [[nodiscard]] const std::vector<DesktopWindow>& windows() const noexcept { return m_windows; }
    [[nodiscard]] const QRect& screen() const noexcept { return m_screen; }
    [[nodiscard]] bool isReady() const noexcept { return m_ready; }

public slots:
    Q_SCRIPTABLE void report(const QString& json);

private:
    std::vector<DesktopWindow> m_windows;
    QRect m_screen;
    bool m_ready = false;
};

// What the headless desktops of the tests (HeadlessKWin, HeadlessGnome) share: a runtime folder
// of their own, the SessionUser to run as, a private session bus, the desktop's services and the
// clients the test starts, and the reports of the windows. Clients get the session's
// environment: XDG_RUNTIME_DIR, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_CURRENT_DESKTOP,
// QT_QPA_PLATFORM=wayland, a HOME and caches inside the runtime folder. Everything started is
// ended on destruction, the clients first and the compositor last.
class HeadlessDesktop {
public:
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;
    virtual ~HeadlessDesktop();

    // Whether it started and every service of it still runs.
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] const QString& failure() const noexcept { return m_failure; }
    [[nodiscard]] const QProcessEnvironment& environment() const noexcept { return m_environment; }
    // The test's own connection to the session's bus.
    [[nodiscard]] QDBusConnection bus() const { return m_connection; }

    // Whether the session's user may run `program`: under root the build tree must be readable
    // by that user, which a private checkout may not be.
    [[nodiscard]] bool userCanRun(const QString& program);

    enum class ClientErrors { forwarded, captured };
    // Starts a long-running client with the session's environment; it stays the harness's,
    // which ends it at the latest on destruction. Its standard output is the test's to read, and
    // its errors too where `errors` says so.
    QProcess& startClient(const QString& program, const QStringList& arguments,
                          ClientErrors errors = ClientErrors::forwarded);
    // Runs a short client to its end, waiting at most `timeoutMilliseconds`.
    Outcome run(const QString& program, const QStringList& arguments,
                int timeoutMilliseconds = 10000);

    // The windows shown and the screen, as last reported.
    [[nodiscard]] const std::vector<DesktopWindow>& windows() const { return m_reports.windows(); }
    [[nodiscard]] std::optional<DesktopWindow> window(const QString& caption) const;
    [[nodiscard]] QRect screen() const { return m_reports.screen(); }

protected:
    HeadlessDesktop() = default;

    // The runtime folder, the user, the session bus with the test's connection serving the
    // reports, and the environment of `desktopName` (XDG_CURRENT_DESKTOP). False, with the
    // failure set, where one of them cannot be had.
    [[nodiscard]] bool prepareSession(const QString& desktopName);
    // Starts a service of the session, its output into the runtime folder's `log`. The session
    // runs while every service does.
    QProcess& startService(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& extra, const QString& log);
    // Waits until `service` has put `name` on `bus`; false when it exits or the bound passes.
    [[nodiscard]] static bool waitForName(QProcess& service, const QDBusConnection& bus,
                                          const QString& name);
    // Waits for the first report that the desktop is ready.
    [[nodiscard]] bool waitUntilReady();
    // The end of the runtime folder's `log`, for a failure's message.
    [[nodiscard]] QString logOf(const QString& name) const;
    [[nodiscard]] QString runtimePath(const QString& name) const;
    // Ends every client and service; for a start that failed.
    void stopAll();

    QProcessEnvironment m_environment;
    std::optional<SessionUser> m_user;
    QString m_failure;

private:
    void prepare(QProcess& process, const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_runtimeFolder;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QDBusConnection m_connection{QString()};
    WindowReports m_reports;
    std::vector<std::unique_ptr<QProcess>> m_services;
    std::vector<std::unique_ptr<QProcess>> m_clients;
};

} // namespace vellumora::test
