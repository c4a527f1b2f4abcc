/*
 * Writes a key binding as a portal trigger string: the modifiers in a fixed order, then the key's
 * name, joined by '+'. An invalid binding or a key without a keysym name gives nothing.
 */
#include "platform/wayland/PortalTrigger.h"

#include "hotkey/KeyTable.h"

#include <QStringList>

namespace vellumora::wayland {

std::optional<QString> portalTrigger(const HotKeyBinding& binding)
{
    if (!binding.isValid()) {
        return std::nullopt;
    }
    const std::optional<QString> key = keysymName(binding.keyCode);
    if (!key) {
        return std::nullopt;
    }
    QStringList parts;
    // Each modifier is a bit of its own, so control and shift together give "CTRL+SHIFT+" before
    // the key.
    if ((binding.modifiers & controlKey) != 0) {
        parts.append(QStringLiteral("CTRL"));
    }
    if ((binding.modifiers & optionKey) != 0) {
        parts.append(QStringLiteral("ALT"));
    }
    if ((binding.modifiers & shiftKey) != 0) {
        parts.append(QStringLiteral("SHIFT"));
    }
    if ((binding.modifiers & cmdKey) != 0) {
        parts.append(QStringLiteral("LOGO"));
    }
    parts.append(*key);
    return parts.join(QLatin1Char('+'));
}

} // namespace vellumora::wayland
