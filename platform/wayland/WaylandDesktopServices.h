#pragma once

#include "platform/desktop/DesktopServices.h"

#include <QDBusConnection>

namespace vellumora::wayland {

// The desktop's services where the application runs as a Wayland client (Qt's wayland platform),
// after the application object exists: the shortcut through the desktop portal on `bus`, the
// system clipboard, the primary selection read on the toolkit's own connection, the loss of our
// activation for clicks elsewhere (a client learns of no other client's clicks), no focus return
// (the compositor gives the focus back), and activation with the token of the user's action. The
// compositor places the windows.
[[nodiscard]] DesktopServices makeDesktopServices(QDBusConnection bus);

} // namespace vellumora::wayland
