#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vellumora::single_instance {

// What another start of the application asks of the running one.
enum class Command {
    show,     // show the lookup panel (a start without options asks for this)
    toggle,   // show the lookup panel, or hide it when it is visible
    settings, // bring the settings window forward
    wordList, // bring the word list window forward
    quit,     // end, as SIGTERM does
    lookup,   // show the lookup panel with a text looked up
};

// What `command` asks of the running instance, in the words of the log ("show the lookup
// panel"), as the rest of a sentence such as "it was asked to …".
[[nodiscard]] const char* requestedAction(Command command);

// A command with what the desktop gave the start that sends it, so that the running instance may
// take the keyboard for the user's action: the launcher's startup notification id
// (DESKTOP_STARTUP_ID) and an activation token (XDG_ACTIVATION_TOKEN). Either may be empty.
struct Request {
    Command command = Command::show;
    QByteArray startupId;
    QByteArray activationToken;
    // What `lookup` looks up; empty for the other commands, and for a lookup that empties the
    // panel.
    QString text{};

    bool operator==(const Request&) const = default;
};

// A request is one line of text: the command's word ("SHOW", "TOGGLE", "SETTINGS", "WORDLIST",
// "QUIT" or "LOOKUP"), then for a lookup of a text that is not empty " text=<the text's UTF-8, in
// the URL alphabet of base 64, without padding>", then " startup-id=<id>" and "
// activation-token=<token>" when present, in this order, ended by a newline, at most this many
// bytes with the newline, not counting the text's field. One request per connection; the running
// instance answers with the acknowledgement line once it has acted on it. After "QUIT" it keeps the
// connection open until it ends, so that the asking start can wait for that.
inline constexpr qsizetype maximumRequestSize = 1024;
// The longest text a lookup carries, in bytes of UTF-8.
inline constexpr qsizetype maximumLookupTextSize = 1000;
// The longest request of any kind: a lookup with the longest text, whose field " text=" holds it
// in base 64.
inline constexpr qsizetype maximumLookupRequestSize =
    maximumRequestSize + 6 + (maximumLookupTextSize + 2) / 3 * 4;

// The longest request that one beginning with `received` may be: maximumRequestSize, or
// maximumLookupRequestSize for a lookup of a text.
[[nodiscard]] qsizetype requestSizeLimit(QByteArrayView received);

// Why `text` cannot be looked up at another's request, as a sentence fragment in the user's
// language for the command line ("the text to look up is longer than …"); empty when it can: at
// most maximumLookupTextSize bytes of UTF-8, with no control character other than white space,
// no U+FFFD, which stands for bytes that were no UTF-8, and no lone surrogate, which has none.
[[nodiscard]] QString lookupTextProblem(const QString& text);

// True for a value the protocol can carry: printable ASCII without spaces, short enough to fit
// a request on its own.
[[nodiscard]] bool isCarriableValue(QByteArrayView value);

// The request as sent. A value that cannot be carried, or that no longer fits beside the others,
// is left out: the command is still acted on.
[[nodiscard]] QByteArray encodeRequest(const Request& request);

enum class ParseStatus {
    incomplete, // no newline yet, and room for more
    complete,   // `request` holds the request
    malformed,  // not a request of this protocol, or bytes after its newline
    oversized,  // longer than maximumRequestSize
};

struct ParseResult {
    ParseStatus status = ParseStatus::incomplete;
    Request request;
};

// Reads everything received on one connection so far.
[[nodiscard]] ParseResult parseRequest(QByteArrayView received);

// The running instance's answer to a request it has acted on.
[[nodiscard]] QByteArray acknowledgement();

} // namespace vellumora::single_instance
