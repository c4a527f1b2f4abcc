#pragma once

#include <QString>
#include <QtCore/qnamespace.h>
#include <cstdint>

namespace vellumora {

// The modifier bits of a binding, in the encoding that bindings are stored and shown in. On this
// desktop cmdKey stands for Super, optionKey for Alt and controlKey for Ctrl.
inline constexpr std::uint32_t cmdKey = 0x100;
inline constexpr std::uint32_t shiftKey = 0x200;
// Caps Lock. It may appear in a stored value but never counts as a modifier of a shortcut.
inline constexpr std::uint32_t alphaLock = 0x400;
inline constexpr std::uint32_t optionKey = 0x800;
inline constexpr std::uint32_t controlKey = 0x1000;
// The four bits that validity, display and registration look at; every other bit is carried
// along unchanged and ignored.
inline constexpr std::uint32_t modifierMask = cmdKey | shiftKey | optionKey | controlKey;

// The global shortcut: a key, named by its position on a US ANSI keyboard (the virtual key code
// of the key-name table), and a modifier mask in the encoding above. A plain value; equality
// compares all 32 bits of both fields.
struct HotKeyBinding {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;

    // Space with Option (Alt), shown as "Option-Space".
    static const HotKeyBinding defaultBinding;

    // True exactly when at least one of the four modifier bits is set and the key is not itself
    // a modifier key.
    [[nodiscard]] bool isValid() const noexcept;
    // The modifier prefix followed by the key name, in the system's words ("Option-Space").
    [[nodiscard]] QString displayString() const;

    friend bool operator==(const HotKeyBinding&, const HotKeyBinding&) = default;
};

inline constexpr HotKeyBinding HotKeyBinding::defaultBinding{49, optionKey};

// True for the key codes of the modifier keys themselves (54 to 63: Command, Shift, Caps Lock,
// Option, Control, their right-hand twins and Function), which can never be a shortcut's key.
[[nodiscard]] constexpr bool isModifierKeyCode(std::uint32_t keyCode) noexcept
{
    return keyCode >= 54 && keyCode <= 63;
}

// The modifier bits of a key event's modifiers: Ctrl, Alt, Shift and Super (Meta). Keypad and
// every other flag are dropped, so the result has no bit outside modifierMask.
[[nodiscard]] std::uint32_t carbonModifiers(Qt::KeyboardModifiers flags) noexcept;

// "Control-", "Option-", "Shift-", "Command-" for each of the four bits that is set, always in
// this order; empty when none is set.
[[nodiscard]] QString modifierPrefix(std::uint32_t modifiers);

} // namespace vellumora
