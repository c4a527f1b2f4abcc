#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QObject>
#include <QString>
#include <optional>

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
    };

    HotKeyBinding requested;
    // Absent when the requested shortcut was registered.
    std::optional<Refusal> refusal;
    std::optional<HotKeyBinding> active;

    friend bool operator==(const HotKeyStatus&, const HotKeyStatus&) = default;
};

// One or more sentences that tell the user whether the shortcut works and, if it does not, why
// and what works instead, in the desktop's key names: "Alt-Space is active.", "Ctrl-Shift-K is
// in use by another application. Vellumora is using Alt-Space instead."
[[nodiscard]] QString describe(const HotKeyStatus& status);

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
