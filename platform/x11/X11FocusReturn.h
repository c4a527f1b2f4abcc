#pragma once

#include "platform/desktop/FocusReturn.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace vellumora::x11 {

// Gives the keyboard focus back to the window of another application that held it before one
// of ours took it. Where a window manager keeps an active window (_NET_ACTIVE_WINDOW), that is
// the window remembered, and the window manager is asked to activate it again; elsewhere the
// server's input focus is remembered and set again. A window that has gone or no longer shows
// meanwhile is left alone, and so is a focus that another application has taken meanwhile.
// Main thread only.
class FocusReturn final : public vellumora::FocusReturn {
public:
    // The X ids of our own windows, read when the focus is remembered and given back.
    using OwnWindows = std::function<std::vector<unsigned long>()>;

    // Connects to `displayName`, or to the display in DISPLAY when it is empty. Null when the
    // server cannot be reached.
    [[nodiscard]] static std::unique_ptr<FocusReturn> create(OwnWindows ownWindows,
                                                             const QByteArray& displayName = {});

    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;
    ~FocusReturn() override;

    // Notes the window that holds the focus now, unless it is one of ours or none.
    void remember() override;
    // Hands the focus back to the window noted last, if that still makes sense, and forgets it.
    void giveBack() override;

private:
    struct State;
    explicit FocusReturn(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace vellumora::x11
