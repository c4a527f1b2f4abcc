#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace vellumora {

// How this process reaches the desktop.
enum class DesktopSessionKind {
    // An X11 session, on Qt's X platform.
    x11,
    // A Wayland client (Qt's wayland platform).
    wayland,
    // Qt's X platform on a Wayland session, through XWayland, as QT_QPA_PLATFORM=xcb asks: the
    // compositor passes keys to XWayland only while one of its windows has the focus.
    xwayland,
    // Any other platform (offscreen, a framebuffer, ...): the toolkit's services and no global
    // shortcut.
    other,
};

// Decides from Qt's platform name and the session's XDG_SESSION_TYPE and WAYLAND_DISPLAY.
[[nodiscard]] DesktopSessionKind desktopSessionKind(QStringView platformName,
                                                    QByteArrayView sessionType,
                                                    QByteArrayView waylandDisplay);

// Whether the environment names a Wayland display for the toolkit to connect to.
[[nodiscard]] bool waylandDisplayIsNamed();

} // namespace vellumora
