#pragma once

#include <optional>

struct _XDisplay;

namespace vellumora::x11 {

// The child of the root window that holds `window`: the window itself where no window manager
// reparents, else the frame the window manager put around it. Two windows under one such child
// belong to one top-level window on the screen. Empty for the root itself and for a window
// that no longer exists; the latter raises no X error.
[[nodiscard]] std::optional<unsigned long> rootChildOf(_XDisplay* display, unsigned long window);

} // namespace vellumora::x11
