/*
 * Opens a separate Xlib connection, puts a plain window on it, and sets or reads the server's
 * input focus through it. The focus methods use the connection unchecked, so `isOpen` must be true
 * before they are called.
 */
#include "tests/support/ForeignXWindow.h"

#include <X11/Xlib.h>

namespace vellumora::test {

void ForeignXWindow::Closer::operator()(Display* display) const noexcept
{
    // Closing the connection destroys the window it made.
    XCloseDisplay(display);
}

ForeignXWindow::ForeignXWindow(const QRect& geometry)
    : m_display(XOpenDisplay(nullptr))
    , m_geometry(geometry)
{
    Display* const display = m_display.get();
    if (display == nullptr) {
        return;
    }
    const int screen = DefaultScreen(display);
    m_window = XCreateSimpleWindow(display, RootWindow(display, screen), geometry.x(), geometry.y(),
                                   static_cast<unsigned int>(geometry.width()),
                                   static_cast<unsigned int>(geometry.height()), 0,
                                   BlackPixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, m_window);
    // Mapped and viewable once the server has handled the requests: nothing redirects them.
    XSync(display, False);
}

ForeignXWindow::~ForeignXWindow() = default;

void ForeignXWindow::takeFocus()
{
    // The server accepts only a viewable window here, which is why the constructor waits for the
    // mapping. Once the sync below returns, the server has handled the change and other clients
    // can see it.
    XSetInputFocus(m_display.get(), m_window, RevertToParent, CurrentTime);
    XSync(m_display.get(), False);
}

void ForeignXWindow::letFocusFollowThePointer()
{
    XSetInputFocus(m_display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(m_display.get(), False);
}

unsigned long ForeignXWindow::focusedWindow() const
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display.get(), &focus, &revertTo);
    // Not always the id of a real window: it is None (0) when nothing has the focus and
    // PointerRoot (1) when the focus follows the pointer.
    return focus;
}

bool ForeignXWindow::focusFollowsThePointer() const
{
    return focusedWindow() == PointerRoot;
}

} // namespace vellumora::test
