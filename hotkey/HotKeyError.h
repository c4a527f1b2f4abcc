#pragma once

#include <QString>
#include <cstdint>

namespace vellumora {

// Why a shortcut could not be registered, as HotKeyService reports it; its one caller logs the
// description and falls back to another shortcut. Never shown in the user interface.
class HotKeyError {
public:
    enum class Kind { registrationFailed, invalidModifiers, shortcutsUnavailable };

    // The platform refused the combination with `status` (non-zero); `description` says which
    // shortcut and why, as a whole sentence.
    [[nodiscard]] static HotKeyError registrationFailed(std::int32_t status, QString description);
    // The desktop refused with `status` (non-zero) in a way that no other combination escapes:
    // it offers no global shortcut, or the user declined it; `description` as above.
    [[nodiscard]] static HotKeyError shortcutsUnavailable(std::int32_t status, QString description);
    // The binding has none of the four modifiers, or a modifier key as its key.
    [[nodiscard]] static HotKeyError invalidModifiers();

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // The platform's status for a refusal; 0 for invalidModifiers.
    [[nodiscard]] std::int32_t status() const noexcept { return m_status; }
    // One or more sentences for the log, with the platform's key names.
    [[nodiscard]] QString description() const;

private:
    HotKeyError(Kind kind, std::int32_t status, QString refusal);

    Kind m_kind;
    std::int32_t m_status;
    QString m_refusal;
};

} // namespace vellumora
