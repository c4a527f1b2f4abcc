/*
 * Validates and names a binding and translates Qt's modifier flags into its bits, with one table
 * row per modifier.
 */
#include "hotkey/HotKeyBinding.h"

#include "hotkey/KeyTable.h"

#include <array>
#include <utility>

namespace vellumora {

bool HotKeyBinding::isValid() const noexcept
{
    // Caps Lock alone (0x400) lies outside the mask, so it does not make a binding valid.
    return (modifiers & modifierMask) != 0 && !isModifierKeyCode(keyCode);
}

QString HotKeyBinding::displayString() const
{
    return modifierPrefix(modifiers) + keyName(keyCode);
}

std::uint32_t carbonModifiers(Qt::KeyboardModifiers flags) noexcept
{
    // Flags without a row are dropped: Ctrl, Alt and Keypad together give 0x1000 | 0x800 = 0x1800.
    constexpr std::array<std::pair<Qt::KeyboardModifier, std::uint32_t>, 4> conversions{{
        {Qt::MetaModifier, cmdKey},
        {Qt::AltModifier, optionKey},
        {Qt::ControlModifier, controlKey},
        {Qt::ShiftModifier, shiftKey},
    }};
    std::uint32_t modifiers = 0;
    for (const auto& [flag, bit] : conversions) {
        if (flags.testFlag(flag)) {
            modifiers |= bit;
        }
    }
    return modifiers;
}

QString modifierPrefix(std::uint32_t modifiers)
{
    // The order of the rows is the order of the words: 0x1800 gives "Control-Option-".
    constexpr std::array<std::pair<std::uint32_t, const char*>, 4> words{{
        {controlKey, "Control-"},
        {optionKey, "Option-"},
        {shiftKey, "Shift-"},
        {cmdKey, "Command-"},
    }};
    QString prefix;
    for (const auto& [bit, word] : words) {
        if ((modifiers & bit) != 0) {
            prefix += QLatin1String(word);
        }
    }
    return prefix;
}

} // namespace vellumora
