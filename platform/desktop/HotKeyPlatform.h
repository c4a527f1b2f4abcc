#pragma once

#include "hotkey/HotKeyError.h"
#include "platform/desktop/ActivationContext.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <variant>

namespace vellumora {

// What the hot-key service needs of the desktop: system-wide key combinations whose presses are
// reported on the main thread, whichever application is in front. Implemented for X11 in
// platform/x11 and by a fake in the tests. Used on the main thread only.
//
// A desktop may decide about a combination at once (an X server grants or refuses a key grab
// before the request returns) or later (a desktop portal answers over D-Bus, perhaps after
// asking the user, and may bind other keys than those asked for). The interface serves both:
// registerHotKey returns at once, and the outcome follows through a callback, which a desktop
// that decides at once calls before returning. Callers write one code path for both.
class HotKeyPlatform {
public:
    // A platform's own code for a refusal, which a HotKeyError carries; never 0.
    using Status = std::int32_t;

    // Labels a hot key and each of its presses. The signature is a four-character code.
    struct HotKeyID {
        std::uint32_t signature = 0;
        std::uint32_t id = 0;

        friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
    };

    // One press of a hot key, with what the desktop hands along for the window that the press
    // brings up to take the focus with: a portal's activation token, or on X the time of the
    // press.
    struct Press {
        HotKeyID id;
        ActivationContext activation{ActivationContext::Source::shortcut, {}, std::nullopt};
    };

    // Called on the main thread, from the platform's event dispatch, for each press of any hot
    // key of the application.
    using PressHandler = std::function<void(const Press&)>;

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

    // The combination is in force. `trigger` is the desktop's own description of the keys
    // that now trigger it ("Alt+Space", or what the user chose instead when the desktop asked);
    // empty where the desktop binds exactly the keys requested and has nothing to add.
    struct Bound {
        QString trigger;
    };
    // What became of a request: Bound, or the desktop's refusal, made here in the platform's
    // terms (registrationFailed or shortcutsUnavailable) and carried unchanged to the user.
    using Outcome = std::variant<Bound, HotKeyError>;
    using OutcomeHandler = std::function<void(const Outcome&)>;
    // Called on the main thread when the desktop changes what became of a hot key after telling
    // the outcome: it took the hot key away (a refusal: a desktop portal that left the bus),
    // bound it after all or again, or gave it other keys (Bound, with its words for them).
    using OutcomeChangeHandler = std::function<void(const Outcome&)>;

    HotKeyPlatform() = default;
    HotKeyPlatform(const HotKeyPlatform&) = delete;
    HotKeyPlatform& operator=(const HotKeyPlatform&) = delete;
    virtual ~HotKeyPlatform() = default;

    // Installs `handler` for the presses of every hot key of the application until the returned
    // registration goes.
    [[nodiscard]] virtual Registration installPressHandler(PressHandler handler) = 0;

    // Asks the desktop to make the key at `keyCode` (a virtual key code) with exactly the
    // modifiers in `modifiers` (the four modifier bits of HotKeyBinding) a system-wide hot key
    // whose presses carry `id`; Caps Lock and Num Lock do not get in the way. Returns at once
    // with a registration that holds the request and, once granted, the hot key: dropping it
    // withdraws either. `onOutcome` is called exactly once, on the main thread, unless the
    // registration is dropped before: by a desktop that decides at once before this returns,
    // otherwise when the desktop answers. A refusal leaves nothing registered, but for one that
    // only means the desktop took too long: it may still bind, which the outcome-change handlers
    // then hear of.
    [[nodiscard]] virtual Registration registerHotKey(std::uint32_t keyCode,
                                                      std::uint32_t modifiers, HotKeyID id,
                                                      OutcomeHandler onOutcome) = 0;

    // Installs `handler` for such changes of every hot key until the returned registration goes.
    // A desktop whose answers stand, as an X server's do, never calls it.
    [[nodiscard]] virtual Registration installOutcomeChangeHandler(OutcomeChangeHandler handler);
};

} // namespace vellumora
