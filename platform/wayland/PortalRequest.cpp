/*
 * Sends one portal call and turns what follows into signals for the client. The constructor
 * subscribes to the expected request path, starts the timeout and then sends the call;
 * onCallFinished handles the method's own reply, and onResponse the later outcome. m_open stays
 * true until a Response or a failed call settles the request, and later events check it.
 * m_subscribed pairs each connect with one disconnect, and m_timedOut remembers that a timeout was
 * already reported.
 */
#include "platform/wayland/PortalRequest.h"

#include "base/log/Log.h"
#include "platform/wayland/PortalMessages.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QRandomGenerator>
#include <utility>

namespace vellumora::wayland {

namespace {

const log::Logger logger("DesktopPortal");

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Where the portal puts an object of `kind` ("request", "session") made for `uniqueName` with
// `token`: the unique name without its leading ':' and with '_' for each '.'.
QString handlePathFor(QLatin1StringView kind, const QString& uniqueName, const QString& token)
{
    // For ":1.42", kind "request" and token "t" the path ends in "/request/1_42/t".
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(portalPath), kind, sender, token);
}

} // namespace

QString sessionPathFor(const QString& uniqueName, const QString& token)
{
    return handlePathFor(QLatin1StringView("session"), uniqueName, token);
}

QString newHandleToken()
{
    // The number is written in plain decimal digits, so the token stays within the characters a
    // path element allows.
    return QStringLiteral("vellumora_%1").arg(QRandomGenerator::global()->generate64());
}

PortalFailure failureOfError(const QDBusError& error)
{
    // NoReply belongs with the timeouts, since QtDBus reports it when a call's own time limit runs
    // out. An error without a case of its own, such as AccessDenied, counts as refused.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer: return PortalFailure::noService;
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject: return PortalFailure::noInterface;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut: return PortalFailure::timedOut;
    case QDBusError::InvalidSignature: return PortalFailure::invalidReply;
    default: return PortalFailure::refused;
    }
}

PortalRequest::PortalRequest(QDBusConnection bus, const QString& interface, const QString& method,
                             const QVariantList& arguments, QVariantMap options,
                             std::chrono::milliseconds timeout, const SleepOperation& sleep,
                             QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_method(method)
    , m_timeout(timeout)
{
    const QString token = newHandleToken();
    subscribe(handlePathFor(QLatin1StringView("request"), m_bus.baseService(), token));
    // Must be the token the subscribed path was built from, or the portal would answer at another
    // path. It replaces any handle_token the caller put in the options.
    options.insert(QStringLiteral("handle_token"), token);

    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(portalService), QLatin1String(portalPath), interface, method);
    call.setArguments(QVariantList(arguments) << QVariant::fromValue(options));

    // The callback holds a QPointer because it may run after this object is gone, and it checks
    // the status so that a cancelled wait is not taken for a timeout.
    sleep(timeout, m_timeoutWatch, [request = QPointer(this)](const SleepResult& result) {
        if (request && result.status == SleepResult::Status::elapsed) {
            request->onTimeout();
        }
    });

    // The call has the same limit as the wait, so both can run out at about the same time. If the
    // wait ends first, m_timedOut silences the call's error; if the call fails first,
    // finishWithFailure cancels the wait.
    const int callTimeout = static_cast<int>(timeout.count());
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalRequest::onCallFinished);
}

PortalRequest::~PortalRequest()
{
    m_timeoutWatch.cancel();
    // m_open is still true after a timeout, so a dialog that the user has left unanswered is
    // withdrawn as well.
    if (m_open && m_subscribed) {
        // No answer is awaited; the portal then ends the interaction and any dialog of it. A
        // portal that has left the bus is not started again just to be told.
        QDBusMessage close = QDBusMessage::createMethodCall(
            QLatin1String(portalService), m_requestPath, requestInterface, QStringLiteral("Close"));
        close.setAutoStartService(false);
        m_bus.send(close);
    }
    unsubscribe();
}

void PortalRequest::subscribe(const QString& path)
{
    m_requestPath = path;
    // The slot takes the whole message, so a Response with unexpected arguments still arrives and
    // decodeResponse can refuse it. With typed parameters QtDBus would not deliver it.
    m_subscribed = m_bus.connect(QLatin1String(portalService), m_requestPath, requestInterface,
                                 QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
    if (!m_subscribed) {
        logger.error("Cannot listen for the answer to %s at %s.", m_method, m_requestPath);
    }
}

void PortalRequest::unsubscribe()
{
    // The disconnect must name the same path as the connect, so m_requestPath may change only
    // after this.
    if (m_subscribed) {
        m_bus.disconnect(QLatin1String(portalService), m_requestPath, requestInterface,
                         QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
        m_subscribed = false;
    }
}

void PortalRequest::onCallFinished(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    // The Response can overtake the method's reply. The request is then settled, and subscribing
    // again would listen for nothing.
    if (!m_open) {
        return;
    }
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logger.error("The desktop portal answered %s with %s: %s", m_method, reply.errorName(),
                     reply.errorMessage());
        finishWithFailure(failureOfError(QDBusError(reply)));
        return;
    }
    const PortalDecoded<QString> handle = decodeRequestHandle(reply.arguments());
    if (const auto* refusal = std::get_if<PortalRefusal>(&handle)) {
        logger.error("The desktop portal answered %s with something else than a request: %s.",
                     m_method, refusal->reason);
        finishWithFailure(refusal->failure);
        return;
    }
    if (const auto& path = std::get<QString>(handle); path != m_requestPath) {
        // A portal older than the handle_token convention chose its own path.
        unsubscribe();
        // Comes after unsubscribe() because it overwrites the path that the old subscription is
        // found by.
        subscribe(path);
    }
}

void PortalRequest::onTimeout()
{
    logger.error("The desktop portal did not answer %s within %ld ms.", m_method,
                 static_cast<long>(m_timeout.count()));
    // m_open and the subscription are left alone, which is what lets a late Response through.
    m_timedOut = true;
    emit failed(PortalFailure::timedOut);
}

void PortalRequest::onResponse(const QDBusMessage& message)
{
    if (!m_open) {
        return;
    }
    // The state is settled before a signal goes out, so a client that deletes this object in its
    // slot causes no Close for a request that has ended.
    m_open = false;
    m_timeoutWatch.cancel();
    unsubscribe();
    const PortalDecoded<QVariantMap> results = decodeResponse(message.arguments());
    if (const auto* refusal = std::get_if<PortalRefusal>(&results)) {
        // The user's cancel is no fault of anyone's; the client says what it means.
        if (refusal->failure != PortalFailure::cancelled) {
            logger.error("The desktop portal ended %s: %s.", m_method, refusal->reason);
        }
        emit failed(refusal->failure);
        return;
    }
    emit answered(std::get<QVariantMap>(results));
}

// Ends a request whose call failed or returned no usable handle. Clearing m_open keeps the
// destructor from sending a Close for it.
void PortalRequest::finishWithFailure(PortalFailure failure)
{
    m_open = false;
    m_timeoutWatch.cancel();
    unsubscribe();
    // After a timeout the failure of the call itself says nothing new.
    if (!m_timedOut) {
        emit failed(failure);
    }
}

} // namespace vellumora::wayland
