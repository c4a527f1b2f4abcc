/*
 * Chooses at run time between X11 mechanisms and toolkit fallbacks for noticing clicks elsewhere,
 * returning the focus and activating a window. The factories try the X11 backend first and wrap it
 * in a small adapter to the panel's own interface. Where that backend cannot be had, clicks fall
 * back to activation loss, focus return to null and activation to Qt.
 */
#include "ui/panel/DesktopBackends.h"

#include "platform/x11/X11FocusReturn.h"
#include "platform/x11/X11RawButtonMonitor.h"
#include "platform/x11/X11UserTime.h"
#include "platform/x11/X11WindowActivation.h"
#include "ui/panel/ActivationLossMonitor.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace vellumora::panel {

namespace {

// "xcb" is the name of Qt's X11 platform plugin. platformName() is set once the application object
// exists.
bool runsOnX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The X ids of every window of ours that has one, shown or not: a panel hidden a moment ago
// may still hold the focus until the server has handled its unmapping. Not only top-level
// ones: the status-area icon lives inside another client's window.
std::vector<unsigned long> ownWindowIds()
{
    std::vector<unsigned long> ids;
    for (const QWindow* const window : QGuiApplication::allWindows()) {
        // winId() would create a native window for one that has none, so windows without a
        // platform handle are left out.
        if (window->handle() != nullptr) {
            ids.push_back(static_cast<unsigned long>(window->winId()));
        }
    }
    return ids;
}

// Adapts the raw button monitor to ClickAwayMonitor.
class RawButtonClickAwayMonitor final : public ClickAwayMonitor {
public:
    explicit RawButtonClickAwayMonitor(std::unique_ptr<x11::RawButtonMonitor> monitor)
        : m_monitor(std::move(monitor))
    {
    }

    std::unique_ptr<Watch> watch(std::function<void()> onClickAway) override
    {
        // ownWindowIds is passed as a function, not as a finished list, so that the ids can be
        // fetched when they are needed. The button number is dropped because the callback takes no
        // argument.
        return std::make_unique<RawButtonWatch>(m_monitor->watch(
            ownWindowIds, [onClickAway = std::move(onClickAway)](unsigned int) { onClickAway(); }));
    }

private:
    // Owns the inner watch, so destroying this object destroys that one too.
    class RawButtonWatch final : public Watch {
    public:
        explicit RawButtonWatch(std::unique_ptr<x11::RawButtonMonitor::Watch> watch)
            : m_watch(std::move(watch))
        {
        }

    private:
        std::unique_ptr<x11::RawButtonMonitor::Watch> m_watch;
    };

    const std::unique_ptr<x11::RawButtonMonitor> m_monitor;
};

// Adapts the X11 focus return to the panel's interface; both calls are passed straight on.
class X11FocusReturn final : public FocusReturn {
public:
    explicit X11FocusReturn(std::unique_ptr<x11::FocusReturn> focusReturn)
        : m_focusReturn(std::move(focusReturn))
    {
    }

    void remember() override { m_focusReturn->remember(); }
    void giveBack() override { m_focusReturn->giveBack(); }

private:
    const std::unique_ptr<x11::FocusReturn> m_focusReturn;
};

} // namespace

std::unique_ptr<ClickAwayMonitor> makeClickAwayMonitor()
{
    if (runsOnX()) {
        // create() may yield null even on X, in which case control falls through to the activation
        // monitor below.
        if (auto monitor = x11::RawButtonMonitor::create()) {
            return std::make_unique<RawButtonClickAwayMonitor>(std::move(monitor));
        }
    }
    return std::make_unique<ActivationLossMonitor>();
}

std::unique_ptr<FocusReturn> makeFocusReturn()
{
    if (runsOnX()) {
        if (auto focusReturn = x11::FocusReturn::create(ownWindowIds)) {
            return std::make_unique<X11FocusReturn>(std::move(focusReturn));
        }
    }
    // Reached on X as well when create() yields nothing, so callers have to check for null there
    // too.
    return nullptr;
}

void activate(QWidget& window)
{
    if (runsOnX()) {
        const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // Both the interface and its display can be null; then the plain Qt request below is used.
        // The return keeps the window from being activated twice.
        if (x11 != nullptr && x11->display() != nullptr) {
            x11::activateWindow(x11->display(), static_cast<unsigned long>(window.winId()),
                                x11::latestUserInputTime());
            return;
        }
    }
    window.activateWindow();
}

} // namespace vellumora::panel
