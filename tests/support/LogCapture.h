#pragma once

#include "base/log/Log.h"

#include <QStringList>
#include <vector>

namespace vellumora::test {

// Collects every log message for as long as it lives, in place of the system log. Read the
// messages only once the threads that log have handed their results back to the test.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    [[nodiscard]] const std::vector<log::Message>& messages() const { return m_messages; }
    // "<category>|<level>|<text>" of every message, for compact comparisons.
    [[nodiscard]] QStringList lines() const;
    void clear() { m_messages.clear(); }

private:
    std::vector<log::Message> m_messages;
};

} // namespace vellumora::test
