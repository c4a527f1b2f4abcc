#pragma once

#include "platform/desktop/HotKeyPlatform.h"

namespace vellumora::null {

// The shortcut of a session we know no way to ask for one: every combination is refused at once,
// as a desktop that offers no global shortcut refuses, so that the application runs on and says so
// instead of guessing at an X server that may not be there. Main thread only.
class NullHotKeyPlatform final : public HotKeyPlatform {
public:
    // The one refusal this platform gives.
    static constexpr Status noGlobalShortcuts = 1;

    [[nodiscard]] Registration installPressHandler(PressHandler handler) override;
    [[nodiscard]] Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              HotKeyID id, OutcomeHandler onOutcome) override;
};

} // namespace vellumora::null
