#pragma once

#include <QProcess>
#include <QString>

namespace vellumora::test {

// The application's executable running as a child process on a test's X server, with a
// configuration folder of the test's own and no session bus. Its standard error, where its log
// lines go when no system log is reachable, is collected as it arrives. Killed on destruction
// if it still runs.
class ApplicationProcess {
public:
    ApplicationProcess(const QString& program, const QString& display, const QString& configHome);
    ApplicationProcess(const ApplicationProcess&) = delete;
    ApplicationProcess& operator=(const ApplicationProcess&) = delete;
    ~ApplicationProcess();

    // True once the process has started with `arguments` on its command line.
    [[nodiscard]] bool start(const QStringList& arguments = {});
    [[nodiscard]] qint64 pid() const { return m_process.processId(); }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Standard error so far.
    [[nodiscard]] const QString& standardError();
    // Runs the event loop until standard error holds `line` as a whole line; false if it does
    // not within the time-out.
    [[nodiscard]] bool waitForLine(const QString& line);

    // Sends `signal`: SIGTERM, as a session's logout or `kill` does, or SIGINT, as Ctrl-C does.
    void sendSignal(int signal);
    // Runs the event loop until the process has exited; false if it does not in time.
    [[nodiscard]] bool waitForExit();
    [[nodiscard]] QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QString m_standardError;
};

// A log line of the application as it appears on standard error.
[[nodiscard]] QString logLine(const QString& category, const QString& level, const QString& text);

// The line the application logs once it has launched and registered its shortcut.
[[nodiscard]] QString launchedLine();

// Generous, for a sanitized build on a loaded machine: this bounds a failure, not the timing.
inline constexpr int eventTimeoutMilliseconds = 30000;

} // namespace vellumora::test
