#include "app/SingleInstanceServer.h"

#include "app/SingleInstancePeer.h"
#include "base/log/Log.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace vellumora::single_instance {

namespace {

const log::Logger logger("SingleInstance");

// Ends a connection that is not to be answered; its objects go once control is back in the
// event loop, outside the signal that got here.
void drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

void logReceived(Command command)
{
    if (command == Command::quit) {
        logger.info("Vellumora is quitting: another start of Vellumora asked it to quit.");
        return;
    }
    logger.info("Another start of Vellumora asked to %s.", requestedAction(command));
}

} // namespace

SingleInstanceServer::SingleInstanceServer(std::chrono::milliseconds readTimeout, QObject* parent)
    : QObject(parent)
    , m_readTimeout(readTimeout)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this,
            &SingleInstanceServer::acceptPendingConnections);
}

SingleInstanceServer::~SingleInstanceServer()
{
    close();
}

bool SingleInstanceServer::listen(const QString& socketPath)
{
    return m_server.listen(socketPath);
}

void SingleInstanceServer::close()
{
    m_server.close();
}

void SingleInstanceServer::acceptPendingConnections()
{
    while (QLocalSocket* const socket = m_server.nextPendingConnection()) {
        // The socket's folder and mode already keep other users out; the kernel's record of
        // who connected is the check that does not depend on them.
        const std::optional<uid_t> peer = peerUserId(socket->socketDescriptor());
        if (peer != ::geteuid()) {
            logger.error("Refused a request from user %ld: only this user's processes may "
                         "ask the running Vellumora.",
                         peer ? static_cast<long>(*peer) : -1L);
            drop(socket);
            continue;
        }
        serve(socket);
    }
}

void SingleInstanceServer::serve(QLocalSocket* socket)
{
    // One byte more than a request may have is enough to tell that it is too long.
    socket->setReadBufferSize(maximumLookupRequestSize + 1);
    auto* const timer = new QTimer(socket);
    timer->setSingleShot(true);
    const auto received = std::make_shared<QByteArray>();
    const QPointer<SingleInstanceServer> server(this);

    const auto finishReading = [socket, timer] {
        timer->stop();
        QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
        QObject::disconnect(socket, &QLocalSocket::disconnected, nullptr, nullptr);
    };
    const auto readRequest = [socket, received, server, finishReading] {
        *received += socket->read(maximumLookupRequestSize + 1 - received->size());
        const ParseResult result = parseRequest(*received);
        switch (result.status) {
        case ParseStatus::incomplete: return;
        case ParseStatus::malformed:
            logger.error("Ignored a malformed request to the running Vellumora.");
            break;
        case ParseStatus::oversized:
            logger.error("Ignored a request to the running Vellumora longer than %ld bytes.",
                         static_cast<long>(requestSizeLimit(*received)));
            break;
        case ParseStatus::complete:
            finishReading();
            logReceived(result.request.command);
            if (server && server->m_onRequest) {
                server->m_onRequest(result.request);
            }
            socket->write(acknowledgement());
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (result.request.command == Command::quit) {
                // Sent now, since the event loop may not turn again; the connection stays open
                // until this process ends, which is what the asking start waits for.
                socket->flush();
                return;
            }
            // Written before the socket goes: disconnecting flushes what is pending.
            socket->disconnectFromServer();
            return;
        }
        finishReading();
        drop(socket);
    };
    connect(socket, &QLocalSocket::readyRead, socket, readRequest);
    connect(socket, &QLocalSocket::disconnected, socket, [socket, finishReading] {
        logger.error("A client of the running Vellumora left before finishing its request.");
        finishReading();
        socket->deleteLater();
    });
    connect(timer, &QTimer::timeout, socket, [socket, finishReading] {
        logger.error("Dropped a client of the running Vellumora that sent no complete request "
                     "in time.");
        finishReading();
        drop(socket);
    });
    timer->start(m_readTimeout);
    // Bytes may have arrived before the signal was connected.
    if (socket->bytesAvailable() > 0) {
        readRequest();
    }
}

} // namespace vellumora::single_instance
