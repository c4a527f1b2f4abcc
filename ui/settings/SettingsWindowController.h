#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QSize>
#include <memory>

namespace vellumora {
class AppSettings;
class HotKeyStatusModel;
class WordHistory;
} // namespace vellumora

namespace vellumora::settings {

class SettingsView;
class SettingsWindow;

// Owns the settings window, which it creates on the first `show` and keeps for good: closing
// the window only hides it, and every later `show` brings back the same window, where the user
// left it, with the recorder as it was. Main thread only.
class SettingsWindowController final {
public:
    static constexpr QSize initialSize{520, 660};
    static constexpr QSize minimumSize{480, 660};

    // `settings`, `status` and `history`, which may be null, must outlive the controller.
    SettingsWindowController(AppSettings& settings, const HotKeyStatusModel& status,
                             WordHistory* history = nullptr);
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;
    ~SettingsWindowController();

    // Shows the window, creating it centred on the screen under the pointer the first time, and
    // brings it to the front with the keyboard focus.
    void show();

    // Hands a press of the global shortcut `binding` to the recorder if it is recording, where
    // the press would otherwise never arrive; true when the recorder took it.
    bool recordShortcutPress(const HotKeyBinding& binding);

    // Shows the window with a notice of the history in its history section.
    void showHistoryNotice(const QString& notice);

    // Null until the first `show`.
    [[nodiscard]] SettingsWindow* window() const noexcept { return m_window.get(); }

private:
    [[nodiscard]] std::unique_ptr<SettingsWindow>
    makeWindow(std::unique_ptr<SettingsView> view) const;

    AppSettings& m_settings;
    const HotKeyStatusModel& m_status;
    WordHistory* const m_history;
    std::unique_ptr<SettingsWindow> m_window;
    // The window's content, which the window owns; null until the first `show`.
    SettingsView* m_view = nullptr;
};

} // namespace vellumora::settings
