#include "platform/x11/X11WindowActivation.h"

#include "platform/x11/X11WindowProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vellumora::x11 {

void activateWindow(Display* display, unsigned long window, std::optional<unsigned long> userTime)
{
    const Time time = userTime.value_or(CurrentTime);
    const Atom netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (!windowManagerSupports(display, netActiveWindow)) {
        XSetInputFocus(display, window, RevertToParent, time);
        XFlush(display);
        return;
    }
    if (userTime) {
        // The toolkit stamps the window with the last time its own connection saw, which
        // predates the summoning input; a window manager would take the window for one mapped
        // without the user's asking.
        const long stamp = static_cast<long>(*userTime);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stamp), 1);
    }
    requestActiveWindow(display, window, ActivationSource::application, time);
    XFlush(display);
}

void requestActiveWindow(Display* display, unsigned long window, ActivationSource source,
                         unsigned long time)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(source);
    message.xclient.data.l[1] = static_cast<long>(time);
    // The requester's own active window: none, as the one asking never holds the focus then.
    message.xclient.data.l[2] = None;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

} // namespace vellumora::x11
