#pragma once

#include "base/log/LogFormat.h"

#include <QString>
#include <array>
#include <concepts>
#include <functional>
#include <span>

namespace vellumora::log {

enum class Level { info, error };

struct Message {
    QString subsystem; // the application's bundle identifier
    QString category;
    Level level = Level::info;
    QString text;         // every argument shown
    QString redactedText; // text arguments redacted
};

// Receives every message instead of the system log. Install it before any other thread logs,
// and remove it (pass nullptr) after they are done; it is called on the logging thread.
using Sink = std::function<void(const Message&)>;
void setSink(Sink sink);

// Where messages go without a sink: the system log (syslog, which the journal also serves)
// with private texts redacted, or standard error, redacted the same way, where no system log
// is reachable (a container, CI).
void write(Level level, const QString& category, const char* format,
           std::span<const Argument> arguments);

inline Argument toArgument(const QString& text)
{
    return text;
}
inline Argument toArgument(QStringView text)
{
    return text.toString();
}
inline Argument toArgument(const PrivateText& text)
{
    return text;
}
inline Argument toArgument(const char* text)
{
    return QString::fromUtf8(text);
}
template <std::signed_integral Number>
Argument toArgument(Number number)
{
    return static_cast<long long>(number);
}
template <std::unsigned_integral Number>
Argument toArgument(Number number)
{
    return static_cast<unsigned long long>(number);
}

// The log of one component, named by its category. Formats are printf-style with %s for texts
// and %d, %u, %ld for numbers. What the user typed, selected or copied goes in as a PrivateText,
// which the persistent log redacts.
class Logger {
public:
    explicit Logger(const char* category)
        : m_category(QString::fromUtf8(category))
    {
    }

    template <typename... Args>
    void info(const char* format, const Args&... arguments) const
    {
        const std::array<Argument, sizeof...(Args)> converted{toArgument(arguments)...};
        write(Level::info, m_category, format, converted);
    }

    template <typename... Args>
    void error(const char* format, const Args&... arguments) const
    {
        const std::array<Argument, sizeof...(Args)> converted{toArgument(arguments)...};
        write(Level::error, m_category, format, converted);
    }

private:
    QString m_category;
};

} // namespace vellumora::log
