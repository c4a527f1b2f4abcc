#pragma once

#include "app/DesktopSessionKind.h"
#include "platform/desktop/DesktopServices.h"

namespace vellumora {

// The services of a desktop session of `kind`, made after the application object exists.
[[nodiscard]] DesktopServices desktopServicesFor(DesktopSessionKind kind);

// The services of the desktop session this process runs in, chosen once, after the application
// object exists, from the session's kind.
[[nodiscard]] DesktopServices chooseDesktopServices();

} // namespace vellumora
