/*
 * Prepares a child process with its own display and folders, and makes its standard error
 * something a test can wait on. The constructor only sets things up, and start launches the
 * program. Output is gathered in one growing string, so lines remain searchable after they were
 * read and after the process has exited.
 */
#include "tests/e2e/ApplicationProcess.h"

#include <QProcessEnvironment>
#include <QTest>
#include <csignal>

namespace vellumora::test {

ApplicationProcess::ApplicationProcess(const QString& program, const QString& display,
                                       const QString& configHome)
{
    // The child inherits the test's environment; the entries below replace inherited ones of the
    // same name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The history the application keeps goes beside the settings, not into the user's own.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
    // A bus connection from a GUI application under Xvfb leaves allocations inside libdbus
    // that the leak checker reports at exit; the application needs no bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(program);
    m_process.setStandardOutputFile(QProcess::nullDevice());
}

ApplicationProcess::~ApplicationProcess()
{
    // This also covers a process that is still starting. Waiting after the kill lets QProcess see
    // the end before it is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool ApplicationProcess::start(const QStringList& arguments)
{
    m_process.setArguments(arguments);
    m_process.start();
    return m_process.waitForStarted(eventTimeoutMilliseconds);
}

const QString& ApplicationProcess::standardError()
{
    // Each read returns only what is new, so it is appended. The reference returned shows later
    // additions too.
    m_standardError += QString::fromUtf8(m_process.readAllStandardError());
    return m_standardError;
}

bool ApplicationProcess::waitForLine(const QString& line)
{
    // Each poll searches the whole text again, so a line that arrives in two parts is found once
    // its rest is there.
    return QTest::qWaitFor([&] { return standardError().split(QLatin1Char('\n')).contains(line); },
                           eventTimeoutMilliseconds);
}

void ApplicationProcess::sendSignal(int signal)
{
    ::kill(static_cast<pid_t>(m_process.processId()), signal);
}

bool ApplicationProcess::waitForExit()
{
    const bool exited = QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; },
                                        eventTimeoutMilliseconds);
    // Takes in what the process wrote just before it ended, so that callers can check its last
    // lines.
    static_cast<void>(standardError());
    return exited;
}

QString logLine(const QString& category, const QString& level, const QString& text)
{
    // The three values are filled in together, so a "%1" inside the text is not replaced.
    return QStringLiteral("org.vellumora.Vellumora [%1] %2: %3").arg(category, level, text);
}

QString launchedLine()
{
    return logLine(QStringLiteral("AppDelegate"), QStringLiteral("info"),
                   QStringLiteral("Vellumora launched."));
}

} // namespace vellumora::test
