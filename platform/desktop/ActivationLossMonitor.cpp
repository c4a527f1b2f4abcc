/*
 * Turns the application's focus change signal into click-away reports: a change that leaves no
 * window of ours focused calls the handler.
 */
#include "platform/desktop/ActivationLossMonitor.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>
#include <utility>

namespace vellumora {

std::unique_ptr<ClickAwayMonitor::Watch>
ActivationLossMonitor::watch(std::function<void()> onClickAway)
{
    if (qGuiApp == nullptr) {
        return nullptr;
    }
    const QMetaObject::Connection connection =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                         [onClickAway = std::move(onClickAway)](QWindow* focus) {
                             if (focus == nullptr) {
                                 onClickAway();
                             }
                         });
    // The connection has no receiver object whose end would drop it, so the returned watch carries
    // the handle to disconnect.
    return std::make_unique<StoppingWatch>([connection] { QObject::disconnect(connection); });
}

} // namespace vellumora
