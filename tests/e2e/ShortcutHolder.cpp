/*
 * Grabs keys over a display connection of its own; closing that connection on destruction makes
 * the X server release them.
 */
#include "tests/e2e/ShortcutHolder.h"

#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vellumora::test {

void ShortcutHolder::Closer::operator()(_XDisplay* display) const noexcept
{
    XCloseDisplay(display);
}

ShortcutHolder::ShortcutHolder()
    : m_display(XOpenDisplay(nullptr))
{
}

ShortcutHolder::~ShortcutHolder() = default;

bool ShortcutHolder::grabAltSpace()
{
    return grab(XK_space, Mod1Mask);
}

bool ShortcutHolder::grabControlShiftK()
{
    return grab(XK_k, ControlMask | ShiftMask);
}

bool ShortcutHolder::grab(unsigned long keySymbol, unsigned int modifiers)
{
    Display* const display = m_display.get();
    // A refused grab is reported by the server only later, as an error, so the result is known
    // after the sync; zero counts as granted.
    x11::ErrorTrap trap(display);
    XGrabKey(display, XKeysymToKeycode(display, keySymbol), modifiers, DefaultRootWindow(display),
             False, GrabModeAsync, GrabModeAsync);
    return trap.sync() == 0;
}

} // namespace vellumora::test
