#pragma once

#include <QString>
#include <span>
#include <variant>

namespace vellumora::log {

// One argument of a printf-style log message: a text, or a number shown in decimal.
using Argument = std::variant<QString, long long, unsigned long long>;

struct FormattedMessage {
    QString text;         // with every argument shown
    QString redactedText; // with text arguments replaced by "<private>", for persistent logs
};

// Fills the conversions of `format` (%s, %d, %i, %u with the length modifiers l, ll, z, and %%)
// from `arguments` in order. A text is redacted unless its conversion is written %{public}s. A
// conversion without an argument stays as written; an argument of the other kind is shown as it is
// rather than reinterpreted.
FormattedMessage formatMessage(const char* format, std::span<const Argument> arguments);

} // namespace vellumora::log
