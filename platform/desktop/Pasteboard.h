#pragma once

#include <QString>

namespace vellumora {

// The system's plain-text clipboard, as the lookup model writes it.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Empties the clipboard.
    virtual void clearContents() = 0;

    // Puts `text` on the clipboard as plain text. Returns true only if the clipboard then holds
    // exactly `text`.
    [[nodiscard]] virtual bool setString(const QString& text) = 0;
};

} // namespace vellumora
