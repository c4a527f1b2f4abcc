#pragma once

#include "hotkey/HotKeyBinding.h"
#include "platform/wayland/PortalFailure.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace vellumora::wayland {

// Where the portal client stands with its one shortcut.
enum class PortalClientPhase {
    idle,        // nothing requested, or unbound
    binding,     // a bind is under way
    bound,       // the desktop delivers presses
    unavailable, // failed; see the failure
};

// Everything the client's decisions depend on, as one value.
struct PortalClientState {
    PortalClientPhase phase = PortalClientPhase::idle;
    // Why the shortcut is unavailable; only in that phase.
    std::optional<PortalFailure> failure;
    // The trigger the user asked for; none after an unbind.
    std::optional<HotKeyBinding> binding;
    // Registered with the portal instance now on the bus; a new instance forgets it.
    bool registered = false;
    // A CreateSession or BindShortcuts request was made and not let go of since, answered or
    // not: after a timeout it still listens for a late answer.
    bool requestOpen = false;

    friend bool operator==(const PortalClientState&, const PortalClientState&) = default;
};

// What happens to the client.
namespace portal_event {
struct Bind {
    HotKeyBinding binding;
};
struct Unbind {};
// The report of a bind without a connected bus, due from the event loop.
struct NoBusReported {};
// The registry's answer: nothing when it registered the application id, else the failure of
// its error reply.
struct Registered {
    std::optional<PortalFailure> failure;
};
// CreateSession was answered with a readable session handle.
struct SessionCreated {};
// BindShortcuts was answered with our shortcut; the desktop's words for its trigger, when the
// answer says.
struct ShortcutBound {
    std::optional<QString> triggerDescription;
};
// A request failed, or was answered with something that cannot be used.
struct RequestFailed {
    PortalFailure failure;
};
// The portal's bus name changed hands; false for no owner on either side.
struct PortalOwnerChanged {
    bool hadOwner = false;
    bool hasOwner = false;
};
// The desktop ended the session.
struct SessionClosed {};
} // namespace portal_event

using PortalClientEvent =
    std::variant<portal_event::Bind, portal_event::Unbind, portal_event::NoBusReported,
                 portal_event::Registered, portal_event::SessionCreated,
                 portal_event::ShortcutBound, portal_event::RequestFailed,
                 portal_event::PortalOwnerChanged, portal_event::SessionClosed>;

// What the client's surroundings are like when an event comes.
struct PortalClientContext {
    bool busConnected = true;
    // The application has an id to register with the portal's registry.
    bool hasApplicationId = true;
};

// One thing for the client to do, in the order given.
struct PortalClientEffect {
    enum class Kind {
        abandonRequests,  // let go of the call or request under way, and the no-bus report
        closeSession,     // close the session at the portal, or the one asked for
        forgetSession,    // drop the session without a word to the portal, which has left
        enter,            // take on the new state; what follows sees it
        describeTrigger,  // take `text` as the desktop's words for the trigger
        reportNoBusLater, // report from the event loop that there is no bus
        registerApplication,
        createSession,
        bindShortcuts,
        reportBound,
        reportUnavailable, // with the new state's failure
    };

    Kind kind;
    QString text;

    friend bool operator==(const PortalClientEffect&, const PortalClientEffect&) = default;
};

struct PortalClientTransition {
    PortalClientState state;
    QList<PortalClientEffect> effects;
};

// The client's next state after `event`, and what it does to get there. Every transition enters
// its state once; listeners told before the `enter` see the old state, those told after it the
// new one.
[[nodiscard]] PortalClientTransition transition(const PortalClientState& state,
                                                const PortalClientEvent& event,
                                                const PortalClientContext& context);

} // namespace vellumora::wayland
