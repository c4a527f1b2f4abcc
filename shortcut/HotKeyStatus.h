#pragma once

#include "hotkey/HotKeyBinding.h"
#include "hotkey/HotKeyError.h"

#include <QObject>
#include <QString>
#include <optional>
#include <utility>

namespace vellumora {

// The outcome of the latest registration of the global shortcut: the shortcut the settings ask
// for, why it could not be registered if it could not, and the shortcut that works now, which
// is the requested one, the default in its place, or none.
struct HotKeyStatus {
    // registrationFailed: another application holds the combination. invalidModifiers: it has
    // no modifier key, or a modifier key as its key. shortcutsUnavailable: the desktop gives no
    // global shortcut at all (a Wayland desktop without the portal's shortcuts, or whose user
    // declined), whatever the keys: the user binds the command instead.
    using Refusal = HotKeyError::Kind;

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

} // namespace vellumora
