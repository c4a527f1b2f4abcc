#pragma once

#include "platform/desktop/HotKeyPlatform.h"
#include "platform/wayland/PortalGlobalShortcut.h"

#include <QDBusConnection>
#include <QObject>
#include <cstdint>
#include <memory>

namespace vellumora::wayland {

// The global shortcut of a Wayland session behind the hot-key interface: each registration binds
// the combination as the preferred trigger of the portal's one shortcut, and its outcome is the
// portal's answer: in force with the desktop's own words for the trigger, or refused for a
// PortalFailure, which refuses every combination alike. A refusal
// withdraws the request, except a timeout: the user may still be in the desktop's dialog, and
// a late answer binds after all. Presses carry the portal's activation token. Once in force, the
// shortcut outlives a portal that leaves the bus: the client binds again when one returns, and
// presses then reach the installed handlers again. What happens after the outcome reaches the
// outcome-change handlers: the shortcut lost (with the portal, or a session the desktop ended),
// bound after all or again, or given other keys in the desktop's settings.
// Holds one shortcut at a time, as the portal gives one per id; a newer registration replaces
// the older. Main thread only.
class PortalHotKeyPlatform final : public QObject, public HotKeyPlatform {
    Q_OBJECT

public:
    PortalHotKeyPlatform(QDBusConnection bus, PortalGlobalShortcut::Settings settings,
                         QObject* parent = nullptr);
    ~PortalHotKeyPlatform() override;

    [[nodiscard]] Registration installPressHandler(PressHandler handler) override;
    [[nodiscard]] Registration installOutcomeChangeHandler(OutcomeChangeHandler handler) override;
    [[nodiscard]] Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              HotKeyID id, OutcomeHandler onOutcome) override;

    // The status with which a registration is refused for `failure`; never 0.
    [[nodiscard]] static Status statusOf(PortalFailure failure);
    // The refusal for `failure`: shortcutsUnavailable, since the portal binds one shortcut
    // whatever its keys, and whatever keeps it from doing so keeps it from binding any other.
    [[nodiscard]] static HotKeyError refusalOf(PortalFailure failure);

private:
    struct State;

    void onBound();
    void onUnavailable(PortalFailure failure);
    void onPressed(const QString& activationToken);
    void onTriggerDescriptionChanged(const QString& trigger);

    PortalGlobalShortcut m_portal;
    // Shared with the registrations, whose undo finds nothing once the platform has gone.
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::wayland
