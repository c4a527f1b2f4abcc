/*
 * Stands in for a window manager on the X root window, so that a test can see which activation
 * requests clients send. The constructor announces support for _NET_ACTIVE_WINDOW and starts
 * listening, requests() collects what has arrived, and closing the connection withdraws the
 * announcement. Both query methods need a connection that opened.
 */
#include "tests/support/ActivationRequestWatcher.h"

#include "platform/x11/X11WindowProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vellumora::test {

void ActivationRequestWatcher::Closer::operator()(Display* display) const noexcept
{
    // A root window property outlives the client that set it, so it is deleted while the
    // connection is still open.
    XDeleteProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "_NET_SUPPORTED", False));
    XCloseDisplay(display);
}

ActivationRequestWatcher::ActivationRequestWatcher()
    : m_display(XOpenDisplay(nullptr))
{
    Display* const display = m_display.get();
    if (display == nullptr) {
        return;
    }
    m_netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Window root = DefaultRootWindow(display);
    // Requests are sent to the root window for redirecting or notifying clients; listening for
    // notifications receives them without taking over the window manager's other work.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    const long supported = static_cast<long>(m_netActiveWindow);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&supported), 1);
    // Once this returns, the server has handled the selection and the announcement, so a client
    // started afterwards finds both in place.
    XSync(display, False);
}

ActivationRequestWatcher::~ActivationRequestWatcher() = default;

const std::vector<ActivationRequest>& ActivationRequestWatcher::requests()
{
    Display* const display = m_display.get();
    // XPending() does not wait, so a request still on its way appears only in a later call;
    // m_requests keeps growing across calls.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == m_netActiveWindow) {
            // By the EWMH, the first value is the request's source and the second its timestamp.
            m_requests.push_back({event.xclient.window, event.xclient.data.l[0],
                                  static_cast<unsigned long>(event.xclient.data.l[1])});
        }
    }
    return m_requests;
}

std::optional<unsigned long> ActivationRequestWatcher::userTimeOf(unsigned long window) const
{
    Display* const display = m_display.get();
    const std::vector<unsigned long> time = x11::windowProperty(
        display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL);
    // A stored time of 0 is returned as 0, distinct from nullopt.
    return time.size() == 1 ? std::optional(time.front()) : std::nullopt;
}

} // namespace vellumora::test
