#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace vellumora::settings {

// Sees every key press that reaches any window of the application, before the window does,
// while it is active. The handler returns true to consume the press (no widget and no
// shortcut of the application then sees it) or false to let it go on as usual. Starting and
// stopping are allowed from inside the handler. Main thread only; needs the application object.
class KeyPressMonitor final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(QKeyEvent& event)>;

    explicit KeyPressMonitor(Handler handler, QObject* parent = nullptr);
    ~KeyPressMonitor() override;

    // Starting an active monitor, or stopping an inactive one, does nothing.
    void start();
    void stop();
    [[nodiscard]] bool isActive() const noexcept { return m_isActive; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Handler m_handler;
    bool m_isActive = false;
};

} // namespace vellumora::settings
