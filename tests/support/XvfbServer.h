#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace vellumora::test {

// A virtual X server of the test's own, on a display number that Xvfb picks among the free
// ones, so desktop tests neither need nor disturb a real session. Stopped on destruction.
// Create it before the application object, which connects to the display at construction.
class XvfbServer {
public:
    // Starts Xvfb and waits until it accepts connections. On failure `isRunning()` is false
    // and `failure()` says why.
    XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    [[nodiscard]] bool isRunning() const noexcept { return m_pid > 0; }
    // ":<number>", for DISPLAY.
    [[nodiscard]] const QString& display() const noexcept { return m_display; }
    [[nodiscard]] const QString& failure() const noexcept { return m_failure; }

private:
    void stop();

    pid_t m_pid = -1;
    QString m_display;
    QString m_failure;
};

// Points this test process at `server` (DISPLAY, the xcb platform, no session bus: the private
// display has none of its own, and Qt must stay off the user's). Call it before the
// application object exists. Returns why the desktop tests must be skipped — a missing tool of
// `tools` or a server that did not start — or an empty text when all is ready.
QString prepareDesktopSession(const XvfbServer& server, const QStringList& tools);

} // namespace vellumora::test
