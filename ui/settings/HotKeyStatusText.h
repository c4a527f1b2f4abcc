#pragma once

#include "shortcut/HotKeyStatus.h"

#include <QByteArrayView>
#include <QString>

namespace vellumora::settings {

// The desktops whose own keyboard settings the status can name.
enum class DesktopFamily { kde, gnome, other };

// The desktop that XDG_CURRENT_DESKTOP names: a list separated by colons, such as "KDE",
// "GNOME" or "ubuntu:GNOME".
[[nodiscard]] DesktopFamily desktopFamily(QByteArrayView currentDesktop);

// One or more sentences that tell the user whether the shortcut works and, if it does not, why
// and what works instead, in the desktop's key names: "Alt-Space is active.", "Ctrl-Shift-K is
// in use by another application. Vellumora is using Alt-Space instead.". Where the desktop gives
// no shortcut, they lead to the command that the settings show beside them (toggleCommand), and
// on `desktop` name the place in its settings where a command gets its keys.
[[nodiscard]] QString describe(const HotKeyStatus& status,
                               DesktopFamily desktop = DesktopFamily::other);

} // namespace vellumora::settings
