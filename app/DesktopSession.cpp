#include "app/DesktopSession.h"

#include "platform/null/NullDesktopServices.h"
#include "platform/wayland/WaylandDesktopServices.h"
#include "platform/x11/X11DesktopServices.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace vellumora {

DesktopServices chooseDesktopServices()
{
    return desktopServicesFor(desktopSessionKind(
        QGuiApplication::platformName(), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY")));
}

DesktopServices desktopServicesFor(DesktopSessionKind kind)
{
    switch (kind) {
    case DesktopSessionKind::wayland:
        // A connection of its own: the portal ties a connection to the application id of its
        // first call, and the toolkit may already have read the desktop's settings through the
        // portal on the shared one, after which the id could no longer be registered.
        return wayland::makeDesktopServices(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("vellumora-desktop-portal")));
    case DesktopSessionKind::x11: return x11::makeDesktopServices();
    case DesktopSessionKind::xwayland: {
        DesktopServices services = x11::makeDesktopServices();
        services.shortcutOnlyWithX11Focus = true;
        return services;
    }
    case DesktopSessionKind::other: return null::makeDesktopServices();
    }
    return null::makeDesktopServices();
}

} // namespace vellumora
