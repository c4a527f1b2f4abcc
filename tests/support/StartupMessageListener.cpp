/*
 * Collects the startup notification texts sent to the root window of an X display. The constructor
 * asks for the events; messages() drains the waiting ones and joins their pieces, keeping an
 * unfinished text for the next call. It needs an open display, so isOpen() has to be checked
 * first.
 */
#include "tests/support/StartupMessageListener.h"

#include <QByteArrayView>
#include <X11/Xlib.h>
#include <utility>

namespace vellumora::test {

void StartupMessageListener::Closer::operator()(Display* display) const noexcept
{
    XCloseDisplay(display);
}

StartupMessageListener::StartupMessageListener()
    : m_display(XOpenDisplay(nullptr))
{
    Display* const display = m_display.get();
    if (display == nullptr) {
        return;
    }
    m_begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    m_more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    // Waits until the server has handled the selection, so that a message sent after construction
    // is not missed.
    XSync(display, False);
}

StartupMessageListener::~StartupMessageListener() = default;

const QByteArrayList& StartupMessageListener::messages()
{
    Display* const display = m_display.get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.format != 8 ||
            (event.xclient.message_type != m_begin && event.xclient.message_type != m_more)) {
            continue;
        }
        if (event.xclient.message_type == m_begin) {
            m_partial.clear();
        }
        const QByteArrayView piece(event.xclient.data.b, sizeof event.xclient.data.b);
        // Only the last piece of a text holds a zero: 25 bytes come as 20, then 5 and the zero.
        const qsizetype end = piece.indexOf('\0');
        m_partial.append(end < 0 ? piece : piece.first(end));
        if (end >= 0) {
            m_messages.append(std::exchange(m_partial, {}));
        }
    }
    return m_messages;
}

} // namespace vellumora::test
