#pragma once

#include <QLabel>

namespace vellumora {
class HotKeyStatusModel;
}

namespace vellumora::settings {

// A line under the shortcut recorder that says whether the shortcut works, and if not why and
// what works instead; in red while the requested shortcut is not the one in force. Hidden until
// the first registration.
class HotKeyStatusView final : public QLabel {
    Q_OBJECT

public:
    // `model` must outlive the view.
    explicit HotKeyStatusView(const HotKeyStatusModel& model, QWidget* parent = nullptr);

    // Whether the line reports a shortcut that does not work as asked.
    [[nodiscard]] bool showsProblem() const noexcept { return m_showsProblem; }

private:
    void render();
    void applyColor();

    const HotKeyStatusModel& m_model;
    bool m_showsProblem = false;
};

} // namespace vellumora::settings
