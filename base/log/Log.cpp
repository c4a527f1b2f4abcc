/*
 * Sends each log message to one destination: the installed sink if there is one, otherwise syslog,
 * otherwise standard error. The message is formatted once into a full and a redacted text, and
 * only a sink is handed the full one. The sink, the system log check and the opening of the log
 * are function-local statics, set up on first use.
 */
#include "base/log/Log.h"

#include "vellumora/BuildInfo.h"

#include <cstdio>
#include <sys/stat.h>
#include <syslog.h>

namespace vellumora::log {

namespace {

Sink& installedSink()
{
    // Local to the function so that a message logged while another file's globals are being built
    // still finds a constructed sink.
    static Sink sink;
    return sink;
}

bool systemLogReachable()
{
    // Checked once and kept for the process: a socket that appears later goes unnoticed. stat
    // follows links, so a link to a socket counts.
    static const bool reachable = [] {
        struct stat status {};
        return ::stat("/dev/log", &status) == 0 && S_ISSOCK(status.st_mode);
    }();
    return reachable;
}

const char* levelName(Level level)
{
    return level == Level::info ? "info" : "error";
}

void writeToSystemLog(Level level, const QString& category, const QString& redactedText)
{
    static const bool opened = [] {
        ::openlog(build::bundleIdentifier, LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    // Passed below as the argument of "%s", so a percent sign in the message is not read as a
    // conversion.
    const QByteArray line =
        (QLatin1Char('[') + category + QStringLiteral("] ") + redactedText).toUtf8();
    ::syslog(level == Level::info ? LOG_INFO : LOG_ERR, "%s", line.constData());
}

void writeToStandardError(Level level, const QString& category, const QString& redactedText)
{
    // One arg call takes all four texts, so a "%1" inside the message is not replaced in turn.
    const QByteArray line = QStringLiteral("%1 [%2] %3: %4\n")
                                .arg(QString::fromUtf8(build::bundleIdentifier), category,
                                     QString::fromUtf8(levelName(level)), redactedText)
                                .toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void setSink(Sink sink)
{
    installedSink() = std::move(sink);
}

void write(Level level, const QString& category, const char* format,
           std::span<const Argument> arguments)
{
    FormattedMessage formatted = formatMessage(format, arguments);
    // An empty std::function tests false, so setSink(nullptr) brings back the default
    // destinations.
    if (const Sink& sink = installedSink()) {
        sink(Message{QString::fromUtf8(build::bundleIdentifier), category, level,
                     std::move(formatted.text), std::move(formatted.redactedText)});
        return;
    }
    if (systemLogReachable()) {
        writeToSystemLog(level, category, formatted.redactedText);
    } else {
        writeToStandardError(level, category, formatted.redactedText);
    }
}

} // namespace vellumora::log
