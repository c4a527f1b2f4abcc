#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vellumora {
class HotKeyStatusModel;
}

namespace vellumora::settings {

// The command to bind in the desktop's keyboard settings, and a button that copies it, shown
// under the status line only while the desktop gives the application no shortcut.
class ToggleCommandView final : public QWidget {
    Q_OBJECT

public:
    // `model` must outlive the view.
    explicit ToggleCommandView(const HotKeyStatusModel& model, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& command() const noexcept { return *m_command; }
    [[nodiscard]] QPushButton& copyButton() const noexcept { return *m_copyButton; }

private:
    void render();

    const HotKeyStatusModel& m_model;
    QLabel* const m_command;
    QPushButton* const m_copyButton;
};

} // namespace vellumora::settings
