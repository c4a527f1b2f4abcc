#pragma once

#include <QPushButton>

namespace vellumora::settings {

// The recorder's push button: its title in the fixed-width font, never stretched wider than the
// title needs, with a focus ring drawn exactly while it records (and never merely because it
// has the keyboard focus).
class HotKeyRecordButton final : public QPushButton {
    Q_OBJECT

public:
    explicit HotKeyRecordButton(QWidget* parent = nullptr);

    void setRecording(bool isRecording);
    [[nodiscard]] bool isRecording() const noexcept { return m_isRecording; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isRecording = false;
};

} // namespace vellumora::settings
