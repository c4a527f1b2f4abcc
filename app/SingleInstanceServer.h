#pragma once

#include "app/SingleInstanceProtocol.h"

#include <QLocalServer>
#include <QObject>
#include <chrono>
#include <functional>

class QLocalSocket;

namespace vellumora::single_instance {

// The running instance's end of the single-instance socket: accepts connections from processes
// of the same user only, reads one bounded request from each within a time limit, hands it to
// `onRequest` and acknowledges it. Anything else — another user, a malformed or
// oversized request, a client that stays silent or leaves half-way — is logged and dropped, so
// no client can hold up the main thread or make it keep more than one request's bytes.
// Main thread only. Closing (or destroying) it removes the socket file.
class SingleInstanceServer final : public QObject {
    Q_OBJECT

public:
    using RequestHandler = std::function<void(const Request&)>;

    explicit SingleInstanceServer(std::chrono::milliseconds readTimeout, QObject* parent = nullptr);
    SingleInstanceServer(const SingleInstanceServer&) = delete;
    SingleInstanceServer& operator=(const SingleInstanceServer&) = delete;
    ~SingleInstanceServer() override;

    // Listens at `socketPath`, accessible to this user only. False, with `errorString()`, when
    // the socket cannot be created (for instance because the path is taken).
    [[nodiscard]] bool listen(const QString& socketPath);
    [[nodiscard]] QString errorString() const { return m_server.errorString(); }
    // Stops accepting requests and removes the socket file.
    void close();

    // Called on the main thread for each valid request, before it is acknowledged.
    void setOnRequest(RequestHandler handler) { m_onRequest = std::move(handler); }

private:
    void acceptPendingConnections();
    void serve(QLocalSocket* socket);

    QLocalServer m_server;
    std::chrono::milliseconds m_readTimeout;
    RequestHandler m_onRequest;
};

} // namespace vellumora::single_instance
