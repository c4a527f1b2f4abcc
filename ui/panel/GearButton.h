#pragma once

#include <QAbstractButton>
#include <functional>

namespace vellumora::panel {

// The panel's settings button: a gear, 24 by 24, that never takes the keyboard focus from the
// search field. A click calls `onClick`.
class GearButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit GearButton(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumora::panel
