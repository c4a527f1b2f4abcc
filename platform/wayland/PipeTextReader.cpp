#include "platform/wayland/PipeTextReader.h"

#include <QSocketNotifier>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace vellumora::wayland {

namespace {

// Made non-blocking here rather than trusted to be: a blocking read would hold up the event loop
// for as long as the writer pleases.
bool makeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 &&
           ((flags & O_NONBLOCK) != 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0);
}

std::optional<QString> decodedUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

PipeTextReader::PipeTextReader(UniqueFd readEnd, qsizetype byteLimit, Handler onFinished)
    : m_readEnd(std::move(readEnd))
    , m_byteLimit(byteLimit)
    , m_onFinished(std::move(onFinished))
{
    if (!m_readEnd.isValid() || !makeNonBlocking(m_readEnd.get())) {
        // Not reported inside the constructor: the caller does not hold the reader yet.
        m_readEnd.reset();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readAvailable(); });
}

PipeTextReader::~PipeTextReader() = default;

void PipeTextReader::readAvailable()
{
    // Never more than one byte past the limit: that byte is enough to know the text too long.
    for (;;) {
        const qsizetype wanted = m_byteLimit + 1 - m_received.size();
        const qsizetype before = m_received.size();
        m_received.resize(before + wanted);
        const ssize_t count =
            ::read(m_readEnd.get(), m_received.data() + before, static_cast<size_t>(wanted));
        m_received.resize(before + (count > 0 ? count : 0));
        if (count > 0) {
            if (m_received.size() > m_byteLimit) {
                finish(std::nullopt);
                return;
            }
            continue;
        }
        if (count == 0) {
            finish(decodedUtf8(m_received));
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            finish(std::nullopt);
        }
        // Nothing more for now: the notifier calls again when the writer has written.
        return;
    }
}

void PipeTextReader::finish(const std::optional<QString>& text)
{
    m_notifier->setEnabled(false);
    m_readEnd.reset();
    m_received.clear();
    // Moved out first: the handler may destroy this reader, and with it the handler.
    const Handler onFinished = std::exchange(m_onFinished, nullptr);
    if (onFinished) {
        onFinished(text);
    }
}

} // namespace vellumora::wayland
