#pragma once

#include "platform/desktop/ActivationContext.h"

class QWindow;

namespace vellumora {

// Gives the keyboard focus to a window of ours that has just been shown for an action of the
// user's (the global shortcut, a launcher, a command, the status-area icon), presenting what the
// desktop gave with that action. The toolkit alone cannot always do it: on X the window manager
// must be told the time of that input, which the toolkit does not know when it reached another
// client, and a Wayland compositor wants the action's token. Main thread only.
class WindowActivation {
public:
    WindowActivation() = default;
    WindowActivation(const WindowActivation&) = delete;
    WindowActivation& operator=(const WindowActivation&) = delete;
    virtual ~WindowActivation() = default;

    virtual void activate(QWindow& window, const ActivationContext& context) = 0;
};

// Asks the toolkit, which is all a desktop without a way of its own offers.
class ToolkitWindowActivation final : public WindowActivation {
public:
    void activate(QWindow& window, const ActivationContext& context) override;
};

} // namespace vellumora
