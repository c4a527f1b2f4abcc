#pragma once

#include "platform/desktop/ClickAwayMonitor.h"

namespace vellumora {

// Counts as a click away every moment the keyboard focus leaves all of our windows: another
// application took it, which a click in it does. A move of the focus between our own windows
// (the panel to the settings window) is no click away. Blind to clicks that leave the focus
// where it is, such as on a desktop that takes no focus.
class ActivationLossMonitor final : public ClickAwayMonitor {
public:
    [[nodiscard]] std::unique_ptr<Watch> watch(std::function<void()> onClickAway) override;
};

} // namespace vellumora
