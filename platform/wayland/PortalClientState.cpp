#include "platform/wayland/PortalClientState.h"

namespace vellumora::wayland {

namespace {

using Kind = PortalClientEffect::Kind;
using Phase = PortalClientPhase;

PortalClientEffect effect(Kind kind, QString text = {})
{
    return {kind, std::move(text)};
}

// Starts over with the binding in `state`: the portal binds a session only once, so the current
// session is closed and a new one asked for.
PortalClientTransition start(PortalClientState state, const PortalClientContext& context)
{
    state.phase = Phase::binding;
    state.failure.reset();
    state.requestOpen = false;
    // The words of an earlier session or portal no longer hold; the bind's answer gives new ones.
    QList<PortalClientEffect> effects{effect(Kind::abandonRequests), effect(Kind::closeSession),
                                      effect(Kind::enter), effect(Kind::describeTrigger)};
    if (!context.busConnected) {
        // Calls on it would never be answered. Reported later, as every outcome is.
        effects.append(effect(Kind::reportNoBusLater));
    } else if (!state.registered && context.hasApplicationId) {
        effects.append(effect(Kind::registerApplication));
    } else {
        state.requestOpen = true;
        effects.append(effect(Kind::createSession));
    }
    return {std::move(state), std::move(effects)};
}

PortalClientTransition fail(PortalClientState state, PortalFailure failure)
{
    state.phase = Phase::unavailable;
    state.failure = failure;
    state.requestOpen = false;
    // A portal that has left the bus is not started again just to be told.
    const Kind session =
        failure == PortalFailure::noService ? Kind::forgetSession : Kind::closeSession;
    return {std::move(state),
            {effect(Kind::abandonRequests), effect(session), effect(Kind::enter),
             effect(Kind::describeTrigger), effect(Kind::reportUnavailable)}};
}

PortalClientTransition stay(PortalClientState state)
{
    return {std::move(state), {effect(Kind::enter)}};
}

struct Transitions {
    const PortalClientState& state;
    const PortalClientContext& context;

    PortalClientTransition operator()(const portal_event::Bind& event) const
    {
        PortalClientState next = state;
        next.binding = event.binding;
        return start(std::move(next), context);
    }

    PortalClientTransition operator()(const portal_event::Unbind&) const
    {
        PortalClientState next = state;
        next.phase = Phase::idle;
        next.failure.reset();
        next.binding.reset();
        next.requestOpen = false;
        return {std::move(next),
                {effect(Kind::abandonRequests), effect(Kind::closeSession), effect(Kind::enter),
                 effect(Kind::describeTrigger)}};
    }

    PortalClientTransition operator()(const portal_event::NoBusReported&) const
    {
        return fail(state, PortalFailure::noService);
    }

    PortalClientTransition operator()(const portal_event::Registered& event) const
    {
        if (event.failure == PortalFailure::noService || event.failure == PortalFailure::timedOut) {
            return fail(state, *event.failure);
        }
        // A portal older than the registry identifies the application by itself; after a
        // refusal (a sandboxed application, a connection that registered before) its own idea
        // of the application may still do. Asking again would only be refused again.
        PortalClientState next = state;
        next.registered = true;
        next.requestOpen = true;
        return {std::move(next), {effect(Kind::enter), effect(Kind::createSession)}};
    }

    PortalClientTransition operator()(const portal_event::SessionCreated&) const
    {
        return {state, {effect(Kind::enter), effect(Kind::bindShortcuts)}};
    }

    PortalClientTransition operator()(const portal_event::ShortcutBound& event) const
    {
        PortalClientState next = state;
        next.phase = Phase::bound;
        next.failure.reset();
        QList<PortalClientEffect> effects;
        // Told before the phase changes, so that listeners take the words as part of the bind
        // and not as a change of a shortcut already bound.
        if (event.triggerDescription) {
            effects.append(effect(Kind::describeTrigger, *event.triggerDescription));
        }
        effects.append({effect(Kind::enter), effect(Kind::reportBound)});
        return {std::move(next), std::move(effects)};
    }

    PortalClientTransition operator()(const portal_event::RequestFailed& event) const
    {
        if (event.failure != PortalFailure::timedOut) {
            return fail(state, event.failure);
        }
        // The request keeps listening, and the session stays: a late answer still binds.
        PortalClientState next = state;
        next.phase = Phase::unavailable;
        next.failure = event.failure;
        return {std::move(next), {effect(Kind::enter), effect(Kind::reportUnavailable)}};
    }

    PortalClientTransition operator()(const portal_event::PortalOwnerChanged& event) const
    {
        PortalClientState next = state;
        // A new instance knows nothing of this connection.
        next.registered = false;
        const bool active = state.phase == Phase::binding || state.phase == Phase::bound;
        if (!event.hasOwner) {
            if (active || state.requestOpen) {
                return fail(std::move(next), PortalFailure::noService);
            }
            return stay(std::move(next));
        }
        if (!state.binding) {
            return stay(std::move(next));
        }
        // A portal that took over from a running one has none of our session or requests. One
        // that appears where none was is either started by our own call, which it then answers,
        // or returns after a failure; after the user's or the desktop's no, only a new bind asks
        // again.
        const bool replaced = event.hadOwner && active;
        const bool declined =
            state.failure == PortalFailure::cancelled || state.failure == PortalFailure::refused;
        const bool returned = state.phase == Phase::unavailable && !declined;
        if (replaced || returned) {
            return start(std::move(next), context);
        }
        return stay(std::move(next));
    }

    PortalClientTransition operator()(const portal_event::SessionClosed&) const
    {
        // The user removed the shortcut, or the desktop's own service restarted: its shortcut is
        // gone until the user records one again.
        return fail(state, PortalFailure::refused);
    }
};

} // namespace

PortalClientTransition transition(const PortalClientState& state, const PortalClientEvent& event,
                                  const PortalClientContext& context)
{
    return std::visit(Transitions{state, context}, event);
}

} // namespace vellumora::wayland
