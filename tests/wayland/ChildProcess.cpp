/*
 * Starts, reads from and ends child processes with blocking calls bounded by timeouts. runToEnd
 * falls back on stopProcess when time runs out, and stopProcess signals the whole group if
 * useOwnProcessGroup was applied before the start.
 */
#include "tests/wayland/ChildProcess.h"

#include <QDeadlineTimer>
#include <csignal>
#include <unistd.h>

namespace vellumora::test {

namespace {

// How long a process gets to exit after SIGTERM before it is killed.
constexpr int terminationGraceMilliseconds = 5000;

} // namespace

QByteArray readLine(QProcess& process, int timeoutMilliseconds)
{
    // One deadline covers the whole loop, so output arriving in pieces without a line break cannot
    // extend the wait.
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return {};
        }
    }
    return process.readLine().trimmed();
}

void useOwnProcessGroup(QProcess& process)
{
    // Runs in the child before the program is executed, so its later children inherit the new
    // group.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    // Read while the process runs, as the id is gone afterwards. A negative target makes kill()
    // signal the group.
    const pid_t pid = static_cast<pid_t>(process.processId());
    // The group's id is the leader's pid only for a process that made its own group.
    const pid_t target = ::getpgid(pid) == pid ? -pid : pid;
    ::kill(target, SIGTERM);
    if (!process.waitForFinished(terminationGraceMilliseconds)) {
        ::kill(target, SIGKILL);
        process.waitForFinished();
    }
}

Outcome runToEnd(QProcess& process, int timeoutMilliseconds)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    Outcome outcome;
    outcome.finished = process.waitForFinished(timeoutMilliseconds);
    if (!outcome.finished) {
        stopProcess(process);
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = process.readAllStandardOutput();
    return outcome;
}

} // namespace vellumora::test
