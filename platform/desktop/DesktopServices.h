#pragma once

#include "platform/desktop/ClickAwayMonitor.h"
#include "platform/desktop/FocusReturn.h"
#include "platform/desktop/HotKeyPlatform.h"
#include "platform/desktop/LaunchFeedback.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/SelectionSource.h"
#include "platform/desktop/WindowActivation.h"

#include <memory>

namespace vellumora {

// What the desktop session provides, behind one interface each: the global shortcut, the
// clipboard, the user's selection, the news that the user clicked in another application, the
// return of the keyboard focus, the activation of our windows, and the answer to a launcher's
// startup notification. Chosen once at start-up from the session (see app/DesktopSession) and
// handed to the parts that use them; tests hand in fakes instead.
struct DesktopServices {
    std::unique_ptr<HotKeyPlatform> hotKeys;
    std::unique_ptr<Pasteboard> pasteboard;
    // What the user selected last, in any application.
    std::unique_ptr<SelectionSource> selection;
    std::unique_ptr<ClickAwayMonitor> clickAwayMonitor;
    // Null where the desktop offers no way to hand the focus back (the compositor does it).
    std::unique_ptr<FocusReturn> focusReturn;
    std::unique_ptr<WindowActivation> windowActivation;
    std::unique_ptr<LaunchFeedback> launchFeedback;
    // The shortcut reaches us only while a window of the X server has the focus: an X key grab
    // through XWayland on a Wayland session, which the settings then tell the user.
    bool shortcutOnlyWithX11Focus = false;
    // The compositor puts our windows where it likes and tells us nowhere (Wayland): a window
    // that grows may grow off the screen.
    bool compositorPlacesWindows = false;
    // The desktop decides which keys trigger the shortcut (a portal), and may bind none or others
    // than those asked for without saying so.
    bool desktopChoosesKeys = false;
};

} // namespace vellumora
