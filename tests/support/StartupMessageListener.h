#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <memory>

struct _XDisplay;

namespace vellumora::test {

// Listens, as a launcher does, for the startup notification messages that clients of the
// display in DISPLAY send to its root window, and reassembles them from their 20-byte pieces.
class StartupMessageListener {
public:
    StartupMessageListener();
    StartupMessageListener(const StartupMessageListener&) = delete;
    StartupMessageListener& operator=(const StartupMessageListener&) = delete;
    ~StartupMessageListener();

    // False when the display could not be reached.
    [[nodiscard]] bool isOpen() const noexcept { return m_display != nullptr; }

    // Every whole message received so far, without its terminating zero; never blocks.
    [[nodiscard]] const QByteArrayList& messages();

private:
    struct Closer {
        void operator()(_XDisplay* display) const noexcept;
    };

    std::unique_ptr<_XDisplay, Closer> m_display;
    unsigned long m_begin = 0;
    unsigned long m_more = 0;
    QByteArray m_partial;
    QByteArrayList m_messages;
};

} // namespace vellumora::test
