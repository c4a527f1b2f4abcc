#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

namespace vellumora::settings {

// The outcome of the latest registration of the global shortcut: the shortcut the settings ask
// for, why it could not be registered if it could not, and the shortcut that works now, which
// is the requested one, the default in its place, or none.
struct HotKeyStatus {
    enum class Refusal {
        // The desktop refused it: another application holds the combination.
        inUse,
        // It has no modifier key, or a modifier key as its key.
        invalid,
        // The desktop gives no global shortcut at all (a Wayland desktop without the portal's
        // shortcuts, or whose user declined), whatever the keys: the user binds the command
        // instead.
        unavailable,
    };

    HotKeyStatus() = default;
    HotKeyStatus(HotKeyBinding requested, std::optional<Refusal> refusal,
                 std::optional<HotKeyBinding> active, QString trigger = {},
                 bool onlyWithX11Focus = false, bool desktopChoosesKeys = false)
        : requested(requested)
        , refusal(refusal)
        , active(active)
        , trigger(std::move(trigger))
        , onlyWithX11Focus(onlyWithX11Focus)
        , desktopChoosesKeys(desktopChoosesKeys)
    {
    }

    HotKeyBinding requested;
    // Absent when the requested shortcut was registered.
    std::optional<Refusal> refusal;
    std::optional<HotKeyBinding> active;
    // The desktop's own words for the keys that trigger the active shortcut, where the desktop
    // chose them ("Ctrl+F12"); empty where it binds the keys asked for and says nothing.
    QString trigger;
    // The shortcut reaches the application only while an X11 window has the focus (XWayland).
    bool onlyWithX11Focus = false;
    // The desktop chose the keys (a portal): without its words for them, the requested keys
    // may not be the ones in force, or none may be.
    bool desktopChoosesKeys = false;

    friend bool operator==(const HotKeyStatus&, const HotKeyStatus&) = default;
};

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

// The command that shows or hides the lookup panel, for the user to bind in the desktop's own
// keyboard settings where the desktop gives the application no shortcut.
inline constexpr const char* toggleCommand = "vellumora --toggle";

// The latest HotKeyStatus, for the views that show it. Absent until the first registration.
// Main thread only.
class HotKeyStatusModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<HotKeyStatus>& status() const noexcept { return m_status; }
    // A status equal to the current one changes nothing and emits nothing.
    void setStatus(const HotKeyStatus& status);

signals:
    void statusChanged();

private:
    std::optional<HotKeyStatus> m_status;
};

} // namespace vellumora::settings
