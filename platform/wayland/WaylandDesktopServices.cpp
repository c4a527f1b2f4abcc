#include "platform/wayland/WaylandDesktopServices.h"

#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/desktop/ClipboardPasteboard.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "platform/wayland/PortalHotKeyPlatform.h"
#include "platform/wayland/TokenActivation.h"
#include "vellumora/BuildInfo.h"

#include <utility>

namespace vellumora::wayland {

DesktopServices makeDesktopServices(QDBusConnection bus)
{
    DesktopServices services;
    // The desktop shows the description beside the shortcut and keeps the user's trigger under
    // the id, so both stay as they are.
    services.hotKeys = std::make_unique<PortalHotKeyPlatform>(
        std::move(bus), PortalGlobalShortcut::Settings{
                            QString::fromUtf8(build::bundleIdentifier),
                            QStringLiteral("toggle-panel"),
                            QStringLiteral("Show or hide the Vellumora lookup panel"),
                        });
    services.pasteboard = std::make_unique<ClipboardPasteboard>();
    services.selection = std::make_unique<ClipboardSelectionSource>();
    services.clickAwayMonitor = std::make_unique<ActivationLossMonitor>();
    services.windowActivation = std::make_unique<TokenWindowActivation>();
    // A Wayland launcher needs no answer; the token of its start goes to the window it brings up.
    services.launchFeedback = std::make_unique<NoLaunchFeedback>();
    services.compositorPlacesWindows = true;
    services.desktopChoosesKeys = true;
    return services;
}

} // namespace vellumora::wayland
