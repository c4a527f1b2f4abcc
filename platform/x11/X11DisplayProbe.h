#pragma once

namespace vellumora::x11 {

// True when the X server named by DISPLAY accepts a connection. Needs no application object, so
// that a program can find out before its toolkit insists on a display.
[[nodiscard]] bool displayIsReachable();

} // namespace vellumora::x11
