#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QObject>
#include <functional>
#include <memory>

class QSettings;

namespace vellumora {

// The user's settings, kept in a settings store: the global shortcut under the integer keys
// "hotKeyCode" and "hotKeyModifiers", whether the panel looks up the selected text when it opens
// under the Boolean key "lookUpSelection", and whether lookups are kept in the history under the
// Boolean key "keepHistory". Loaded once at construction; every change is
// written back and signalled, and a change of the shortcut is also reported to one listener.
// Main thread only.
class AppSettings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(vellumora::HotKeyBinding hotKeyBinding READ hotKeyBinding WRITE setHotKeyBinding
                   NOTIFY hotKeyBindingChanged)
    Q_PROPERTY(bool looksUpSelection READ looksUpSelection WRITE setLooksUpSelection NOTIFY
                   looksUpSelectionChanged)
    Q_PROPERTY(bool keepsHistory READ keepsHistory WRITE setKeepsHistory NOTIFY keepsHistoryChanged)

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

    // Whether the text the user selected in another application is looked up when the panel
    // opens: true unless the user turned it off. A stored value that is no Boolean counts as
    // absent.
    [[nodiscard]] bool looksUpSelection() const noexcept { return m_looksUpSelection; }
    // A value equal to the current one changes nothing; otherwise it is written, then signalled.
    void setLooksUpSelection(bool enabled);

    // Whether the lookups the user acted on are kept in the history: true unless the user turned
    // it off. Read as looksUpSelection is.
    [[nodiscard]] bool keepsHistory() const noexcept { return m_keepsHistory; }
    // As setLooksUpSelection.
    void setKeepsHistory(bool enabled);

signals:
    void hotKeyBindingChanged(const vellumora::HotKeyBinding& binding);
    void looksUpSelectionChanged(bool enabled);
    void keepsHistoryChanged(bool enabled);

private:
    QSettings& m_defaults;
    HotKeyBinding m_hotKeyBinding;
    HotKeyChangeListener m_onHotKeyChange;
    bool m_looksUpSelection;
    bool m_keepsHistory;
};

// The store of the user's settings: vellumora/vellumora.conf in the configuration directory
// (~/.config by default), read and written through QSettings.
[[nodiscard]] std::unique_ptr<QSettings> userConfiguration();

} // namespace vellumora
