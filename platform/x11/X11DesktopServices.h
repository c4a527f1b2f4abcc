#pragma once

#include "platform/desktop/DesktopServices.h"

namespace vellumora::x11 {

// The desktop's services where the application runs on an X server (Qt's xcb platform), after
// the application object exists: shortcuts as key grabs, the system clipboard, raw button presses
// for clicks elsewhere where the server offers XInput 2.2 (else the loss of our activation), the
// focus handed back to the window that had it, activation with the time of the user's input, and
// the startup notification protocol.
[[nodiscard]] DesktopServices makeDesktopServices();

} // namespace vellumora::x11
