#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vellumora {
class AppSettings;
class HotKeyStatusModel;
class WordHistory;
} // namespace vellumora

namespace vellumora::settings {

class AboutView;
class HotKeyRecorderView;
class HotKeyStatusView;
class ToggleCommandView;
struct ApplicationInfo;

// The settings window's content: the shortcut section (a heading, what the shortcut does, the
// recorder, whether the shortcut works, the command to bind where the desktop gives no shortcut,
// and a button that restores Alt-Space), whether the panel looks up the selected text when it
// opens, the history (whether it is kept, a button that clears it, why it cannot be kept and
// what the user should know of it), and, below a divider, the About section.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    // The smallest size at which everything fits, the window's minimum too.
    static constexpr QSize minimumContentSize{480, 660};

    // `settings`, `status` and `history` (which may be null: no history section) must outlive
    // the view.
    SettingsView(AppSettings& settings, const HotKeyStatusModel& status,
                 const ApplicationInfo& info, WordHistory* history = nullptr,
                 QWidget* parent = nullptr);

    [[nodiscard]] HotKeyRecorderView& recorder() const noexcept { return *m_recorder; }
    [[nodiscard]] HotKeyStatusView& statusView() const noexcept { return *m_status; }
    [[nodiscard]] ToggleCommandView& toggleCommandView() const noexcept { return *m_command; }
    [[nodiscard]] QPushButton& resetButton() const noexcept { return *m_resetButton; }
    [[nodiscard]] QCheckBox& selectionCheckBox() const noexcept { return *m_selectionCheckBox; }
    [[nodiscard]] AboutView& aboutView() const noexcept { return *m_about; }
    [[nodiscard]] QCheckBox& historyCheckBox() const noexcept { return *m_historyCheckBox; }
    [[nodiscard]] QPushButton& clearHistoryButton() const noexcept { return *m_clearHistoryButton; }
    // Why the history cannot be kept, or the notice given to the user; hidden when neither.
    [[nodiscard]] QLabel& historyStatus() const noexcept { return *m_historyStatus; }

    // Shows a notice of the history (a damaged file moved aside) below its switch.
    void showHistoryNotice(const QString& notice);

private:
    HotKeyRecorderView* const m_recorder;
    HotKeyStatusView* const m_status;
    ToggleCommandView* const m_command;
    QPushButton* const m_resetButton;
    QCheckBox* const m_selectionCheckBox;
    AboutView* const m_about;
    WordHistory* const m_history;
    QCheckBox* const m_historyCheckBox;
    QPushButton* const m_clearHistoryButton;
    QLabel* const m_historyStatus;

    void updateHistoryStatus();
    QString m_historyNotice;
};

} // namespace vellumora::settings
