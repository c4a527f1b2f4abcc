#pragma once

#include <optional>

namespace vellumora::x11 {

// The X server time of the latest user input that asked for one of our windows, such as a press
// of the global shortcut. A window manager that guards against focus stealing lets a window
// take the focus only for input newer than the focused window's own; our toolkit's connection
// never sees that input (it arrives on a private connection or in another process), so it is
// passed on here. Main thread only.
void noteUserInputTime(unsigned long serverTime);

// Empty until some input has been noted.
[[nodiscard]] std::optional<unsigned long> latestUserInputTime();

} // namespace vellumora::x11
