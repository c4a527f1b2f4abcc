#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QObject>
#include <functional>
#include <memory>

class QSettings;

namespace vellumora {

// The one user setting, the global shortcut, kept in a settings store under the integer keys
// "hotKeyCode" and "hotKeyModifiers". Loaded once at construction; every change is written back
// and reported to one listener. Main thread only.
class AppSettings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(vellumora::HotKeyBinding hotKeyBinding READ hotKeyBinding WRITE setHotKeyBinding
                   NOTIFY hotKeyBindingChanged)

public:
    using HotKeyChangeListener = std::function<void(const HotKeyBinding&)>;

    // Loads the shortcut from `defaults`, which must outlive this object: the stored binding
    // when both keys are present, taking the low 32 bits of each without further checks, and
    // HotKeyBinding::defaultBinding otherwise. Writes nothing.
    explicit AppSettings(QSettings& defaults, QObject* parent = nullptr);

    [[nodiscard]] const HotKeyBinding& hotKeyBinding() const noexcept { return m_hotKeyBinding; }
    // A value equal to the current one changes nothing: no write, no signal, no listener call.
    // Otherwise stores it, writes the key code and then the modifiers, emits
    // hotKeyBindingChanged and calls the listener, all before returning.
    void setHotKeyBinding(HotKeyBinding binding);

    [[nodiscard]] const HotKeyChangeListener& onHotKeyChange() const noexcept
    {
        return m_onHotKeyChange;
    }
    void setOnHotKeyChange(HotKeyChangeListener listener);

signals:
    void hotKeyBindingChanged(const vellumora::HotKeyBinding& binding);

private:
    QSettings& m_defaults;
    HotKeyBinding m_hotKeyBinding;
    HotKeyChangeListener m_onHotKeyChange;
};

// The store of the user's settings: vellumora/vellumora.conf in the configuration directory
// (~/.config by default), read and written through QSettings.
[[nodiscard]] std::unique_ptr<QSettings> userConfiguration();

} // namespace vellumora
