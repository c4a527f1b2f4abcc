#pragma once

#include "hotkey/HotKeyBinding.h"
#include "platform/desktop/ActivationContext.h"
#include "platform/desktop/HotKeyPlatform.h"
#include "shortcut/HotKeyService.h"
#include "shortcut/HotKeyStatus.h"

#include <functional>
#include <optional>

namespace vellumora {

// The application's global shortcut: registers the one the settings ask for, and where the
// desktop refuses that combination the default (Alt-Space) in its place; keeps the status the
// settings window shows up to date with every answer of the desktop, including a shortcut it
// takes away or gives other keys later; and hands each press of the shortcut in force, with what
// the desktop gave along for the window it brings up, to the settings' recorder while that is
// recording and otherwise to the panel. Lives as long as the application; main thread only.
class ShortcutController final {
public:
    // What the desktop's shortcut is like whatever it answers; the status tells the user.
    struct DesktopTraits {
        // It reaches us only while an X11 window has the focus (XWayland).
        bool onlyWithX11Focus = false;
        // The desktop chooses the keys (a portal), and may bind others than those asked for.
        bool desktopChoosesKeys = false;
    };

    struct Callbacks {
        // A press of the shortcut in force, that the recorder did not take.
        std::function<void(const ActivationContext& activation)> onTrigger;
        // Offered each press first, with the shortcut pressed: true when the settings' recorder
        // took it as a recording. While it records, the keys of the shortcut in force would
        // otherwise never reach it. May be empty.
        std::function<bool(const HotKeyBinding& binding)> onRecordPress;
        // Neither the shortcut asked for nor the default could be had: without the settings
        // window, the user would have no way to learn it, nor to choose another. May be empty.
        std::function<void()> onNoShortcut;
    };

    // `platform` must outlive the controller.
    ShortcutController(HotKeyPlatform& platform, DesktopTraits traits, Callbacks callbacks);
    ShortcutController(const ShortcutController&) = delete;
    ShortcutController& operator=(const ShortcutController&) = delete;
    ~ShortcutController();

    // Registers `binding` in place of any earlier shortcut. When the desktop refuses the
    // combination (or it is not valid), logs why and registers the default instead; when the
    // desktop gives no shortcut at all, says so and leaves it there, as the default would fare
    // no better. The outcome, whenever the desktop gives it, becomes the status.
    void registerBinding(const HotKeyBinding& binding);
    // Gives the shortcut back to the desktop; no press arrives afterwards.
    void unregister();

    // What the settings window shows of the latest registration.
    [[nodiscard]] const HotKeyStatusModel& status() const noexcept { return m_status; }

private:
    // Registers the default after `status.requested` was refused for `status.refusal`.
    void registerDefault(HotKeyStatus status);
    // `status`, whose shortcut is in force, with what the desktop says of its trigger and how
    // far it reaches.
    [[nodiscard]] HotKeyStatus activeStatus(HotKeyStatus status) const;
    // What a press of the registered `binding` does.
    [[nodiscard]] HotKeyService::TriggerHandler pressActionFor(const HotKeyBinding& binding) const;
    // The desktop changed its answer after giving it: `loss` says why the shortcut is gone, or
    // nothing when it is in force (again, or with other keys).
    void onChange(const std::optional<HotKeyError>& loss);

    const DesktopTraits m_traits;
    const Callbacks m_callbacks;
    HotKeyStatusModel m_status;
    // The shortcut of the latest request the desktop answered, granted or refused: the one asked
    // for, or the default in its place.
    std::optional<HotKeyBinding> m_answered;
    // Last, so that it goes first: its callbacks reach into the rest. None of them runs once it
    // has gone, so they hold the controller by a plain pointer.
    HotKeyService m_service;
};

} // namespace vellumora
