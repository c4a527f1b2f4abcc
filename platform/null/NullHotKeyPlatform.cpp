/*
 * Refuses each hot key at once and keeps nothing, so its registrations have nothing to undo.
 */
#include "platform/null/NullHotKeyPlatform.h"

namespace vellumora::null {

HotKeyPlatform::Registration NullHotKeyPlatform::installPressHandler(PressHandler /*handler*/)
{
    // The handler is dropped: no key is ever bound, so no press can come.
    return Registration({});
}

HotKeyPlatform::Registration NullHotKeyPlatform::registerHotKey(std::uint32_t /*keyCode*/,
                                                                std::uint32_t /*modifiers*/,
                                                                HotKeyID /*id*/,
                                                                OutcomeHandler onOutcome)
{
    // Runs before the return, so the caller does not hold the registration yet when its handler is
    // called.
    onOutcome(HotKeyError::shortcutsUnavailable(
        noGlobalShortcuts, QStringLiteral("cannot be had: this desktop session offers no known "
                                          "way to register a global shortcut")));
    return Registration({});
}

} // namespace vellumora::null
