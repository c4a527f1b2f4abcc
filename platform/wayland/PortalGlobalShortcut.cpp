#include "platform/wayland/PortalGlobalShortcut.h"

#include "base/log/Log.h"
#include "platform/wayland/PortalRequest.h"
#include "platform/wayland/PortalTrigger.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace vellumora::wayland {

namespace {

const log::Logger logger("DesktopPortal");

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString registryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The session's path, which the portal hands back as a string (its documented type) or, in some
// implementations, as an object path.
std::optional<QString> sessionPathOf(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("session_handle"));
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    // Checked here, since QtDBus would send an invalid path as an empty one.
    static const QRegularExpression objectPath(
        QStringLiteral("^/([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)?$"));
    if (value.metaType() == QMetaType::fromType<QString>() &&
        objectPath.match(value.toString()).hasMatch()) {
        return value.toString();
    }
    return std::nullopt;
}

// The options of an Activated signal, if it carries any of the D-Bus type a{sv}.
QVariantMap activationOptions(const QDBusMessage& message)
{
    if (message.arguments().size() < 4) {
        return {};
    }
    return qdbus_cast<QVariantMap>(message.arguments().at(3).value<QDBusArgument>());
}

// The desktop's words for the keys that trigger `shortcut`; empty when it gives none.
QString triggerDescriptionOf(const PortalShortcut& shortcut)
{
    return stringProperty(shortcut.properties, QStringLiteral("trigger_description"))
        .value_or(QString());
}

// The session's handle token, the same at every start: some desktops name the shortcut's
// registration after it, and a new name per start would leave a registration behind each time,
// the oldest of them keeping the keys.
QString sessionTokenFor(const QString& applicationId)
{
    static const QRegularExpression notInToken(QStringLiteral("[^A-Za-z0-9_]"));
    QString token = applicationId.isEmpty() ? QStringLiteral("vellumora") : applicationId;
    return token.replace(notInToken, QStringLiteral("_"));
}

// Lets go of a call or request under way: should its answer still come, it reaches nobody.
template <typename Pending>
void discard(QPointer<Pending>& pending, QObject* listener)
{
    if (pending) {
        pending->disconnect(listener);
        pending->deleteLater();
    }
    pending = nullptr;
}

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut(QDBusConnection bus, Settings settings, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_settings(std::move(settings))
    , m_portalWatcher(QLatin1String(portalService), m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    registerPortalShortcutTypes();
    m_noBusReport.setSingleShot(true);
    m_noBusReport.setInterval(0);
    connect(&m_noBusReport, &QTimer::timeout, this, [this] { fail(PortalFailure::noService); });
    connect(&m_portalWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                onPortalOwnerChanged(oldOwner, newOwner);
            });
    // Subscribed through the portal's well-known name: QtDBus delivers only what its current
    // owner sends, so no other peer on the bus can fake a press.
    const bool activatedConnected =
        m_bus.connect(QLatin1String(portalService), QLatin1String(portalPath), shortcutsInterface,
                      QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
    const bool changesConnected = m_bus.connect(
        QLatin1String(portalService), QLatin1String(portalPath), shortcutsInterface,
        QStringLiteral("ShortcutsChanged"), this, SLOT(onShortcutsChanged(QDBusMessage)));
    if (!activatedConnected || !changesConnected) {
        logger.error("Cannot listen for the desktop portal's shortcut signals: %s",
                     m_bus.lastError().message());
    }
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    abandonPendingCalls();
    dropSession(true);
}

void PortalGlobalShortcut::bind(const HotKeyBinding& binding)
{
    m_binding = binding;
    start();
}

void PortalGlobalShortcut::unbind()
{
    m_binding.reset();
    abandonPendingCalls();
    dropSession(true);
    m_state = State::idle;
    m_failure.reset();
    setTriggerDescription({});
}

void PortalGlobalShortcut::start()
{
    abandonPendingCalls();
    dropSession(true);
    m_state = State::binding;
    m_failure.reset();
    // The words of an earlier session or portal no longer hold; the bind's answer gives new ones.
    setTriggerDescription({});
    if (!m_bus.isConnected()) {
        // Calls on it would never be answered. Reported later, as every outcome is.
        logger.error("No session bus to reach the desktop portal: %s", m_bus.lastError().message());
        m_noBusReport.start();
        return;
    }
    if (!m_registered && !m_settings.applicationId.isEmpty()) {
        registerApplication();
    } else {
        createSession();
    }
}

void PortalGlobalShortcut::registerApplication()
{
    // Outside a sandbox the portal knows the application only by this id; it must come before
    // every other portal call of the connection.
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(portalService), QLatin1String(portalPath),
                                       registryInterface, QStringLiteral("Register"));
    call.setArguments({m_settings.applicationId, QVariant::fromValue(QVariantMap())});
    const auto timeout = static_cast<int>(m_settings.responseTimeout.count());
    m_registration = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeout), this);
    connect(m_registration, &QDBusPendingCallWatcher::finished, this,
            &PortalGlobalShortcut::onRegistered);
}

