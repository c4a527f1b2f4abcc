#include "app/DesktopSessionKind.h"

#include <QtGlobal>

namespace vellumora {

DesktopSessionKind desktopSessionKind(QStringView platformName, QByteArrayView sessionType,
                                      QByteArrayView waylandDisplay)
{
    // The toolkit's own name for its platform, with or without a shell integration's suffix.
    if (platformName.startsWith(u"wayland")) {
        return DesktopSessionKind::wayland;
    }
    if (platformName != u"xcb") {
        return DesktopSessionKind::other;
    }
    const bool waylandSession = sessionType == QByteArrayView("wayland") ||
                                (sessionType.isEmpty() && !waylandDisplay.isEmpty());
    return waylandSession ? DesktopSessionKind::xwayland : DesktopSessionKind::x11;
}

bool waylandDisplayIsNamed()
{
    return !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace vellumora
