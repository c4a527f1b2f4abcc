#pragma once

#include "platform/desktop/Watch.h"

#include <functional>
#include <memory>

namespace vellumora {

// Watches for mouse presses in other applications while the panel shows. A backend that sees
// the desktop's raw button presses reports those outside our windows; the fallback reports the
// loss of our activation. Reports arrive on the main thread; the receiver must not hide the
// panel inside the report, only schedule it.
class ClickAwayMonitor {
public:
    // Watching goes on while this exists.
    using Watch = vellumora::Watch;

    virtual ~ClickAwayMonitor() = default;

    // Starts reporting clicks away to `onClickAway`; none when this backend cannot watch now.
    [[nodiscard]] virtual std::unique_ptr<Watch> watch(std::function<void()> onClickAway) = 0;
};

} // namespace vellumora
