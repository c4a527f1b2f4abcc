#include "platform/wayland/WaylandDesktopServices.h"

#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/desktop/ClipboardPasteboard.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "platform/wayland/PortalHotKeyPlatform.h"
#include "platform/wayland/PrimarySelectionSource.h"
#include "platform/wayland/TokenActivation.h"
#include "vellumora/BuildInfo.h"

#include <QCoreApplication>
#include <utility>

namespace vellumora::wayland {

DesktopServices makeDesktopServices(QDBusConnection bus)
{
    DesktopServices services;
    // The desktop shows the description beside the shortcut, in the user's language, and keeps
    // the user's trigger under the id, which stays as it is.
    services.hotKeys = std::make_unique<PortalHotKeyPlatform>(
        std::move(bus), PortalGlobalShortcut::Settings{
                            QString::fromUtf8(build::bundleIdentifier),
                            QStringLiteral("toggle-panel"),
                            QCoreApplication::translate("WaylandDesktopServices",
                                                        "Show or hide the Vellumora lookup panel"),
                        });
    services.pasteboard = std::make_unique<ClipboardPasteboard>();
    // Read without the toolkit, which would wait on the main thread for a slow owner. The
    // toolkit's reading only where ours cannot be had: a compositor without the protocol, which
    // then offers the toolkit no selection either, or a connection that fails.
    if (auto selection = PrimarySelectionSource::create()) {
        services.selection = std::move(selection);
    } else {
        services.selection = std::make_unique<ClipboardSelectionSource>();
    }
    services.clickAwayMonitor = std::make_unique<ActivationLossMonitor>();
    services.windowActivation = std::make_unique<TokenWindowActivation>();
    // A Wayland launcher needs no answer; the token of its start goes to the window it brings up.
    services.launchFeedback = std::make_unique<NoLaunchFeedback>();
    services.compositorPlacesWindows = true;
    services.desktopChoosesKeys = true;
    return services;
}

} // namespace vellumora::wayland
