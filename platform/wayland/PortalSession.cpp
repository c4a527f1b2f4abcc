/*
 * Keeps the client's record of one portal session in m_requested and m_path. The owner calls
 * requested() when it asks for the session and adopt() once the portal names its path. close(),
 * forget() and the desktop's Closed signal all go through release(), which clears both; they
 * differ in whether the portal or the client is told afterwards.
 */
#include "platform/wayland/PortalSession.h"

#include "platform/wayland/PortalRequest.h"

#include <QDBusMessage>
#include <QRegularExpression>
#include <utility>

namespace vellumora::wayland {

namespace {

const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

} // namespace

QString sessionTokenFor(const QString& applicationId)
{
    static const QRegularExpression notInToken(QStringLiteral("[^A-Za-z0-9_]"));
    // "org.example.App" becomes "org_example_App". An empty id needs the fallback because a path
    // element cannot be empty.
    QString token = applicationId.isEmpty() ? QStringLiteral("vellumora") : applicationId;
    return token.replace(notInToken, QStringLiteral("_"));
}

PortalSession::PortalSession(QDBusConnection bus, const QString& applicationId, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_token(sessionTokenFor(applicationId))
{
}

PortalSession::~PortalSession()
{
    close();
}

void PortalSession::requested()
{
    m_requested = true;
}

bool PortalSession::adopt(const QString& path)
{
    // Set first, since watchClosed() connects to m_path.
    m_path = path;
    return watchClosed(true);
}

bool PortalSession::holds(const QString& path) const
{
    // Without the first test an empty path would count as held while there is no session.
    return !m_path.isEmpty() && path == m_path;
}

void PortalSession::close()
{
    const QString path = release();
    if (path.isEmpty()) {
        return;
    }
    QDBusMessage close = QDBusMessage::createMethodCall(QLatin1String(portalService), path,
                                                        sessionInterface, QStringLiteral("Close"));
    // A portal that has left the bus is not started again just to be told.
    close.setAutoStartService(false);
    m_bus.send(close);
}

void PortalSession::forget()
{
    release();
}

QString PortalSession::release()
{
    // An adopted session gives its own path, one asked for but unanswered the path worked out from
    // the bus name and token, and neither gives an empty path.
    const QString path =
        m_path.isEmpty() && m_requested ? sessionPathFor(m_bus.baseService(), m_token) : m_path;
    if (!m_path.isEmpty()) {
        // Must come before the path is cleared, as the disconnect needs it.
        watchClosed(false);
    }
    m_requested = false;
    m_path.clear();
    return path;
}

bool PortalSession::watchClosed(bool watch)
{
    // Through the portal's well-known name: QtDBus delivers only what its current owner sends.
    const QString service = QLatin1String(portalService);
    const QString name = QStringLiteral("Closed");
    return watch
               ? m_bus.connect(service, m_path, sessionInterface, name, this, SLOT(onClosed()))
               : m_bus.disconnect(service, m_path, sessionInterface, name, this, SLOT(onClosed()));
}

void PortalSession::onClosed()
{
    // Already ended at the portal: nothing to close.
    release();
    emit closedByDesktop();
}

} // namespace vellumora::wayland
