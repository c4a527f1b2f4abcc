#include "hotkey/HotKeyError.h"

#include "hotkey/PlatformKeyNames.h"

#include <utility>

namespace vellumora {

HotKeyError::HotKeyError(Kind kind, std::int32_t status, QString refusal)
    : m_kind(kind)
    , m_status(status)
    , m_refusal(std::move(refusal))
{
}

HotKeyError HotKeyError::registrationFailed(std::int32_t status, QString description)
{
    return HotKeyError(Kind::registrationFailed, status, std::move(description));
}

HotKeyError HotKeyError::shortcutsUnavailable(std::int32_t status, QString description)
{
    return HotKeyError(Kind::shortcutsUnavailable, status, std::move(description));
}

HotKeyError HotKeyError::invalidModifiers()
{
    return HotKeyError(Kind::invalidModifiers, 0, {});
}

QString HotKeyError::description() const
{
    switch (m_kind) {
    case Kind::registrationFailed:
    case Kind::shortcutsUnavailable: return m_refusal;
    case Kind::invalidModifiers:
        return withPlatformKeyNames(QStringLiteral(
            "Hotkey binding must include at least one modifier key (Command, Option, Control, or "
            "Shift) together with a regular key. Bare function keys and modifier-only "
            "combinations are not valid hotkeys."));
    }
    return {};
}

} // namespace vellumora
