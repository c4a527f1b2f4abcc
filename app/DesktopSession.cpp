#include "app/DesktopSession.h"

#include "platform/clipboard/ClipboardPasteboard.h"
#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/x11/X11DesktopServices.h"
#include "platform/x11/X11HotKeyPlatform.h"

#include <QGuiApplication>

namespace vellumora {

DesktopServices chooseDesktopServices()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return x11::makeDesktopServices();
    }
    DesktopServices services;
    services.hotKeys = std::make_unique<X11HotKeyPlatform>();
    services.pasteboard = std::make_unique<ClipboardPasteboard>();
    services.clickAwayMonitor = std::make_unique<ActivationLossMonitor>();
    services.windowActivation = std::make_unique<ToolkitWindowActivation>();
    services.launchFeedback = std::make_unique<NoLaunchFeedback>();
    return services;
}

} // namespace vellumora
