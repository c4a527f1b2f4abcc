#pragma once

#include "platform/desktop/HotKeyPlatform.h"

#include <QByteArray>
#include <memory>

namespace vellumora {

// System-wide hot keys on an X server: each is a passive key grab on the root window, made on a
// private connection whose events are read on the main thread. Create it after the application
// object; main thread only.
//
// A refused grab is a registrationFailed with the server's X error code as its status
// (BadAccess, 10, when another client holds the combination); the two statuses below are our
// own.
class X11HotKeyPlatform final : public HotKeyPlatform {
public:
    // The X server could not be reached.
    static constexpr Status noDisplayStatus = -1;
    // The key code has no X key at the same position.
    static constexpr Status keyCodeUnavailableStatus = -2;

    // Connects to `displayName`, or to the display in DISPLAY when it is empty. Without a
    // connection every registration is refused with noDisplayStatus.
    explicit X11HotKeyPlatform(const QByteArray& displayName = {});
    ~X11HotKeyPlatform() override;

    [[nodiscard]] bool isConnected() const noexcept;

    [[nodiscard]] Registration installPressHandler(PressHandler handler) override;
    // Grabs the key at once: `onOutcome` learns the result before this returns.
    [[nodiscard]] Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              HotKeyID id, OutcomeHandler onOutcome) override;
    // Why the server refused a grab with `status`, as the refusal's reason.
    [[nodiscard]] QString describeRefusal(Status status) const;

private:
    struct State;
    // Shared with the registrations, whose undo does nothing once the platform has gone.
    std::shared_ptr<State> m_state;
};

} // namespace vellumora
