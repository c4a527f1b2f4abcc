#pragma once

#include "app/DesktopSessionKind.h"
#include "platform/desktop/DesktopServices.h"

namespace vellumora {

// The services of the desktop session this process runs in, chosen once, after the application
// object exists, from the session's kind.
[[nodiscard]] DesktopServices chooseDesktopServices();

} // namespace vellumora
