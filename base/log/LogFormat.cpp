/*
 * Expands a printf-style format in one pass into two texts that differ only where a private text
 * stood. Literal stretches are copied to both texts when a conversion, a "%%" or the end of the
 * format closes them. The type held by the argument decides how it is shown; the conversion letter
 * only marks the place.
 */
#include "base/log/LogFormat.h"

#include <cstring>

namespace vellumora::log {

namespace {

const QString privateMarker = QStringLiteral("<private>");

bool isLengthModifier(char c)
{
    return c == 'l' || c == 'z' || c == 'h' || c == 'j' || c == 't';
}

bool isConversion(char c)
{
    return c == 's' || c == 'd' || c == 'i' || c == 'u';
}

} // namespace

FormattedMessage formatMessage(const char* format, std::span<const Argument> arguments)
{
    FormattedMessage message;
    const std::size_t length = std::strlen(format);
    std::size_t next = 0;
    // The first byte not yet copied; everything from here up to the current conversion is literal
    // text.
    std::size_t literalStart = 0;
    const auto appendLiteral = [&](std::size_t end) {
        const QString literal =
            QString::fromUtf8(format + literalStart, qsizetype(end - literalStart));
        message.text += literal;
        message.redactedText += literal;
    };
    for (std::size_t i = 0; i < length; ++i) {
        if (format[i] != '%') {
            continue;
        }
        if (i + 1 < length && format[i + 1] == '%') {
            // Copies the first percent sign with the literal and skips the second: in "100%%", i
            // is 3, bytes 0 to 3 are copied and the next literal starts at 5.
            appendLiteral(i + 1);
            literalStart = i + 2;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < length && isLengthModifier(format[end])) {
            ++end;
        }
        // literalStart stays put, so the unmatched text is copied with the next literal, and no
        // argument is used up: "%5d" stays as written and its argument goes to the next
        // conversion.
        if (end >= length || !isConversion(format[end]) || next >= arguments.size()) {
            continue;
        }
        appendLiteral(i);
        const Argument& argument = arguments[next++];
        if (const auto* text = std::get_if<QString>(&argument)) {
            message.text += *text;
            message.redactedText += *text;
        } else if (const auto* privateText = std::get_if<PrivateText>(&argument)) {
            message.text += privateText->text;
            message.redactedText += privateMarker;
        } else {
            const QString number = std::holds_alternative<long long>(argument)
                                       ? QString::number(std::get<long long>(argument))
                                       : QString::number(std::get<unsigned long long>(argument));
            message.text += number;
            message.redactedText += number;
        }
        // Past the whole conversion: for "%lld" at 4, end is 7 and the next literal starts at 8.
        literalStart = end + 1;
        i = end;
    }
    // The tail after the last conversion, or the whole format if it had none. Surplus arguments
    // are ignored.
    appendLiteral(length);
    return message;
}

} // namespace vellumora::log
