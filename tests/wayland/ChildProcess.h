#pragma once

#include <QByteArray>
#include <QProcess>

namespace vellumora::test {

// The first line `process` writes to its standard output, without the line break; empty when it
// exits or stays silent for `timeoutMilliseconds`. Blocks: for a fixture's start-up only.
[[nodiscard]] QByteArray readLine(QProcess& process, int timeoutMilliseconds);

// Makes `process`, once started, the leader of a process group of its own, so that stopProcess
// also ends what it forks (a clipboard owner that wl-copy leaves behind, say).
void useOwnProcessGroup(QProcess& process);

// Ends `process` if it runs: SIGTERM, then SIGKILL when it has not exited after a while, and
// reaps it, so that no test leaves a process behind. A process started with useOwnProcessGroup
// is ended with its whole group.
void stopProcess(QProcess& process);

// How a short process (a key press, a clipboard read) ended.
struct Outcome {
    bool finished = false; // false: still running at the timeout, and killed
    int exitCode = -1;     // -1 also when it crashed
    QByteArray output;
};

// Starts `process`, set up beforehand, and waits at most `timeoutMilliseconds` for its end; its
// errors go to the test's own.
[[nodiscard]] Outcome runToEnd(QProcess& process, int timeoutMilliseconds);

} // namespace vellumora::test
