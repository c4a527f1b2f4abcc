#pragma once

#include "platform/desktop/ActivationContext.h"

#include <QByteArray>

namespace vellumora {

// What a launcher gave along with a start of ours, the first or one forwarded to the running
// instance: its startup notification id (DESKTOP_STARTUP_ID) and an activation token
// (XDG_ACTIVATION_TOKEN). Either may be empty: a start from a terminal has neither.
struct LaunchContext {
    QByteArray startupId;
    QByteArray activationToken;
};

// Answers the desktop for every start of ours, the first and those forwarded to the running
// instance. Main thread only.
class LaunchFeedback {
public:
    LaunchFeedback() = default;
    LaunchFeedback(const LaunchFeedback&) = delete;
    LaunchFeedback& operator=(const LaunchFeedback&) = delete;
    virtual ~LaunchFeedback() = default;

    // Ends a launcher's busy feedback for the start in `context`, since a start of ours shows no
    // window by itself, and returns what the window that start brings up, if any, presents to
    // take the keyboard.
    [[nodiscard]] virtual ActivationContext accept(const LaunchContext& context) = 0;
};

// For a desktop whose launchers need no answer: the start's token, if any, is all there is.
class NoLaunchFeedback final : public LaunchFeedback {
public:
    [[nodiscard]] ActivationContext accept(const LaunchContext& context) override
    {
        return {ActivationContext::Source::command, context.activationToken, std::nullopt};
    }
};

} // namespace vellumora
