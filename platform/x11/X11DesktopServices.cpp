#include "platform/x11/X11DesktopServices.h"

#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/desktop/ClipboardPasteboard.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "platform/x11/X11FocusReturn.h"
#include "platform/x11/X11HotKeyPlatform.h"
#include "platform/x11/X11RawButtonMonitor.h"
#include "platform/x11/X11SelectionSource.h"
#include "platform/x11/X11StartupNotification.h"
#include "platform/x11/X11WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <optional>
#include <utility>
#include <vector>

namespace vellumora::x11 {

namespace {

// The X ids of every window of ours that has one, shown or not: a panel hidden a moment ago
// may still hold the focus until the server has handled its unmapping. Not only top-level
// ones: the status-area icon lives inside another client's window.
std::vector<unsigned long> ownWindowIds()
{
    std::vector<unsigned long> ids;
    for (const QWindow* const window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr) {
            ids.push_back(static_cast<unsigned long>(window->winId()));
        }
    }
    return ids;
}

class RawButtonClickAwayMonitor final : public ClickAwayMonitor {
public:
    explicit RawButtonClickAwayMonitor(std::unique_ptr<RawButtonMonitor> monitor)
        : m_monitor(std::move(monitor))
    {
    }

    std::unique_ptr<Watch> watch(std::function<void()> onClickAway) override
    {
        return std::make_unique<RawButtonWatch>(m_monitor->watch(
            ownWindowIds, [onClickAway = std::move(onClickAway)](unsigned int) { onClickAway(); }));
    }

private:
    class RawButtonWatch final : public Watch {
    public:
        explicit RawButtonWatch(std::unique_ptr<RawButtonMonitor::Watch> watch)
            : m_watch(std::move(watch))
        {
        }

    private:
        std::unique_ptr<RawButtonMonitor::Watch> m_watch;
    };

    const std::unique_ptr<RawButtonMonitor> m_monitor;
};

class UserTimeWindowActivation final : public WindowActivation {
public:
    void activate(QWindow& window, const ActivationContext& context) override
    {
        const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->display() == nullptr) {
            window.requestActivate();
            return;
        }
        activateWindow(x11->display(), static_cast<unsigned long>(window.winId()),
                       context.x11UserTime);
    }
};

// The X startup notification protocol: the startup id carries the time of the user's action,
// which lets the panel take the focus for it, and the launcher waits for our "remove" message.
// An activation token means nothing to an X server.
class StartupNotificationFeedback final : public LaunchFeedback {
public:
    ActivationContext accept(const LaunchContext& context) override
    {
        ActivationContext activation{ActivationContext::Source::command, {}, std::nullopt};
        if (context.startupId.isEmpty()) {
            return activation;
        }
        activation.x11UserTime = startupTime(context.startupId);
        const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->display() != nullptr) {
            completeStartup(x11->display(), context.startupId);
        }
        return activation;
    }
};

} // namespace

DesktopServices makeDesktopServices()
{
    DesktopServices services;
    services.hotKeys = std::make_unique<X11HotKeyPlatform>();
    services.pasteboard = std::make_unique<ClipboardPasteboard>();
    if (auto selection = X11SelectionSource::create()) {
        services.selection = std::move(selection);
    } else {
        services.selection = std::make_unique<ClipboardSelectionSource>();
    }
    if (auto monitor = RawButtonMonitor::create()) {
        services.clickAwayMonitor = std::make_unique<RawButtonClickAwayMonitor>(std::move(monitor));
    } else {
        services.clickAwayMonitor = std::make_unique<ActivationLossMonitor>();
    }
    if (auto focusReturn = FocusReturn::create(ownWindowIds)) {
        services.focusReturn = std::move(focusReturn);
    }
    services.windowActivation = std::make_unique<UserTimeWindowActivation>();
    services.launchFeedback = std::make_unique<StartupNotificationFeedback>();
    return services;
}

} // namespace vellumora::x11
