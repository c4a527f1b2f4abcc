#pragma once

namespace vellumora {

// Hands the keyboard focus back to the window of another application that held it before the
// panel took it. Main thread only.
class FocusReturn {
public:
    virtual ~FocusReturn() = default;

    // Notes the window that holds the focus now; called just before the panel shows.
    virtual void remember() = 0;
    // Gives the focus back to the window noted last, unless that window has gone or another
    // application has taken the focus meanwhile; called just after the panel hid.
    virtual void giveBack() = 0;
};

} // namespace vellumora
