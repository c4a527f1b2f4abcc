/*
 * Opens a connection to the display and closes it at once, keeping only whether that worked.
 */
#include "platform/x11/X11DisplayProbe.h"

#include <X11/Xlib.h>

namespace vellumora::x11 {

bool displayIsReachable()
{
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

} // namespace vellumora::x11
