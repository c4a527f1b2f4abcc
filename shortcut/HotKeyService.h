#pragma once

#include "hotkey/HotKeyBinding.h"
#include "hotkey/HotKeyError.h"
#include "platform/desktop/HotKeyPlatform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vellumora {

// Makes one HotKeyBinding the system-wide shortcut and calls a callback on the main thread for
// each of its presses. Holds at most one registration; registering again replaces it. Main
// thread only. Destroying the service unregisters it; presses still on their way are dropped.
class HotKeyService {
public:
    // The id that the service's hot key and its presses carry; presses are matched by it alone.
    static constexpr std::uint32_t instanceID = 1;
    // "Vlmr", first character in the most significant byte. It only labels the hot key.
    static constexpr std::uint32_t signature = 0x566C6D72;

    // `platform` must outlive the service.
    explicit HotKeyService(HotKeyPlatform& platform);
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;
    ~HotKeyService();

    // Told how a registration ended: nothing when the shortcut is in force, else why not.
    using OutcomeHandler = std::function<void(const std::optional<HotKeyError>& refusal)>;

    // Makes `binding` the one registered shortcut and `onTrigger` the callback for its presses,
    // each delivered as a later unit of work on the main thread to the callback in force then.
    // `onOutcome` (which may be empty) learns the result once the desktop has decided, before
    // this returns where it decides at once: invalidModifiers for a binding that is not valid,
    // with the earlier registration still in force; else the desktop's refusal as the platform
    // made it, of `binding`: registrationFailed, leaving the service unregistered, or
    // shortcutsUnavailable when it refuses every combination so. It may
    // register again. Registering again or unregistering before the desktop has answered
    // withdraws the request, whose outcome is then never reported.
    // Receives each press with what the desktop gave along for the window it brings up to take
    // the keyboard with.
    using TriggerHandler = std::function<void(const ActivationContext& activation)>;

    void registerBinding(const HotKeyBinding& binding, TriggerHandler onTrigger,
                         OutcomeHandler onOutcome = {});

    // Removes the registration, if any. No press is delivered afterwards: one that arrived
    // earlier and has not run yet finds no callback in force.
    void unregister();

    // Told on the main thread when the desktop changes its answer: why the shortcut is no
    // longer in force (a desktop portal left the bus), or nothing when it is in force after all
    // or again or has other keys, which triggerDescription() then names. Presses reach the
    // callback again once it is in force.
    void setChangeHandler(OutcomeHandler handler);

    // True while the desktop keeps the registered shortcut in force.
    [[nodiscard]] bool isRegistered() const noexcept { return m_isRegistered; }
    // The desktop's own words for the keys that trigger the registered shortcut ("Alt+Space"),
    // given when it put the shortcut in force or changed its keys since; empty when it said
    // nothing or nothing is in force.
    [[nodiscard]] const QString& triggerDescription() const noexcept
    {
        return m_triggerDescription;
    }

private:
    void onOutcomeChange(const HotKeyPlatform::Outcome& outcome);
    // Takes in what the desktop answered for the current request: why the shortcut is not in
    // force, or nothing when it is.
    std::optional<HotKeyError> apply(const HotKeyPlatform::Outcome& outcome);

    HotKeyPlatform& m_platform;
    // The request or, once granted, the hot key.
    std::optional<HotKeyPlatform::Registration> m_hotKey;
    bool m_isRegistered = false;
    // The shortcut of the request the desktop has answered, whether it put it in force, took it
    // away since, or refused it.
    std::optional<HotKeyBinding> m_answeredBinding;
    QString m_triggerDescription;
    // Counts the requests, so that an answer to one that was withdrawn or replaced meanwhile is
    // recognised and left alone.
    std::uint64_t m_requests = 0;
    std::optional<HotKeyPlatform::Registration> m_handler;
    // Shared with the scheduled deliveries, which read the callback only when they run and find
    // nothing once the service is gone.
    std::shared_ptr<TriggerHandler> m_onTrigger;
    OutcomeHandler m_onChange;
    // Last, so that it goes first: its handler reaches into the service.
    HotKeyPlatform::Registration m_outcomeChangeHandler;
};

} // namespace vellumora
