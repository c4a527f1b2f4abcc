#include "hotkey/HotKeyError.h"

namespace vellumora {

HotKeyError::HotKeyError(Kind kind, std::int32_t status)
    : m_kind(kind)
    , m_status(status)
    , m_what(description().toUtf8())
{
}

HotKeyError HotKeyError::registrationFailed(std::int32_t status)
{
    return HotKeyError(Kind::registrationFailed, status);
}

HotKeyError HotKeyError::invalidModifiers()
{
    return HotKeyError(Kind::invalidModifiers, 0);
}

QString HotKeyError::description() const
{
    switch (m_kind) {
    case Kind::registrationFailed:
        return QStringLiteral("RegisterEventHotKey failed with OSStatus %1.").arg(m_status);
    case Kind::invalidModifiers:
        return QStringLiteral(
            "Hotkey binding must include at least one modifier key (Command, Option, Control, or "
            "Shift) together with a regular key. Bare function keys and modifier-only "
            "combinations are not valid hotkeys.");
    }
    return {};
}

} // namespace vellumora
