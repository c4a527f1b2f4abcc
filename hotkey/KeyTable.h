#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vellumora {

// The keys a shortcut can be made of, in one table that the binding, the recorder and every
// desktop backend read. Each key is named four ways: its virtual key code (a position on a US
// ANSI keyboard, the encoding that shortcuts are stored and shown in), the name printed on it
// there, the Linux evdev code of the same position, and its XKB keysym name. X servers and Wayland
// compositors alike number their keys as the evdev code plus 8 (XKB key codes). Codes outside the
// table have no counterpart.

// The name of the key at a virtual key code, as printed on a US keyboard and independent of the
// user's layout ("A", "Space", "Left Arrow"); "key " and the code in decimal for a code without
// a name ("key 10").
[[nodiscard]] QString keyName(std::uint32_t virtualKeyCode);

// The XKB keysym name of the key at a virtual key code, as desktops write key combinations
// ("a", "space", "Page_Up"); nothing for a code without a name.
[[nodiscard]] std::optional<QString> keysymName(std::uint32_t virtualKeyCode);

[[nodiscard]] std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode) noexcept;
[[nodiscard]] std::optional<std::uint32_t> virtualKeyCodeOfEvdev(std::uint32_t evdevCode) noexcept;

[[nodiscard]] std::optional<std::uint32_t> xkbKeyCode(std::uint32_t virtualKeyCode) noexcept;
[[nodiscard]] std::optional<std::uint32_t> virtualKeyCodeOfXkb(std::uint32_t xkbKeyCode) noexcept;

} // namespace vellumora
