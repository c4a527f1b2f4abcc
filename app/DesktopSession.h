#pragma once

#include "platform/desktop/DesktopServices.h"

namespace vellumora {

// The services of the desktop session this process runs in, chosen once, after the application
// object exists: the X11 ones on Qt's X platform; elsewhere (a Wayland session reached through
// XWayland for the shortcut) the shortcut's key grab on the X display beside what the toolkit
// alone offers.
[[nodiscard]] DesktopServices chooseDesktopServices();

} // namespace vellumora
