/*
 * Builds refusals through named factories and words them for the log. A refusal starts without a
 * shortcut; of() returns a copy that carries one, and description() then begins with its name.
 */
#include "hotkey/HotKeyError.h"

#include "hotkey/PlatformKeyNames.h"

#include <utility>

namespace vellumora {

HotKeyError::HotKeyError(Kind kind, std::int32_t status, QString reason)
    : m_kind(kind)
    , m_status(status)
    , m_reason(std::move(reason))
{
}

HotKeyError HotKeyError::registrationFailed(std::int32_t status, QString reason)
{
    return HotKeyError(Kind::registrationFailed, status, std::move(reason));
}

HotKeyError HotKeyError::shortcutsUnavailable(std::int32_t status, QString reason)
{
    return HotKeyError(Kind::shortcutsUnavailable, status, std::move(reason));
}

HotKeyError HotKeyError::invalidModifiers()
{
    return HotKeyError(Kind::invalidModifiers, 0, {});
}

HotKeyError HotKeyError::of(const HotKeyBinding& binding) const
{
    // Works on a copy, so the original stays unnamed; a binding set earlier is replaced in the
    // copy.
    HotKeyError named = *this;
    named.m_binding = binding;
    return named;
}

QString HotKeyError::description() const
{
    switch (m_kind) {
    case Kind::registrationFailed:
    case Kind::shortcutsUnavailable: {
        const QString shortcut = m_binding ? withPlatformKeyNames(m_binding->displayString())
                                           : QStringLiteral("The shortcut");
        // The reason continues the sentence, so it must bring neither a leading space nor a final
        // full stop.
        return shortcut + QLatin1Char(' ') + m_reason + QLatin1Char('.');
    }
    case Kind::invalidModifiers:
        return withPlatformKeyNames(QStringLiteral(
            "Hotkey binding must include at least one modifier key (Command, Option, Control, or "
            "Shift) together with a regular key. Bare function keys and modifier-only "
            "combinations are not valid hotkeys."));
    }
    // Each Kind returns above; without a default label, a compiler can warn when a new one is not
    // handled.
    return {};
}

} // namespace vellumora