void PortalGlobalShortcut::onRegistered(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    m_registration = nullptr;
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const PortalFailure failure = failureOfError(QDBusError(reply));
        if (failure == PortalFailure::noService || failure == PortalFailure::timedOut) {
            logger.error("The desktop portal's registry answered %s: %s", reply.errorName(),
                         reply.errorMessage());
            fail(failure);
            return;
        }
        // A portal older than the registry identifies the application by itself; after a
        // refusal (a sandboxed application, a connection that registered before) its own idea
        // of the application may still do. Asking again would only be refused again.
        if (failure != PortalFailure::noInterface) {
            logger.error("The desktop portal did not register the application id: %s",
                         reply.errorMessage());
        }
    }
    m_registered = true;
    createSession();
}

void PortalGlobalShortcut::createSession()
{
    // The list goes with the session as well as with the bind: some portals register only the
    // shortcuts the session was created with, and those that follow the interface ignore it.
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), sessionTokenFor(m_settings.applicationId)},
        {QStringLiteral("shortcuts"), QVariant::fromValue(requestedShortcuts())}};
    m_sessionRequested = true;
    track(new PortalRequest(m_bus, shortcutsInterface, QStringLiteral("CreateSession"), {}, options,
                            m_settings.responseTimeout, m_settings.sleep, this),
          &PortalGlobalShortcut::onSessionCreated);
}

void PortalGlobalShortcut::onSessionCreated(const QVariantMap& results)
{
    const std::optional<QString> session = sessionPathOf(results);
    if (!session) {
        logger.error("The desktop portal created a session without a readable session_handle.");
        fail(PortalFailure::invalidReply);
        return;
    }
    m_sessionPath = *session;
    if (!watchSessionClosed(true)) {
        logger.error("Cannot listen for the end of the desktop portal's session: %s",
                     m_bus.lastError().message());
    }
    bindShortcut();
}

QList<PortalShortcut> PortalGlobalShortcut::requestedShortcuts() const
{
    PortalShortcut shortcut{m_settings.shortcutId,
                            {{QStringLiteral("description"), m_settings.description}}};
    if (const std::optional<QString> trigger = portalTrigger(*m_binding)) {
        shortcut.properties.insert(QStringLiteral("preferred_trigger"), *trigger);
    }
    return {shortcut};
}

void PortalGlobalShortcut::bindShortcut()
{
    const QList<PortalShortcut> shortcuts = requestedShortcuts();
    if (!shortcuts.front().properties.contains(QStringLiteral("preferred_trigger"))) {
        logger.error("The shortcut %s has no portal notation; the desktop will ask for one.",
                     m_binding->displayString());
    }
    const QVariantList arguments{
        QVariant::fromValue(QDBusObjectPath(m_sessionPath)), QVariant::fromValue(shortcuts),
        QString(), // no parent window: the application has none open when it starts
    };
    track(new PortalRequest(m_bus, shortcutsInterface, QStringLiteral("BindShortcuts"), arguments,
                            {}, m_settings.responseTimeout, m_settings.sleep, this),
          &PortalGlobalShortcut::onShortcutBound);
}

void PortalGlobalShortcut::onShortcutBound(const QVariantMap& results)
{
    const auto found = results.constFind(QStringLiteral("shortcuts"));
    if (found == results.constEnd()) {
        logger.error("The desktop portal bound the shortcut without saying to what.");
    } else if (const auto shortcuts = readPortalShortcuts(*found); !shortcuts) {
        logger.error("The desktop portal's list of bound shortcuts cannot be read.");
    } else {
        const auto ours = std::ranges::find(*shortcuts, m_settings.shortcutId, &PortalShortcut::id);
        if (ours == shortcuts->end()) {
            logger.error("The desktop bound no trigger to the shortcut.");
            fail(PortalFailure::refused);
            return;
        }
        setTriggerDescription(triggerDescriptionOf(*ours));
    }
    m_state = State::bound;
    m_failure.reset();
    logger.info("The desktop bound the shortcut to %s.", m_triggerDescription);
    emit bound();
}

void PortalGlobalShortcut::track(PortalRequest* request,
                                 void (PortalGlobalShortcut::*onAnswer)(const QVariantMap&))
{
    discard(m_request, this);
    m_request = request;
    connect(request, &PortalRequest::answered, this, onAnswer);
    connect(request, &PortalRequest::failed, this, &PortalGlobalShortcut::onRequestFailed);
}

void PortalGlobalShortcut::onRequestFailed(PortalFailure failure)
{
    if (failure == PortalFailure::timedOut) {
        // The request keeps listening, and the session stays: a late answer still binds.
        m_state = State::unavailable;
        m_failure = failure;
        logger.error("The global shortcut is unavailable: %s.", describe(failure));
        emit unavailable(failure);
        return;
    }
    fail(failure);
}

void PortalGlobalShortcut::fail(PortalFailure failure)
{
    abandonPendingCalls();
    dropSession(failure != PortalFailure::noService);
    m_state = State::unavailable;
    m_failure = failure;
    setTriggerDescription({});
    logger.error("The global shortcut is unavailable: %s.", describe(failure));
    emit unavailable(failure);
}

