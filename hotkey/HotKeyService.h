#pragma once

#include "hotkey/HotKeyBinding.h"
#include "hotkey/HotKeyPlatform.h"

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

    // Makes `binding` the one registered shortcut and `onTrigger` the callback for its presses,
    // each delivered as a later unit of work on the main thread to the callback in force then.
    // Throws HotKeyError: invalidModifiers for a binding that is not valid, with the earlier
    // registration still in force; registrationFailed with the platform's status and reason
    // when the platform refuses, leaving the service unregistered.
    void registerBinding(const HotKeyBinding& binding, std::function<void()> onTrigger);

    // Removes the registration, if any. No press is delivered afterwards: one that arrived
    // earlier and has not run yet finds no callback in force.
    void unregister();

    [[nodiscard]] bool isRegistered() const noexcept { return m_hotKey.has_value(); }

private:
    HotKeyPlatform& m_platform;
    std::optional<HotKeyPlatform::Registration> m_hotKey;
    std::optional<HotKeyPlatform::Registration> m_handler;
    // Shared with the scheduled deliveries, which read the callback only when they run and find
    // nothing once the service is gone.
    std::shared_ptr<std::function<void()>> m_onTrigger;
};

} // namespace vellumora
