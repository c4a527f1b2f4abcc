#include "platform/x11/X11KeyGrab.h"

#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <utility>

namespace vellumora::x11 {

KeyGrab::KeyGrab(Display* display, unsigned int keyCode) noexcept
    : m_display(display)
    , m_keyCode(keyCode)
{
}

std::variant<KeyGrab, int> KeyGrab::acquire(Display* display, unsigned int keyCode,
                                            std::span<const unsigned int> modifierVariants)
{
    KeyGrab grab(display, keyCode);
    ErrorTrap trap(display);
    for (const unsigned int modifiers : modifierVariants) {
        // owner_events false: while the grab is active, every key event is reported to this
        // connection against the root window, whichever window has the focus.
        XGrabKey(display, static_cast<int>(keyCode), modifiers, DefaultRootWindow(display), False,
                 GrabModeAsync, GrabModeAsync);
        // One round trip per mask, so that exactly the grabs that succeeded are undone.
        if (const int error = trap.sync(); error != 0) {
            return error;
        }
        grab.m_grabbedVariants.push_back(modifiers);
    }
    return grab;
}

KeyGrab::KeyGrab(KeyGrab&& other) noexcept
    : m_display(other.m_display)
    , m_keyCode(other.m_keyCode)
    , m_grabbedVariants(std::exchange(other.m_grabbedVariants, {}))
{
}

KeyGrab& KeyGrab::operator=(KeyGrab&& other) noexcept
{
    if (this != &other) {
        release();
        m_display = other.m_display;
        m_keyCode = other.m_keyCode;
        m_grabbedVariants = std::exchange(other.m_grabbedVariants, {});
    }
    return *this;
}

KeyGrab::~KeyGrab()
{
    release();
}

void KeyGrab::release() noexcept
{
    if (m_grabbedVariants.empty()) {
        return;
    }
    for (const unsigned int modifiers : std::exchange(m_grabbedVariants, {})) {
        XUngrabKey(m_display, static_cast<int>(m_keyCode), modifiers, DefaultRootWindow(m_display));
    }
    // In force before we return, so that another client may take the combination at once.
    XSync(m_display, False);
}

} // namespace vellumora::x11
