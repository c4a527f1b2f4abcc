#include "shortcut/ShortcutController.h"

#include "base/log/Log.h"
#include "hotkey/HotKeyError.h"

#include <utility>

namespace vellumora {

namespace {

// The category these messages have always had, which those who read the log filter by.
const log::Logger logger("AppDelegate");

} // namespace

ShortcutController::ShortcutController(HotKeyPlatform& platform, DesktopTraits traits,
                                       Callbacks callbacks)
    : m_traits(traits)
    , m_callbacks(std::move(callbacks))
    , m_service(platform)
{
    // A desktop portal may leave the bus and return, and the user may give the shortcut other
    // keys in the desktop's settings at any time; the settings window follows.
    m_service.setChangeHandler([this](const std::optional<HotKeyError>& loss) { onChange(loss); });
}

ShortcutController::~ShortcutController() = default;

void ShortcutController::onChange(const std::optional<HotKeyError>& loss)
{
    const std::optional<HotKeyStatus>& status = m_status.status();
    if (!status) {
        return;
    }
    if (loss) {
        logger.error("The desktop took the global shortcut away: %s Until it returns, "
                     "the command \"%s\" shows the panel.",
                     loss->description(), toggleCommand);
        // Whatever the desktop's reason, no other keys would bring the shortcut back.
        m_status.setStatus(
            {status->requested, HotKeyError::Kind::shortcutsUnavailable, std::nullopt});
        return;
    }
    // What the desktop binds again is what it last answered for: the default, where that stood
    // in for the shortcut asked for.
    m_status.setStatus(
        activeStatus({status->requested, std::nullopt, m_answered.value_or(status->requested)}));
}

void ShortcutController::registerBinding(const HotKeyBinding& binding)
{
    m_service.registerBinding(
        binding, pressActionFor(binding),
        [this, binding](const std::optional<HotKeyError>& refusal) {
            m_answered = binding;
            if (!refusal) {
                m_status.setStatus(activeStatus({binding, std::nullopt, binding}));
                return;
            }
            if (refusal->kind() == HotKeyError::Kind::shortcutsUnavailable) {
                // The default would fare no better, or ask the user a second time. The command
                // line still shows the panel, and the settings say how to bind it; they do not
                // open by themselves, since the user may have bound it long ago.
                logger.error("The desktop gives no global shortcut: %s Bind the command "
                             "\"%s\" in the desktop's keyboard settings instead.",
                             refusal->description(), toggleCommand);
                m_status.setStatus({binding, refusal->kind(), std::nullopt});
                return;
            }
            // The description is ours, not the user's, and ends with its own full stop.
            logger.error("Hotkey (keyCode %u, modifiers %u) failed to register: %s "
                         "Falling back to the default (Alt-Space).",
                         binding.keyCode, binding.modifiers, refusal->description());
            registerDefault({binding, refusal->kind(), std::nullopt});
        });
}

void ShortcutController::registerDefault(HotKeyStatus status)
{
    m_service.registerBinding(
        HotKeyBinding::defaultBinding, pressActionFor(HotKeyBinding::defaultBinding),
        [this, status](const std::optional<HotKeyError>& refusal) mutable {
            m_answered = HotKeyBinding::defaultBinding;
            if (refusal) {
                logger.error("The default hotkey also failed to register: %s The panel "
                             "can no longer be summoned by keyboard.",
                             refusal->description());
                m_status.setStatus(status);
            } else {
                status.active = HotKeyBinding::defaultBinding;
                m_status.setStatus(activeStatus(std::move(status)));
            }
            if (!status.active && m_callbacks.onNoShortcut) {
                m_callbacks.onNoShortcut();
            }
        });
}

void ShortcutController::unregister()
{
    m_answered.reset();
    m_service.unregister();
}

HotKeyStatus ShortcutController::activeStatus(HotKeyStatus status) const
{
    status.trigger = m_service.triggerDescription();
    status.onlyWithX11Focus = m_traits.onlyWithX11Focus;
    status.desktopChoosesKeys = m_traits.desktopChoosesKeys;
    return status;
}

HotKeyService::TriggerHandler ShortcutController::pressActionFor(const HotKeyBinding& binding) const
{
    return [this, binding](const ActivationContext& activation) {
        if (m_callbacks.onRecordPress && m_callbacks.onRecordPress(binding)) {
            return;
        }
        if (m_callbacks.onTrigger) {
            m_callbacks.onTrigger(activation);
        }
    };
}

} // namespace vellumora