void PortalGlobalShortcut::onPortalOwnerChanged(const QString& oldOwner, const QString& newOwner)
{
    // A new instance knows nothing of this connection.
    m_registered = false;
    if (newOwner.isEmpty()) {
        if (m_state == State::binding || m_state == State::bound || m_request) {
            logger.error("The desktop portal left the session bus.");
            fail(PortalFailure::noService);
        }
        return;
    }
    if (!m_binding) {
        return;
    }
    // A portal that took over from a running one has none of our session or requests. One that
    // appears where none was is either started by our own call, which it then answers, or
    // returns after a failure.
    const bool replaced =
        !oldOwner.isEmpty() && (m_state == State::binding || m_state == State::bound);
    const bool userDeclined =
        m_failure == PortalFailure::cancelled || m_failure == PortalFailure::refused;
    const bool returned = m_state == State::unavailable && !userDeclined;
    if (replaced || returned) {
        logger.info("A desktop portal joined the session bus; binding the shortcut again.");
        start();
    }
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message)
{
    const QString signature = message.signature();
    if (signature != QLatin1String("osta{sv}") && signature != QLatin1String("ost")) {
        logger.error("The desktop portal sent Activated with the D-Bus type %s.", signature);
        return;
    }
    const QString session = message.arguments().at(0).value<QDBusObjectPath>().path();
    const QString shortcutId = message.arguments().at(1).toString();
    if (m_sessionPath.isEmpty() || session != m_sessionPath ||
        shortcutId != m_settings.shortcutId) {
        return;
    }
    const QVariantMap options = activationOptions(message);
    const auto token = options.constFind(QStringLiteral("activation_token"));
    QString activationToken;
    if (token != options.constEnd()) {
        if (token->metaType() == QMetaType::fromType<QString>()) {
            activationToken = token->toString();
        } else {
            logger.error("The desktop portal's activation token is not a string.");
        }
    }
    emit pressed(activationToken);
}

void PortalGlobalShortcut::onShortcutsChanged(const QDBusMessage& message)
{
    if (message.signature() != QLatin1String("oa(sa{sv})")) {
        logger.error("The desktop portal sent ShortcutsChanged with the D-Bus type %s.",
                     message.signature());
        return;
    }
    const QString session = message.arguments().at(0).value<QDBusObjectPath>().path();
    if (m_sessionPath.isEmpty() || session != m_sessionPath) {
        return;
    }
    const auto shortcuts = readPortalShortcuts(message.arguments().at(1));
    if (!shortcuts) {
        logger.error("The desktop portal's changed shortcuts cannot be read.");
        return;
    }
    const auto ours = std::ranges::find(*shortcuts, m_settings.shortcutId, &PortalShortcut::id);
    if (ours != shortcuts->end()) {
        setTriggerDescription(triggerDescriptionOf(*ours));
    }
}

void PortalGlobalShortcut::abandonPendingCalls()
{
    m_noBusReport.stop();
    discard(m_registration, this);
    discard(m_request, this);
}

bool PortalGlobalShortcut::watchSessionClosed(bool watch)
{
    // Through the portal's well-known name, as the shortcut signals.
    const QString service = QLatin1String(portalService);
    const QString name = QStringLiteral("Closed");
    return watch ? m_bus.connect(service, m_sessionPath, sessionInterface, name, this,
                                 SLOT(onSessionClosed()))
                 : m_bus.disconnect(service, m_sessionPath, sessionInterface, name, this,
                                    SLOT(onSessionClosed()));
}

void PortalGlobalShortcut::onSessionClosed()
{
    // The desktop ended the session (the user removed the shortcut, or the desktop's own
    // service restarted): its shortcut is gone until the user records one again.
    logger.error("The desktop portal ended the shortcut's session.");
    watchSessionClosed(false);
    m_sessionPath.clear();
    m_sessionRequested = false;
    fail(PortalFailure::refused);
}

void PortalGlobalShortcut::dropSession(bool closeAtPortal)
{
    // A session asked for whose answer never came may still exist under the one handle that
    // every session of the application uses, and would stand in the way of the next.
    const QString path =
        m_sessionPath.isEmpty() && m_sessionRequested
            ? sessionPathFor(m_bus.baseService(), sessionTokenFor(m_settings.applicationId))
            : m_sessionPath;
    m_sessionRequested = false;
    if (path.isEmpty()) {
        return;
    }
    if (!m_sessionPath.isEmpty()) {
        watchSessionClosed(false);
    }
    if (closeAtPortal) {
        QDBusMessage close = QDBusMessage::createMethodCall(
            QLatin1String(portalService), path, sessionInterface, QStringLiteral("Close"));
        close.setAutoStartService(false);
        m_bus.send(close);
    }
    m_sessionPath.clear();
}

void PortalGlobalShortcut::setTriggerDescription(const QString& description)
{
    if (description == m_triggerDescription) {
        return;
    }
    m_triggerDescription = description;
    emit triggerDescriptionChanged(m_triggerDescription);
}

} // namespace vellumora::wayland
