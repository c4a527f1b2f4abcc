#include "shortcut/HotKeyService.h"

#include "base/tasks/MainThread.h"
#include "hotkey/HotKeyError.h"

#include <QtGlobal>
#include <utility>
#include <variant>

namespace vellumora {

namespace {

// Moves a press out of the platform's event dispatch into a later turn of the main thread.
HotKeyPlatform::PressHandler deliveringTo(std::weak_ptr<HotKeyService::TriggerHandler> onTrigger)
{
    return [onTrigger = std::move(onTrigger)](const HotKeyPlatform::Press& pressed) {
        Q_ASSERT(isOnMainThread());
        runOnMainThreadLater([onTrigger, pressed] {
            const std::shared_ptr<HotKeyService::TriggerHandler> current = onTrigger.lock();
            if (current == nullptr || pressed.id.id != HotKeyService::instanceID || !*current) {
                return;
            }
            // A copy, because the callback may register again and so replace itself.
            const HotKeyService::TriggerHandler callback = *current;
            callback(pressed.activation);
        });
    };
}

} // namespace

HotKeyService::HotKeyService(HotKeyPlatform& platform)
    : m_platform(platform)
    , m_onTrigger(std::make_shared<TriggerHandler>())
    , m_outcomeChangeHandler(m_platform.installOutcomeChangeHandler(
          [this](const HotKeyPlatform::Outcome& outcome) { onOutcomeChange(outcome); }))
{
}

HotKeyService::~HotKeyService()
{
    unregister();
}

void HotKeyService::registerBinding(const HotKeyBinding& binding, TriggerHandler onTrigger,
                                    OutcomeHandler onOutcome)
{
    if (!binding.isValid()) {
        if (onOutcome) {
            onOutcome(HotKeyError::invalidModifiers());
        }
        return;
    }
    unregister();
    *m_onTrigger = std::move(onTrigger);
    m_handler.emplace(m_platform.installPressHandler(deliveringTo(m_onTrigger)));

    const std::uint64_t request = m_requests;
    HotKeyPlatform::Registration registration = m_platform.registerHotKey(
        binding.keyCode, binding.modifiers & modifierMask, {signature, instanceID},
        [this, request, binding,
         onOutcome = std::move(onOutcome)](const HotKeyPlatform::Outcome& outcome) {
            if (request != m_requests) {
                return;
            }
            m_answeredBinding = binding;
            const std::optional<HotKeyError> refusal = apply(outcome);
            if (onOutcome) {
                onOutcome(refusal);
            }
        });
    // An outcome given at once may have registered again, which this request must not undo.
    if (request == m_requests) {
        m_hotKey.emplace(std::move(registration));
    }
}

void HotKeyService::setChangeHandler(OutcomeHandler handler)
{
    m_onChange = std::move(handler);
}

void HotKeyService::onOutcomeChange(const HotKeyPlatform::Outcome& outcome)
{
    // Only a request that was answered can change its answer.
    if (!m_answeredBinding) {
        return;
    }
    const std::optional<HotKeyError> loss = apply(outcome);
    if (m_onChange) {
        m_onChange(loss);
    }
}

std::optional<HotKeyError> HotKeyService::apply(const HotKeyPlatform::Outcome& outcome)
{
    if (const auto* const refusal = std::get_if<HotKeyError>(&outcome)) {
        // Nothing is bound; the request itself goes with the next registration. The callback
        // stays for a desktop that binds after all.
        m_isRegistered = false;
        m_triggerDescription.clear();
        m_handler.reset();
        return refusal->of(*m_answeredBinding);
    }
    m_isRegistered = true;
    m_triggerDescription = std::get<HotKeyPlatform::Bound>(outcome).trigger;
    if (!m_handler) {
        m_handler.emplace(m_platform.installPressHandler(deliveringTo(m_onTrigger)));
    }
    return std::nullopt;
}

void HotKeyService::unregister()
{
    ++m_requests;
    m_isRegistered = false;
    m_answeredBinding.reset();
    m_triggerDescription.clear();
    m_hotKey.reset();
    m_handler.reset();
    *m_onTrigger = nullptr;
}

} // namespace vellumora
