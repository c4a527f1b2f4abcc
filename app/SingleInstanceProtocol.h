#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vellumora::single_instance {

// What a second start of the application asks of the running one: show the lookup panel. It
// carries the launcher's startup notification id when the second start was given one, so that
// the running instance can activate its window with the time of the user's action.
struct ShowRequest {
    QByteArray startupId;

    bool operator==(const ShowRequest&) const = default;
};

// A request is one line of text: "SHOW" or "SHOW <startup id>", ended by a newline, at most
// this many bytes with the newline. One request per connection; the running instance answers
// with the acknowledgement line once it has acted on it.
inline constexpr qsizetype maximumRequestSize = 1024;

// True for an id the protocol can carry: printable ASCII without spaces, short enough to fit.
[[nodiscard]] bool isCarriableStartupId(QByteArrayView startupId);

// The request as sent. An id that cannot be carried is left out: the panel is still shown.
[[nodiscard]] QByteArray encodeRequest(const ShowRequest& request);

enum class ParseStatus {
    incomplete, // no newline yet, and room for more
    complete,   // `request` holds the request
    malformed,  // not a request of this protocol, or bytes after its newline
    oversized,  // longer than maximumRequestSize
};

struct ParseResult {
    ParseStatus status = ParseStatus::incomplete;
    ShowRequest request;
};

// Reads everything received on one connection so far.
[[nodiscard]] ParseResult parseRequest(QByteArrayView received);

// The running instance's answer to a request it has acted on.
[[nodiscard]] QByteArray acknowledgement();

} // namespace vellumora::single_instance
