#include "platform/wayland/PortalHotKeyPlatform.h"

#include "platform/desktop/HandlerList.h"

#include <optional>
#include <utility>

namespace vellumora::wayland {

namespace {

// The statuses start after 0, which no refusal carries.
constexpr HotKeyPlatform::Status firstStatus = 1;

} // namespace

struct PortalHotKeyPlatform::State {
    // The registration in force or awaiting the portal's answer.
    struct Request {
        std::uint64_t token = 0;
        HotKeyID id;
        // Emptied once the outcome is told.
        OutcomeHandler onOutcome;
    };

    HandlerList<Press> handlers;
    HandlerList<Outcome> outcomeChangeHandlers;
    std::optional<Request> request;
    std::uint64_t nextToken = 0;
};

PortalHotKeyPlatform::PortalHotKeyPlatform(QDBusConnection bus,
                                           PortalGlobalShortcut::Settings settings, QObject* parent)
    : QObject(parent)
    , m_portal(std::move(bus), std::move(settings))
    , m_state(std::make_shared<State>())
{
    connect(&m_portal, &PortalGlobalShortcut::bound, this, &PortalHotKeyPlatform::onBound);
    connect(&m_portal, &PortalGlobalShortcut::unavailable, this,
            &PortalHotKeyPlatform::onUnavailable);
    connect(&m_portal, &PortalGlobalShortcut::pressed, this, &PortalHotKeyPlatform::onPressed);
    connect(&m_portal, &PortalGlobalShortcut::triggerDescriptionChanged, this,
            &PortalHotKeyPlatform::onTriggerDescriptionChanged);
}

PortalHotKeyPlatform::~PortalHotKeyPlatform() = default;

HotKeyPlatform::Registration PortalHotKeyPlatform::installPressHandler(PressHandler handler)
{
    return m_state->handlers.add(std::move(handler));
}

HotKeyPlatform::Registration
PortalHotKeyPlatform::installOutcomeChangeHandler(OutcomeChangeHandler handler)
{
    return m_state->outcomeChangeHandlers.add(std::move(handler));
}

HotKeyPlatform::Registration PortalHotKeyPlatform::registerHotKey(std::uint32_t keyCode,
                                                                  std::uint32_t modifiers,
                                                                  HotKeyID id,
                                                                  OutcomeHandler onOutcome)
{
    const std::uint64_t token = m_state->nextToken++;
    m_state->request = State::Request{token, id, std::move(onOutcome)};
    m_portal.bind({keyCode, modifiers});
    // The state lives only as long as the platform, and so as long as its portal client.
    return Registration([state = std::weak_ptr(m_state), portal = &m_portal, token] {
        const std::shared_ptr<State> current = state.lock();
        if (current == nullptr || !current->request || current->request->token != token) {
            return;
        }
        current->request.reset();
        portal->unbind();
    });
}

HotKeyPlatform::Status PortalHotKeyPlatform::statusOf(PortalFailure failure)
{
    return firstStatus + static_cast<Status>(failure);
}

HotKeyError PortalHotKeyPlatform::refusalOf(PortalFailure failure)
{
    return HotKeyError::shortcutsUnavailable(
        statusOf(failure),
        QStringLiteral("cannot be had through the desktop portal: %1").arg(describe(failure)));
}

void PortalHotKeyPlatform::onBound()
{
    if (!m_state->request) {
        return;
    }
    const Bound bound{m_portal.triggerDescription()};
    if (!m_state->request->onOutcome) {
        // Bound again after a loss: a portal that returned, or a late answer.
        m_state->outcomeChangeHandlers.callEach(Outcome(bound));
        return;
    }
    // Taken first: the handler may register again.
    const OutcomeHandler onOutcome = std::exchange(m_state->request->onOutcome, {});
    onOutcome(bound);
}

void PortalHotKeyPlatform::onUnavailable(PortalFailure failure)
{
    if (!m_state->request) {
        return;
    }
    if (!m_state->request->onOutcome) {
        // Lost after the outcome. The request stays: the client binds again when a portal
        // returns, unless the user declined.
        m_state->outcomeChangeHandlers.callEach(Outcome(refusalOf(failure)));
        return;
    }
    const OutcomeHandler onOutcome = std::exchange(m_state->request->onOutcome, {});
    // The user may still be choosing in the desktop's dialog, which closing the request would
    // take away; a late answer then binds after all. Any other refusal leaves nothing
    // registered: neither a late answer nor a returning portal binds.
    if (failure != PortalFailure::timedOut) {
        m_state->request.reset();
        m_portal.unbind();
    }
    onOutcome(refusalOf(failure));
}

void PortalHotKeyPlatform::onPressed(const QString& activationToken)
{
    if (!m_state->request) {
        return;
    }
    m_state->handlers.callEach(
        Press{m_state->request->id, ActivationContext{ActivationContext::Source::shortcut,
                                                      activationToken.toUtf8(), std::nullopt}});
}

void PortalHotKeyPlatform::onTriggerDescriptionChanged(const QString& trigger)
{
    // Before the outcome, the outcome itself carries the trigger; while binding or after a loss,
    // the next bind does.
    if (!m_state->request || m_state->request->onOutcome ||
        m_portal.state() != PortalGlobalShortcut::State::bound) {
        return;
    }
    m_state->outcomeChangeHandlers.callEach(Outcome(Bound{trigger}));
}

} // namespace vellumora::wayland
