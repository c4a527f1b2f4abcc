#pragma once

#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace vellumora::test {

// A request to make a window the active one, as a window manager receives it.
struct ActivationRequest {
    unsigned long window = 0;
    long source = 0; // 1 for an application, 2 for a pager
    unsigned long time = 0;
};

// Stands in for the part of a window manager that takes activation requests: announces on the
// root window of the display in DISPLAY that _NET_ACTIVE_WINDOW is supported and records what
// clients ask, without acting on it. The announcement goes with this object.
class ActivationRequestWatcher {
public:
    ActivationRequestWatcher();
    ActivationRequestWatcher(const ActivationRequestWatcher&) = delete;
    ActivationRequestWatcher& operator=(const ActivationRequestWatcher&) = delete;
    ~ActivationRequestWatcher();

    // False when the display could not be reached.
    [[nodiscard]] bool isOpen() const noexcept { return m_display != nullptr; }

    // Every request received so far.
    [[nodiscard]] const std::vector<ActivationRequest>& requests();
    // The window's _NET_WM_USER_TIME, if it has one.
    [[nodiscard]] std::optional<unsigned long> userTimeOf(unsigned long window) const;

private:
    struct Closer {
        void operator()(_XDisplay* display) const noexcept;
    };

    std::unique_ptr<_XDisplay, Closer> m_display;
    unsigned long m_netActiveWindow = 0;
    std::vector<ActivationRequest> m_requests;
};

} // namespace vellumora::test
