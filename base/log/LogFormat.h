#pragma once

#include <QString>
#include <span>
#include <variant>

namespace vellumora::log {

// A text that the user typed, selected or copied, which persistent logs must not hold. Every
// other text of a message (the program's own words, a reason, a path) is shown as it is.
struct PrivateText {
    QString text;
};

// One argument of a printf-style log message: a text, a private text, or a number shown in
// decimal.
using Argument = std::variant<QString, PrivateText, long long, unsigned long long>;

struct FormattedMessage {
    QString text;         // with every argument shown
    QString redactedText; // with private texts replaced by "<private>", for persistent logs
};

// Fills the conversions of `format` (%s, %d, %i, %u with the length modifiers l, ll, z, and %%)
// from `arguments` in order. A conversion without an argument stays as written; an argument of
// another kind than its conversion is shown as it is rather than reinterpreted.
FormattedMessage formatMessage(const char* format, std::span<const Argument> arguments);

} // namespace vellumora::log
