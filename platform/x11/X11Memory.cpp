/*
 * Passes the pointer to XFree here, so that the header needs no Xlib.
 */
#include "platform/x11/X11Memory.h"

#include <X11/Xlib.h>

namespace vellumora::x11 {

void XFreeDeleter::operator()(void* data) const noexcept
{
    XFree(data);
}

} // namespace vellumora::x11
