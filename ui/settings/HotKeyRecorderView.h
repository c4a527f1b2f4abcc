#pragma once

#include "hotkey/HotKeyBinding.h"
#include "ui/settings/RecorderState.h"

#include <QWidget>

class QKeyEvent;
class QLabel;

namespace vellumora {
class AppSettings;
}

namespace vellumora::settings {

class HotKeyRecordButton;
class KeyPressMonitor;

// Changes the global shortcut from a key press. A button shows the stored shortcut; a click
// starts recording, and while it records every key press of the application comes here first:
// Escape cancels and goes on to the window, a modifier key alone changes nothing, a key held
// with Ctrl, Alt, Shift or Super becomes the stored shortcut, and a key without one is refused
// with a message in red. A second click cancels. Registering the new shortcut is left to the
// settings' listener. Hiding the recorder ends its watch on the keyboard but keeps its state.
class HotKeyRecorderView final : public QWidget {
    Q_OBJECT

public:
    // The width that the button is centred in and that the message wraps in.
    static constexpr int recorderWidth = 240;

    // `settings` must outlive the view.
    explicit HotKeyRecorderView(AppSettings& settings, QWidget* parent = nullptr);
    ~HotKeyRecorderView() override;

    [[nodiscard]] const RecorderState& state() const noexcept { return m_state; }

    // While recording, takes a press of `binding` that the window never saw: the desktop hands
    // the keys of the shortcut in force to its grab, not to the focused window. Stores it as a
    // recorded press would and returns true; does nothing while not recording.
    bool recordGrabbedPress(const HotKeyBinding& binding);
    // Whether key presses are being watched.
    [[nodiscard]] bool isMonitoring() const;
    [[nodiscard]] HotKeyRecordButton& button() const noexcept { return *m_button; }
    [[nodiscard]] QLabel& messageLabel() const noexcept { return *m_message; }

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void click();
    // True when the press is consumed.
    bool handleKeyPress(const QKeyEvent& event);
    // Stores a valid `binding` as the shortcut and ends the recording.
    void store(const HotKeyBinding& binding);
    void setState(RecorderState state);
    void render();
    void colorMessage();
    [[nodiscard]] QString title() const;

    AppSettings& m_settings;
    RecorderState m_state;
    HotKeyRecordButton* const m_button;
    QLabel* const m_message;
    KeyPressMonitor* const m_monitor;
};

} // namespace vellumora::settings
