/*
 * Turns one key binding into a system-wide hot key and carries its presses to a callback. The
 * callback lives in a shared slot that the press handler and the queued deliveries hold only
 * weakly, so what the slot contains when a delivery runs decides what the press does. Registering
 * clears the old state, fills the slot, then installs the handler and last the hot key.
 */
#include "hotkey/HotKeyService.h"

#include "hotkey/HotKeyError.h"
#include "hotkey/PlatformKeyNames.h"
#include "platform/tasks/MainThread.h"

#include <QtGlobal>
#include <utility>
#include <variant>

namespace vellumora {

namespace {

// Moves a press out of the platform's event dispatch into a later turn of the main thread.
HotKeyPlatform::PressHandler deliveringTo(std::weak_ptr<std::function<void()>> onTrigger)
{
    return [onTrigger = std::move(onTrigger)](HotKeyPlatform::HotKeyID pressed) {
        Q_ASSERT(isOnMainThread());
        // The slot is read at delivery, not at the press: a press queued before unregister() finds
        // it empty, and one queued before a new registration reaches the new callback.
        runOnMainThreadLater([onTrigger, pressed] {
            const std::shared_ptr<std::function<void()>> current = onTrigger.lock();
            if (current == nullptr || pressed.id != HotKeyService::instanceID || !*current) {
                return;
            }
            // A copy, because the callback may register again and so replace itself.
            const std::function<void()> callback = *current;
            callback();
        });
    };
}

} // namespace

HotKeyService::HotKeyService(HotKeyPlatform& platform)
    : m_platform(platform)
    , m_onTrigger(std::make_shared<std::function<void()>>())
{
}

HotKeyService::~HotKeyService()
{
    unregister();
}

void HotKeyService::registerBinding(const HotKeyBinding& binding, std::function<void()> onTrigger)
{
    if (!binding.isValid()) {
        throw HotKeyError::invalidModifiers();
    }
    unregister();
    *m_onTrigger = std::move(onTrigger);
    // The handler goes in before the hot key, so a press has somewhere to go from the first
    // moment.
    m_handler.emplace(m_platform.installPressHandler(deliveringTo(m_onTrigger)));

    HotKeyPlatform::RegisterResult result = m_platform.registerHotKey(
        binding.keyCode, binding.modifiers & modifierMask, {signature, instanceID});
    if (auto* const registration = std::get_if<HotKeyPlatform::Registration>(&result)) {
        m_hotKey.emplace(std::move(*registration));
        return;
    }
    m_handler.reset();
    *m_onTrigger = nullptr;
    const HotKeyPlatform::Status status = std::get<HotKeyPlatform::Status>(result);
    throw HotKeyError::registrationFailed(
        status, withPlatformKeyNames(binding.displayString()) + QLatin1Char(' ') +
                    m_platform.describeRefusal(status) + QLatin1Char('.'));
}

void HotKeyService::unregister()
{
    // The reverse of the order in registerBinding(): the hot key goes first, so it never stands
    // without its handler.
    m_hotKey.reset();
    m_handler.reset();
    *m_onTrigger = nullptr;
}

} // namespace vellumora
