#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <utility>

namespace vellumora::x11 {

struct ErrorTrap::State {
    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    State* outer = nullptr;
    int firstError = 0;
};

namespace {

// The innermost trap in force; Xlib's handler is a plain function without user data.
ErrorTrap::State* innermost = nullptr;

int handleError(Display* display, XErrorEvent* event)
{
    for (ErrorTrap::State* trap = innermost; trap != nullptr; trap = trap->outer) {
        if (trap->display == display) {
            if (trap->firstError == 0) {
                trap->firstError = event->error_code;
            }
            return 0;
        }
    }
    // Not ours: the handler that was in force before the outermost trap decides.
    ErrorTrap::State* outermost = innermost;
    while (outermost != nullptr && outermost->outer != nullptr) {
        outermost = outermost->outer;
    }
    if (outermost != nullptr && outermost->previousHandler != nullptr) {
        return outermost->previousHandler(display, event);
    }
    return 0;
}

} // namespace

ErrorTrap::ErrorTrap(Display* display)
    : m_state(std::make_unique<State>())
{
    m_state->display = display;
    m_state->outer = std::exchange(innermost, m_state.get());
    m_state->previousHandler = XSetErrorHandler(&handleError);
}

ErrorTrap::~ErrorTrap()
{
    // Errors of requests sent under this trap must not reach the handler restored below.
    XSync(m_state->display, False);
    XSetErrorHandler(m_state->previousHandler);
    innermost = m_state->outer;
}

int ErrorTrap::sync()
{
    XSync(m_state->display, False);
    return std::exchange(m_state->firstError, 0);
}

} // namespace vellumora::x11
