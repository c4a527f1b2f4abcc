#include "app/TerminationSignals.h"

#include "base/log/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vellumora {

namespace {

const log::Logger logger("TerminationSignals");

constexpr std::array handledSignals{SIGINT, SIGTERM};

// The write end of the pipe, for the handler; -1 while no instance watches.
volatile std::sig_atomic_t signalPipeWriteEnd = -1;

// The byte is the signal's number, so that the log can say which one ended the application.
extern "C" void writeWakeUpByte(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe = {-1, -1};
        return;
    }
    signalPipeWriteEnd = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = writeWakeUpByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drainAndQuit);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier != nullptr) {
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        for (const int signal : handledSignals) {
            ::sigaction(signal, &defaultAction, nullptr);
        }
        signalPipeWriteEnd = -1;
    }
    for (const int end : m_pipe) {
        if (end >= 0) {
            ::close(end);
        }
    }
}

void TerminationSignals::drainAndQuit()
{
    std::array<char, 16> bytes{};
    int received = 0;
    // Every byte is the same request; one quit answers them all, and the first names the signal.
    while (::read(m_pipe[0], bytes.data(), bytes.size()) > 0) {
        if (received == 0) {
            received = bytes[0];
        }
    }
    logger.info("Vellumora is quitting: it received %s.",
                received == SIGINT ? "SIGINT (an interrupt, as from Ctrl+C)" : "SIGTERM");
    QCoreApplication::quit();
}

} // namespace vellumora
