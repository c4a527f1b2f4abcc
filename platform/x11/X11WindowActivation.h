#pragma once

#include <optional>

struct _XDisplay;

namespace vellumora::x11 {

// Gives the keyboard focus to `window`, which has just been mapped on the connection `display`
// (the toolkit's own, so that the server sees this after the mapping). Where a window manager
// keeps an active window it is asked, as an application asks, with `userTime`, the time of the
// input that summoned the window, so that its guard against focus stealing does not refuse;
// the window's _NET_WM_USER_TIME is set to the same time first. Elsewhere the input focus is
// set directly. Without a time the server's current time is used.
void activateWindow(_XDisplay* display, unsigned long window,
                    std::optional<unsigned long> userTime);

// Who asks the window manager to activate a window, which decides how much it trusts the time.
enum class ActivationSource : long {
    // An application, for input of its own; the time is checked against the focused window's.
    application = 1,
    // A pager or another tool acting for the user, who chose the window.
    pager = 2,
};

// Asks the window manager (_NET_ACTIVE_WINDOW) to make `window` the active one.
void requestActiveWindow(_XDisplay* display, unsigned long window, ActivationSource source,
                         unsigned long time);

} // namespace vellumora::x11
