#include "tests/support/XvfbServer.h"

#include <QByteArray>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace vellumora::test {

namespace {

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept
        : m_fd(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    [[nodiscard]] int get() const noexcept { return m_fd; }
    void reset() noexcept
    {
        if (m_fd >= 0) {
            ::close(std::exchange(m_fd, -1));
        }
    }

private:
    int m_fd;
};

// Generous, for a loaded machine: this bounds a failure to start, not the test's timing.
constexpr int startupTimeoutMilliseconds = 30000;

// Reads the line that Xvfb writes to its -displayfd once it accepts connections. Empty when it
// exits or stays silent.
QByteArray readDisplayNumber(int fd)
{
    QByteArray number;
    for (;;) {
        pollfd request{fd, POLLIN, 0};
        const int ready = ::poll(&request, 1, startupTimeoutMilliseconds);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return {};
        }
        std::array<char, 32> buffer{};
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return {};
        }
        number.append(buffer.data(), count);
        if (number.contains('\n')) {
            return number.trimmed();
        }
    }
}

} // namespace

XvfbServer::XvfbServer()
{
    const QByteArray program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (program.isEmpty()) {
        m_failure = QStringLiteral("Xvfb is not installed");
        return;
    }
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0) {
        m_failure =
            QStringLiteral("no pipe for Xvfb: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const FileDescriptor readEnd(pipeEnds[0]);
    FileDescriptor writeEnd(pipeEnds[1]);
    ::fcntl(readEnd.get(), F_SETFD, FD_CLOEXEC);

    QByteArray displayFd = QByteArray::number(writeEnd.get());
    // -noreset: without it the server resets whenever its last client disconnects, dropping
    // connections that race with the reset and the state of the lock keys.
    std::vector<QByteArray> arguments{program,    "-displayfd", displayFd, "-nolisten",  "tcp",
                                      "-noreset", "-screen",    "0",       "1280x800x24"};
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only Xvfb may hold the write end now, so its exit ends the read below.
    writeEnd.reset();
    if (spawned != 0) {
        m_failure = QStringLiteral("Xvfb could not be started: ") +
                    QString::fromLocal8Bit(std::strerror(spawned));
        return;
    }
    m_pid = pid;

    const QByteArray number = readDisplayNumber(readEnd.get());
    if (number.isEmpty()) {
        stop();
        m_failure = QStringLiteral("Xvfb exited or did not report a display");
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
}

XvfbServer::~XvfbServer()
{
    stop();
}

void XvfbServer::stop()
{
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        // Interrupted by a signal before Xvfb was reaped: wait again.
    }
    m_pid = -1;
}

QString prepareDesktopSession(const XvfbServer& server, const QStringList& tools)
{
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return tool + QStringLiteral(" is not installed");
        }
    }
    if (!server.isRunning()) {
        return server.failure();
    }
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return {};
}

} // namespace vellumora::test
