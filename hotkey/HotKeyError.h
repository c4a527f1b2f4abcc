#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vellumora {

// Why a shortcut is not in force: the one value that a refusal travels as, from the desktop's
// backend, which makes it, through the hot-key service, which names the shortcut it concerns, to
// the status the settings show. The description is for the log, never for the user interface.
class HotKeyError {
public:
    enum class Kind {
        // The desktop refused this combination: another application holds it.
        registrationFailed,
        // The binding has none of the four modifiers, or a modifier key as its key.
        invalidModifiers,
        // The desktop gives no global shortcut at all, whatever the keys (it offers none, or the
        // user declined it): another combination would only be refused again.
        shortcutsUnavailable,
    };

    // The desktop refused the combination with `status` (non-zero); `reason` says why in the
    // desktop's terms, as the rest of a sentence that begins with the shortcut's name: "is
    // already grabbed by another X client (BadAccess)".
    [[nodiscard]] static HotKeyError registrationFailed(std::int32_t status, QString reason);
    // The desktop refused with `status` (non-zero) in a way that no other combination escapes;
    // `reason` as above.
    [[nodiscard]] static HotKeyError shortcutsUnavailable(std::int32_t status, QString reason);
    [[nodiscard]] static HotKeyError invalidModifiers();

    // The same refusal, of `binding`, whose name the description then begins with.
    [[nodiscard]] HotKeyError of(const HotKeyBinding& binding) const;

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // The desktop's status for a refusal; 0 for invalidModifiers.
    [[nodiscard]] std::int32_t status() const noexcept { return m_status; }
    // The desktop's words for a refusal; empty for invalidModifiers.
    [[nodiscard]] const QString& reason() const noexcept { return m_reason; }
    // One or more whole sentences for the log, with the platform's key names.
    [[nodiscard]] QString description() const;

    friend bool operator==(const HotKeyError&, const HotKeyError&) = default;

private:
    HotKeyError(Kind kind, std::int32_t status, QString reason);

    Kind m_kind;
    std::int32_t m_status;
    QString m_reason;
    // The shortcut refused, once known.
    std::optional<HotKeyBinding> m_binding;
};

} // namespace vellumora
