#pragma once

#include <QWidget>
#include <memory>

namespace vellumora::settings {

// The settings window: an ordinary window around one content widget. Ctrl+W (with Caps Lock or
// without) and Escape close it, as its close button does; closing only hides it. Ctrl+W with
// Shift, Alt or Super held goes on like any other key.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(std::unique_ptr<QWidget> content);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vellumora::settings
