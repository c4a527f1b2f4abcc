#pragma once

#include <memory>

struct _XDisplay;

namespace vellumora::x11 {

// Catches the X errors of one connection's requests while it lives, instead of Xlib's default
// handler, which ends the process. The handler in place before is put back on destruction, and
// errors of other connections meanwhile go to it. Traps nest; main thread only.
class ErrorTrap {
public:
    // Defined beside the Xlib error handler that reads it.
    struct State;

    explicit ErrorTrap(_XDisplay* display);
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap();

    // Waits until the server has handled every request sent so far, then returns the error code
    // of the first of them that failed since the previous call (BadAccess, for instance), or 0.
    [[nodiscard]] int sync();

private:
    std::unique_ptr<State> m_state;
};

} // namespace vellumora::x11
