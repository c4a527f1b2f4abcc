#pragma once

#include <QByteArray>

namespace vellumora {

// What the desktop gave a start of ours for the user's action behind it: a launcher's startup
// notification id (DESKTOP_STARTUP_ID) and an activation token (XDG_ACTIVATION_TOKEN). Either
// may be empty: a start from a terminal has neither.
struct LaunchContext {
    QByteArray startupId;
    QByteArray activationToken;
};

// Answers the desktop's startup protocol for each start of ours, the first and every one
// forwarded to the running instance. Main thread only.
class LaunchFeedback {
public:
    LaunchFeedback() = default;
    LaunchFeedback(const LaunchFeedback&) = delete;
    LaunchFeedback& operator=(const LaunchFeedback&) = delete;
    virtual ~LaunchFeedback() = default;

    // The window shown next may take the keyboard for the action in `context`, and the
    // launcher's busy feedback ends, since a start of ours shows no window by itself.
    virtual void accept(const LaunchContext& context) = 0;
};

// For a desktop whose launchers need no answer and whose activation the toolkit handles.
class NoLaunchFeedback final : public LaunchFeedback {
public:
    void accept(const LaunchContext& /*context*/) override {}
};

} // namespace vellumora
