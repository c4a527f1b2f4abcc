/*
 * Reads a window property in one request into a vector of its own, and tells whether a hint is
 * supported by searching the root window's list through that same read, so a missing list means
 * unsupported.
 */
#include "platform/x11/X11WindowProperty.h"

#include "platform/x11/X11Memory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <memory>
#include <span>

namespace vellumora::x11 {

std::vector<unsigned long> windowProperty(Display* display, unsigned long window,
                                          unsigned long property, unsigned long type)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long itemCount = 0;
    unsigned long bytesLeft = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                           &actualFormat, &itemCount, &bytesLeft, &data);
    // Takes over Xlib's buffer before the checks, so that the early return lets go of it too; the
    // result is a copy.
    const XOwned<unsigned char> owned(data);
    // An absent property still gives Success, with actualType None, so it is the type check that
    // catches it.
    if (status != Success || actualType != type || actualFormat != 32 || data == nullptr) {
        return {};
    }
    // Xlib hands out 32-bit items as longs.
    const std::span<const unsigned long> items(reinterpret_cast<const unsigned long*>(data),
                                               itemCount);
    return {items.begin(), items.end()};
}

bool windowManagerSupports(Display* display, unsigned long atom)
{
    const std::vector<unsigned long> supported =
        windowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM);
    return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

} // namespace vellumora::x11
