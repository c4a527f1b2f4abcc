#pragma once

#include <QByteArray>

namespace vellumora {

// What the desktop gave along with a user's action that is to bring up a window of ours (a start
// of ours, a press of the shortcut): a launcher's startup notification id (DESKTOP_STARTUP_ID)
// and an activation token (XDG_ACTIVATION_TOKEN, or a portal's token for a press). Either may be
// empty: a start from a terminal has neither, nor has a press on X.
struct LaunchContext {
    QByteArray startupId;
    QByteArray activationToken;
};

// Answers the desktop for each such action: every start of ours, the first and those forwarded
// to the running instance, and every press of the shortcut. Main thread only.
class LaunchFeedback {
public:
    LaunchFeedback() = default;
    LaunchFeedback(const LaunchFeedback&) = delete;
    LaunchFeedback& operator=(const LaunchFeedback&) = delete;
    virtual ~LaunchFeedback() = default;

    // The window shown next may take the keyboard for the action in `context`, and a launcher's
    // busy feedback ends, since a start of ours shows no window by itself.
    virtual void accept(const LaunchContext& context) = 0;
};

// For a desktop whose launchers need no answer and whose activation the toolkit handles.
class NoLaunchFeedback final : public LaunchFeedback {
public:
    void accept(const LaunchContext& /*context*/) override {}
};

} // namespace vellumora
