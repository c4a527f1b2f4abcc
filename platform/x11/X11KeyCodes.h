#pragma once

#include <cstdint>
#include <optional>

namespace vellumora::x11 {

// Virtual key codes name key positions on a US ANSI keyboard. The Linux kernel names the same
// positions with evdev codes, and the X servers of the Linux desktop number their keys as the
// evdev code plus 8. One fixed table, covering every key of the key-name table, converts both
// ways; codes outside it have no counterpart.

[[nodiscard]] std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode) noexcept;
[[nodiscard]] std::optional<std::uint32_t> virtualKeyCodeOfEvdev(std::uint32_t evdevCode) noexcept;

[[nodiscard]] std::optional<std::uint32_t> xKeyCode(std::uint32_t virtualKeyCode) noexcept;
[[nodiscard]] std::optional<std::uint32_t> virtualKeyCodeOfX(std::uint32_t xKeyCode) noexcept;

} // namespace vellumora::x11
