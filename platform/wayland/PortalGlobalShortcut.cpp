/*
 * Keeps one global shortcut bound through the desktop portal, using asynchronous D-Bus calls.
 * Requests from the owner, replies and changes on the bus become events; `dispatch` passes them to
 * `transition`, and `perform` carries out the effects that come back, which start the next call or
 * emit a signal. After the portal accepts the bind, KDE is asked about the keys before success is
 * reported. Presses and changed trigger texts skip the state machine: they are matched against the
 * current session and passed straight on.
 */
#include "platform/wayland/PortalGlobalShortcut.h"

#include "base/log/Log.h"
#include "platform/wayland/PortalMessages.h"
#include "platform/wayland/PortalRequest.h"
#include "platform/wayland/PortalTrigger.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <algorithm>
#include <utility>

namespace vellumora::wayland {

namespace {

const log::Logger logger("DesktopPortal");

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString registryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");

using Effect = PortalClientEffect::Kind;

// Looks into a transition that has been worked out but not yet carried out, which lets
// `onPortalOwnerChanged` choose its log line first.
bool has(const PortalClientTransition& transition, Effect kind)
{
    return std::ranges::any_of(transition.effects, [kind](const PortalClientEffect& effect) {
        return effect.kind == kind;
    });
}

// Lets go of a call or request under way: should its answer still come, it reaches nobody.
template <typename Pending>
void discard(QPointer<Pending>& pending, QObject* listener)
{
    if (pending) {
        // The connections are cut at once because `deleteLater` acts only when control is back in
        // the event loop, and an answer could arrive before that. Deletion has to wait: this can
        // run while the pending object is still emitting the signal that led here.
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
    , m_session(m_bus, m_settings.applicationId)
{
    // Comes before any call is made: QtDBus cannot marshal a custom type, such as the shortcut
    // lists sent later, until it is registered.
    registerPortalShortcutTypes();
    m_noBusReport.setSingleShot(true);
    // A zero interval fires on a later turn of the event loop, so `bind` has returned to its
    // caller before the failure is reported.
    m_noBusReport.setInterval(0);
    connect(&m_noBusReport, &QTimer::timeout, this,
            [this] { dispatch(portal_event::NoBusReported{}); });
    connect(&m_portalWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                onPortalOwnerChanged(oldOwner, newOwner);
            });
    connect(&m_session, &PortalSession::closedByDesktop, this, [this] {
        logger.error("The desktop portal ended the shortcut's session.");
        dispatch(portal_event::SessionClosed{});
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
    // The destructor works on the calls and the session directly instead of dispatching `Unbind`,
    // so no state change is run and no report effect emits a signal while the object is going
    // away. Answers are cut off before the session closes.
    abandonPendingCalls();
    m_session.close();
}

void PortalGlobalShortcut::bind(const HotKeyBinding& binding)
{
    dispatch(portal_event::Bind{binding});
}

void PortalGlobalShortcut::unbind()
{
    dispatch(portal_event::Unbind{});
}

PortalClientContext PortalGlobalShortcut::context() const
{
    // Read afresh for each event, since the bus connection can drop between two of them. The
    // second value tells `transition` whether there is an application id to register with.
    return {m_bus.isConnected(), !m_settings.applicationId.isEmpty()};
}

void PortalGlobalShortcut::dispatch(const PortalClientEvent& event)
{
    // `transition` only computes; `m_state` keeps its old value until `perform` reaches the
    // `enter` effect.
    perform(transition(m_state, event, context()));
}

void PortalGlobalShortcut::perform(const PortalClientTransition& transition)
{
    // The order of the effects matters. Those before `enter` run against the old state and those
    // after it against the new one: `reportUnavailable`, for instance, reads its reason from
    // `m_state`, so `enter` has to precede it.
    for (const PortalClientEffect& effect : transition.effects) {
        switch (effect.kind) {
        case Effect::abandonRequests: abandonPendingCalls(); break;
        case Effect::closeSession: m_session.close(); break;
        case Effect::forgetSession: m_session.forget(); break;
        case Effect::enter: m_state = transition.state; break;
        case Effect::describeTrigger: setTriggerDescription(effect.text); break;
        case Effect::reportNoBusLater:
            logger.error("No session bus to reach the desktop portal: %s",
                         m_bus.lastError().message());
            m_noBusReport.start();
            break;
        case Effect::registerApplication: registerApplication(); break;
        case Effect::createSession: createSession(); break;
        case Effect::bindShortcuts: bindShortcut(); break;
        case Effect::reportBound:
            // Uses the stored text, so a `describeTrigger` effect has to come earlier in the list
            // for the log to name the current trigger.
            if (m_triggerDescription.isEmpty()) {
                logger.info("The desktop bound the shortcut without naming its trigger.");
            } else {
                logger.info("The desktop bound the shortcut to %s.", m_triggerDescription);
            }
            emit bound();
            break;
        case Effect::reportUnavailable: {
            // Copied out before the signal, because a slot may change `m_state` while it runs.
            const PortalFailure failure = m_state.failure.value_or(PortalFailure::refused);
            logger.error("The global shortcut is unavailable: %s.", describe(failure));
            // A slot may call `bind` or `unbind` from here, as
            // `PortalHotKeyPlatform::onUnavailable` does. That runs a nested `perform` to its end
            // before this loop goes on, so an effect listed after a report would act on the newer
            // state.
            emit unavailable(failure);
            break;
        }
        }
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
    // QtDBus takes the timeout as an int in milliseconds: the default of 30 seconds becomes 30000.
    const auto timeout = static_cast<int>(m_settings.responseTimeout.count());
    m_registration = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeout), this);
    connect(m_registration, &QDBusPendingCallWatcher::finished, this,
            &PortalGlobalShortcut::onRegistered);
}

void PortalGlobalShortcut::onRegistered(QDBusPendingCallWatcher* watcher)
{
    // The watcher is still emitting `finished`, so it must outlive this slot; its reply can be
    // read below because deletion waits for the event loop.
    watcher->deleteLater();
    m_registration = nullptr;
    const QDBusMessage reply = watcher->reply();
    if (reply.type() != QDBusMessage::ErrorMessage) {
        dispatch(portal_event::Registered{});
        return;
    }
    // An error does not end the bind here. It travels inside the `Registered` event, and
    // `transition` decides whether to go on without registration. `noInterface` gets no log line,
    // since a portal without the registry is acceptable.
    const PortalFailure failure = failureOfError(QDBusError(reply));
    if (failure == PortalFailure::noService || failure == PortalFailure::timedOut) {
        logger.error("The desktop portal's registry answered %s: %s", reply.errorName(),
                     reply.errorMessage());
    } else if (failure != PortalFailure::noInterface) {
        logger.error("The desktop portal did not register the application id: %s",
                     reply.errorMessage());
    }
    dispatch(portal_event::Registered{failure});
}

void PortalGlobalShortcut::createSession()
{
    // The list goes with the session as well as with the bind: some portals register only the
    // shortcuts the session was created with, and those that follow the interface ignore it.
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), m_session.token()},
        {QStringLiteral("shortcuts"), QVariant::fromValue(requestedShortcuts())}};
    m_session.requested();
    track(new PortalRequest(m_bus, shortcutsInterface, QStringLiteral("CreateSession"), {}, options,
                            m_settings.responseTimeout, m_settings.sleep, this),
          &PortalGlobalShortcut::onSessionCreated);
}

void PortalGlobalShortcut::onSessionCreated(const QVariantMap& results)
{
    const PortalDecoded<QString> session = decodeSessionHandle(results);
    // A decoded value is either the result or a `PortalRefusal` with a reason for the log and a
    // failure for the state machine. The `std::get` further down relies on the refusal having been
    // ruled out first; the other handlers follow the same pattern.
    if (const auto* refusal = std::get_if<PortalRefusal>(&session)) {
        logger.error("The desktop portal's session cannot be used: %s.", refusal->reason);
        dispatch(portal_event::RequestFailed{refusal->failure});
        return;
    }
    // Failing to listen is logged but does not stop the bind: the session exists and is used all
    // the same.
    if (!m_session.adopt(std::get<QString>(session))) {
        logger.error("Cannot listen for the end of the desktop portal's session: %s",
                     m_bus.lastError().message());
    }
    dispatch(portal_event::SessionCreated{});
}

QList<PortalShortcut> PortalGlobalShortcut::requestedShortcuts() const
{
    // Requires `m_state.binding` to be set, as it is dereferenced below without a check. Session
    // creation and the bind both take their list from here, so the two requests describe the
    // shortcut alike.
    PortalShortcut shortcut{m_settings.shortcutId,
                            {{QStringLiteral("description"), m_settings.description}}};
    if (const std::optional<QString> trigger = portalTrigger(*m_state.binding)) {
        shortcut.properties.insert(QStringLiteral("preferred_trigger"), *trigger);
    }
    return {shortcut};
}

void PortalGlobalShortcut::bindShortcut()
{
    const QList<PortalShortcut> shortcuts = requestedShortcuts();
    // `requestedShortcuts` returns exactly one entry, so `front` always has something to return. A
    // missing key means `portalTrigger` had no notation for the binding; the request is still
    // sent.
    if (!shortcuts.front().properties.contains(QStringLiteral("preferred_trigger"))) {
        logger.error("The shortcut %s has no portal notation; the desktop will ask for one.",
                     m_state.binding->displayString());
    }
    // The order is that of the method's parameters. The session goes as an object path and not as
    // a string, because D-Bus treats the two as different types and would not match the signature
    // otherwise.
    const QVariantList arguments{
        QVariant::fromValue(QDBusObjectPath(m_session.path())), QVariant::fromValue(shortcuts),
        QString(), // no parent window: the application has none open when it starts
    };
    track(new PortalRequest(m_bus, shortcutsInterface, QStringLiteral("BindShortcuts"), arguments,
                            {}, m_settings.responseTimeout, m_settings.sleep, this),
          &PortalGlobalShortcut::onShortcutBound);
}

void PortalGlobalShortcut::onShortcutBound(const QVariantMap& results)
{
    const PortalDecoded<BoundShortcut> answer = decodeBindResults(results, m_settings.shortcutId);
    if (const auto* refusal = std::get_if<PortalRefusal>(&answer)) {
        logger.error("The desktop portal's answer to the bind cannot be used: %s.",
                     refusal->reason);
        dispatch(portal_event::RequestFailed{refusal->failure});
        return;
    }
    const auto& bound = std::get<BoundShortcut>(answer);
    // The bind itself succeeded; only the trigger's wording could not be read, so the steps
    // continue with whatever description there is.
    if (!bound.unknownBecause.isEmpty()) {
        logger.error("The desktop portal bound the shortcut, but %s.", bound.unknownBecause);
    }
    checkKeysInForce(bound.triggerDescription);
}

void PortalGlobalShortcut::checkKeysInForce(const std::optional<QString>& triggerDescription)
{
    // KDE's portal (5.27) names the keys it was asked for even where kglobalaccel, which KDE
    // registers the shortcut with under the session's token, gave them to another shortcut and
    // ours has none. Where kglobalaccel runs, it knows; it is never started just to be asked.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/") + m_session.token(),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("allShortcutInfos"));
    // Where kglobalaccel is not running, the call comes back as an error, which the handler below
    // counts as "not known" and not as a refusal.
    call.setAutoStartService(false);
    // An earlier check still waiting would otherwise report the outcome of an older bind.
    discard(m_keysCheck, this);
    m_keysCheck = new QDBusPendingCallWatcher(
        m_bus.asyncCall(call, static_cast<int>(m_settings.responseTimeout.count())), this);
    // The description is captured by value: the caller's reference points into a local of
    // `onShortcutBound`, which is gone by the time the answer arrives.
    connect(m_keysCheck, &QDBusPendingCallWatcher::finished, this,
            [this, triggerDescription](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                const std::optional<bool> hasKeys =
                    reply.type() == QDBusMessage::ReplyMessage
                        ? decodeKdeActionHasKeys(reply.arguments(), m_settings.shortcutId)
                        : std::nullopt;
                // Three results are possible, and only a definite false refuses the bind. An empty
                // optional does not equal false, so an error reply or an undecided answer falls
                // through to `ShortcutBound`; writing `!hasKeys` would instead turn every desktop
                // without kglobalaccel into a refusal.
                if (hasKeys == false) {
                    logger.error("The desktop registered the shortcut without keys: %s is taken "
                                 "by another of its shortcuts.",
                                 triggerDescription.value_or(QString()));
                    dispatch(portal_event::RequestFailed{PortalFailure::refused});
                    return;
                }
                dispatch(portal_event::ShortcutBound{triggerDescription});
            });
}

void PortalGlobalShortcut::track(PortalRequest* request,
                                 void (PortalGlobalShortcut::*onAnswer)(const QVariantMap&))
{
    // The earlier request may be the one whose `answered` signal is running now, as when a created
    // session leads on to the bind. Dropping it first leaves one request at a time able to move
    // the state.
    discard(m_request, this);
    m_request = request;
    connect(request, &PortalRequest::answered, this, onAnswer);
    connect(request, &PortalRequest::failed, this,
            [this](PortalFailure failure) { dispatch(portal_event::RequestFailed{failure}); });
}

void PortalGlobalShortcut::onPortalOwnerChanged(const QString& oldOwner, const QString& newOwner)
{
    // Worked out without being carried out, so that the log line can precede the effects. An empty
    // owner name means nobody holds the service: old set and new empty is a departure, old empty
    // and new set an arrival, and both set a takeover by another instance.
    const PortalClientTransition next = transition(
        m_state, portal_event::PortalOwnerChanged{!oldOwner.isEmpty(), !newOwner.isEmpty()},
        context());
    // Logged only when the departure costs a shortcut; an owner change that leads to no such
    // report passes quietly.
    if (newOwner.isEmpty() && has(next, Effect::reportUnavailable)) {
        logger.error("The desktop portal left the session bus.");
    } else if (!newOwner.isEmpty() && has(next, Effect::abandonRequests)) {
        logger.info("A desktop portal joined the session bus; binding the shortcut again.");
    }
    perform(next);
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message)
{
    const PortalDecoded<PortalActivation> decoded = decodeActivated(message.arguments());
    if (const auto* refusal = std::get_if<PortalRefusal>(&decoded)) {
        logger.error("The desktop portal sent a press that cannot be read: %s.", refusal->reason);
        return;
    }
    const auto& activation = std::get<PortalActivation>(decoded);
    // The subscription names neither a session nor a shortcut, so both are compared here. This
    // also drops a late press from a session that has since been replaced.
    if (!m_session.holds(activation.sessionPath) ||
        activation.shortcutId != m_settings.shortcutId) {
        return;
    }
    // An unusable token does not cost the user the press, which is still emitted below.
    if (!activation.tokenIgnoredBecause.isEmpty()) {
        logger.error("The desktop portal's press is taken without its token: %s.",
                     activation.tokenIgnoredBecause);
    }
    emit pressed(activation.activationToken);
}

void PortalGlobalShortcut::onShortcutsChanged(const QDBusMessage& message)
{
    const PortalDecoded<PortalShortcutsChange> decoded =
        decodeShortcutsChanged(message.arguments());
    if (const auto* refusal = std::get_if<PortalRefusal>(&decoded)) {
        logger.error("The desktop portal sent changed shortcuts that cannot be read: %s.",
                     refusal->reason);
        return;
    }
    const auto& change = std::get<PortalShortcutsChange>(decoded);
    if (!m_session.holds(change.sessionPath)) {
        return;
    }
    // If the list yields no description for our id, the stored one stays. The phase is left alone,
    // as new keys do not end the bind.
    if (const auto description = triggerDescriptionIn(change.shortcuts, m_settings.shortcutId)) {
        setTriggerDescription(*description);
    }
}

void PortalGlobalShortcut::abandonPendingCalls()
{
    // A no-bus report that was started but has not fired belongs to the attempt being given up, so
    // it is dropped along with the calls.
    m_noBusReport.stop();
    discard(m_registration, this);
    discard(m_request, this);
    discard(m_keysCheck, this);
}

void PortalGlobalShortcut::setTriggerDescription(const QString& description)
{
    // Desktops may repeat the same words, in the bind's answer and again in a change signal;
    // listeners hear of them once.
    if (description == m_triggerDescription) {
        return;
    }
    // Stored before the signal, so a slot that calls `triggerDescription()` already gets the new
    // text.
    m_triggerDescription = description;
    emit triggerDescriptionChanged(m_triggerDescription);
}

} // namespace vellumora::wayland
