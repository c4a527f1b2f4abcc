/*
 * Installs a log sink that copies each message into a list, and takes it out again on destruction.
 */
#include "tests/support/LogCapture.h"

namespace vellumora::test {

LogCapture::LogCapture()
{
    log::setSink([this](const log::Message& message) { m_messages.push_back(message); });
}

LogCapture::~LogCapture()
{
    // Must happen before the list is destroyed, as the sink writes to it through `this`.
    log::setSink(nullptr);
}

QStringList LogCapture::lines() const
{
    QStringList lines;
    for (const log::Message& message : m_messages) {
        // A level other than info is written as error.
        lines.append(
            message.category + QLatin1Char('|') +
            (message.level == log::Level::info ? QStringLiteral("info") : QStringLiteral("error")) +
            QLatin1Char('|') + message.text);
    }
    return lines;
}

} // namespace vellumora::test
