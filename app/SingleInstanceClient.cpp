#include "app/SingleInstanceClient.h"

#include "app/SingleInstancePeer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <unistd.h>

namespace vellumora::single_instance {

namespace {

int remainingMilliseconds(const QDeadlineTimer& deadline)
{
    return static_cast<int>(deadline.remainingTime());
}

} // namespace

ForwardResult forwardRequest(const QString& socketPath, const Request& request,
                             std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remainingMilliseconds(deadline))) {
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError: return ForwardResult::noInstance;
        case QLocalSocket::SocketTimeoutError: return ForwardResult::noAnswer;
        default: return ForwardResult::unreachable;
        }
    }
    // Only an instance of this user is told anything, even of the startup id.
    if (peerUserId(socket.socketDescriptor()) != ::geteuid()) {
        return ForwardResult::unreachable;
    }
    socket.write(encodeRequest(request));
    socket.flush();
    const QByteArray expected = acknowledgement();
    QByteArray answer;
    while (answer.size() < expected.size()) {
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(remainingMilliseconds(deadline))) {
            return ForwardResult::noAnswer;
        }
        answer += socket.read(expected.size() - answer.size());
    }
    if (answer != expected) {
        return ForwardResult::noAnswer;
    }
    // The instance closes the connection only as it ends; by then it has released the shortcut
    // and the socket, so that a start right after this one becomes the next instance.
    if (request.command == Command::quit && socket.state() != QLocalSocket::UnconnectedState &&
        !socket.waitForDisconnected(remainingMilliseconds(deadline))) {
        return ForwardResult::notEnded;
    }
    return ForwardResult::acknowledged;
}

} // namespace vellumora::single_instance
