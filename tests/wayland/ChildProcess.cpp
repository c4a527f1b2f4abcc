#include "tests/wayland/ChildProcess.h"

#include <QDeadlineTimer>

namespace vellumora::test {

namespace {

// How long a process gets to exit after SIGTERM before it is killed.
constexpr int terminationGraceMilliseconds = 5000;

} // namespace

QByteArray readLine(QProcess& process, int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return {};
        }
    }
    return process.readLine().trimmed();
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(terminationGraceMilliseconds)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace vellumora::test
