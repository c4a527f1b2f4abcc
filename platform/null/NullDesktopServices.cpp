/*
 * Assembles services for a session without a desktop interface of its own and hands their
 * ownership to the caller.
 */
#include "platform/null/NullDesktopServices.h"

#include "platform/desktop/ActivationLossMonitor.h"
#include "platform/desktop/ClipboardPasteboard.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "platform/null/NullHotKeyPlatform.h"

#include <memory>

namespace vellumora::null {

DesktopServices makeDesktopServices()
{
    DesktopServices services;
    // A platform that refuses rather than a null pointer, so callers learn of the missing shortcut
    // through the usual outcome callback.
    services.hotKeys = std::make_unique<NullHotKeyPlatform>();
    services.pasteboard = std::make_unique<ClipboardPasteboard>();
    services.selection = std::make_unique<ClipboardSelectionSource>();
    services.clickAwayMonitor = std::make_unique<ActivationLossMonitor>();
    services.windowActivation = std::make_unique<ToolkitWindowActivation>();
    services.launchFeedback = std::make_unique<NoLaunchFeedback>();
    return services;
}

} // namespace vellumora::null
