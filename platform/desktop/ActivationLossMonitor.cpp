#include "platform/desktop/ActivationLossMonitor.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>
#include <utility>

namespace vellumora {

namespace {

class FocusWatch final : public ClickAwayMonitor::Watch {
public:
    explicit FocusWatch(std::function<void()> onClickAway)
        : m_connection(QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                                        [onClickAway = std::move(onClickAway)](QWindow* focus) {
                                            if (focus == nullptr) {
                                                onClickAway();
                                            }
                                        }))
    {
    }

    ~FocusWatch() override { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

} // namespace

std::unique_ptr<ClickAwayMonitor::Watch>
ActivationLossMonitor::watch(std::function<void()> onClickAway)
{
    if (qGuiApp == nullptr) {
        return nullptr;
    }
    return std::make_unique<FocusWatch>(std::move(onClickAway));
}

} // namespace vellumora
