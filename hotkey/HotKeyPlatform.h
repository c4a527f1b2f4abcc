#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>

namespace vellumora {

// What the hot-key service needs of the desktop: system-wide key combinations whose presses are
// reported on the main thread, whichever application is in front. Implemented for X11 in
// platform/x11 and by a fake in the tests. Used on the main thread only.
class HotKeyPlatform {
public:
    // 0 for success; anything else is the platform's reason for a refusal.
    using Status = std::int32_t;

    // Labels a hot key and each of its presses. The signature is a four-character code.
    struct HotKeyID {
        std::uint32_t signature = 0;
        std::uint32_t id = 0;

        friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
    };

    // Called on the main thread, from the platform's event dispatch, for each press of any hot
    // key of the application.
    using PressHandler = std::function<void(HotKeyID)>;

    // Something registered with the platform, undone when this goes: an installed press handler
    // or a registered hot key. Move-only; an undo that runs after its platform has gone does
    // nothing.
    class Registration {
    public:
        explicit Registration(std::function<void()> undo) noexcept;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        void undo() noexcept;

        std::function<void()> m_undo;
    };

    // The registration, or the non-zero status with which the platform refused it.
    using RegisterResult = std::variant<Registration, Status>;

    HotKeyPlatform() = default;
    HotKeyPlatform(const HotKeyPlatform&) = delete;
    HotKeyPlatform& operator=(const HotKeyPlatform&) = delete;
    virtual ~HotKeyPlatform() = default;

    // Installs `handler` for the presses of every hot key of the application until the returned
    // registration goes.
    [[nodiscard]] virtual Registration installPressHandler(PressHandler handler) = 0;

    // Makes the key at `keyCode` (a virtual key code) with exactly the modifiers in `modifiers`
    // (the four modifier bits of HotKeyBinding) a system-wide hot key whose presses carry `id`.
    // Caps Lock and Num Lock do not get in the way. A refusal leaves nothing registered.
    [[nodiscard]] virtual RegisterResult registerHotKey(std::uint32_t keyCode,
                                                        std::uint32_t modifiers, HotKeyID id) = 0;

    // Why the platform refused a hot key with `status`, in its own terms, as the rest of a
    // sentence that begins with the shortcut's name: "is already grabbed by another X client
    // (BadAccess)". For the log of an administrator, not for the user interface.
    [[nodiscard]] virtual QString describeRefusal(Status status) const = 0;
};

} // namespace vellumora
