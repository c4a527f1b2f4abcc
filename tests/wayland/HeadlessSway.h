#pragma once

#include "tests/wayland/ChildProcess.h"
#include "tests/wayland/SessionUser.h"

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace vellumora::test {

// A wlroots compositor of the test's own: sway on its headless backend (no screen, no input
// devices, software rendering), with a runtime folder of its own, so Wayland tests neither need
// nor disturb a real session. Sway refuses to run as root: the compositor and every client run
// as the SessionUser.
//
// Clients started through it (the application, wtype, wl-paste, swaymsg) get the session's
// environment: XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK, QT_QPA_PLATFORM=wayland, a HOME and
// caches inside the runtime folder, no DISPLAY and no session bus. Everything it started, and
// what those processes forked, is ended on destruction, the compositor last; the runtime folder
// is removed.
class HeadlessSway {
public:
    // Starts sway and waits until it answers on its IPC socket. On failure `isRunning()` is
    // false and `failure()` says why.
    HeadlessSway();
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;
    ~HeadlessSway();

    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] const QString& failure() const noexcept { return m_failure; }
    [[nodiscard]] const QProcessEnvironment& environment() const noexcept { return m_environment; }

    // Whether the compositor's user may run `program`: under root the build tree must be
    // readable by that user, which a private checkout may not be.
    [[nodiscard]] bool userCanRun(const QString& program);

    // Where a client's errors go: to the test's own, or into its standard output, for a test
    // that reads what the client logs.
    enum class ClientErrors { forwarded, captured };

    // Starts a long-running client with the session's environment and `extra`; it stays the
    // harness's, which ends it at the latest on destruction. Its standard output is the test's
    // to read.
    QProcess& startClient(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& extra = {},
                          ClientErrors errors = ClientErrors::forwarded);

    // Runs a short client (wtype, wl-paste, swaymsg) to its end, waiting at most
    // `timeoutMilliseconds`.
    Outcome run(const QString& program, const QStringList& arguments,
                int timeoutMilliseconds = 10000);

    // The compositor's tree of outputs, workspaces and windows (swaymsg -t get_tree).
    [[nodiscard]] std::optional<QJsonObject> tree();

private:
    // Sets `process` up to run `program` as the compositor's user, in a process group of its own.
    void prepare(QProcess& process, const QString& program, const QStringList& arguments) const;
    [[nodiscard]] bool start();

    QTemporaryDir m_runtimeFolder;
    QProcessEnvironment m_environment;
    std::optional<SessionUser> m_user;
    QProcess m_compositor;
    // A virtual keyboard kept for the whole session. The headless compositor has no keyboard of
    // its own, so without it the seat would gain a keyboard only while a wtype run lasts, and a
    // client would lose the first keys typed while it binds to that keyboard.
    QProcess m_keyboard;
    std::vector<std::unique_ptr<QProcess>> m_clients;
    QString m_failure;
};

// The window titled `title` in `tree`, searched through every output, workspace and container.
[[nodiscard]] std::optional<QJsonObject> findWindow(const QJsonObject& tree, const QString& title);

} // namespace vellumora::test
