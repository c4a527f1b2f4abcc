#pragma once

#include "platform/desktop/DesktopServices.h"

namespace vellumora::null {

// The services of a session that is neither X11 nor Wayland (the offscreen platform, a framebuffer,
// a platform plugin we do not know): no global shortcut, and what the toolkit alone provides for
// the rest.
[[nodiscard]] DesktopServices makeDesktopServices();

} // namespace vellumora::null
