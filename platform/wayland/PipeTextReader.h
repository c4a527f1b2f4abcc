#pragma once

#include "platform/wayland/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace vellumora::wayland {

// Reads the text that another application writes into a pipe, as it comes, on the thread of the
// event loop: each read takes only what is already there, so a writer that is slow, never writes
// or never closes its end holds up nothing and costs only the open descriptor. Reports once:
// when the writer has closed its end, the text, if its bytes are UTF-8; no text for bytes that
// are not, for a failed read, or as soon as more than `byteLimit` bytes have come, without
// waiting for the rest. The pipe is closed once reported, and when the reader goes, after which
// nothing is reported. The handler may destroy the reader.
class PipeTextReader final {
public:
    using Handler = std::function<void(const std::optional<QString>&)>;

    // Reads from `readEnd`, which is made non-blocking if it is not; one that cannot be is
    // closed unread, and nothing is reported.
    PipeTextReader(UniqueFd readEnd, qsizetype byteLimit, Handler onFinished);
    PipeTextReader(const PipeTextReader&) = delete;
    PipeTextReader& operator=(const PipeTextReader&) = delete;
    ~PipeTextReader();

private:
    void readAvailable();
    void finish(const std::optional<QString>& text);

    UniqueFd m_readEnd;
    const qsizetype m_byteLimit;
    Handler m_onFinished;
    QByteArray m_received;
    // Declared after the descriptor, so that it goes before the descriptor is closed.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace vellumora::wayland
