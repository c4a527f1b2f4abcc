#include "app/SingleInstanceProtocol.h"

#include "lookup/SelectionRule.h"

#include <QCoreApplication>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vellumora::single_instance {

namespace {

constexpr std::array<std::pair<Command, QByteArrayView>, 6> verbs{{
    {Command::show, "SHOW"},
    {Command::toggle, "TOGGLE"},
    {Command::settings, "SETTINGS"},
    {Command::wordList, "WORDLIST"},
    {Command::quit, "QUIT"},
    {Command::lookup, "LOOKUP"},
}};

constexpr QByteArrayView textKey = "text=";
constexpr QByteArray::Base64Options textEncoding =
    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
constexpr QByteArrayView lookupPrefix = "LOOKUP ";

constexpr QByteArrayView startupIdKey = "startup-id=";
constexpr QByteArrayView activationTokenKey = "activation-token=";

QByteArrayView verbOf(Command command)
{
    const auto* const found = std::find_if(
        verbs.begin(), verbs.end(), [command](const auto& verb) { return verb.first == command; });
    return found->second;
}

std::optional<Command> commandOf(QByteArrayView word)
{
    const auto* const found = std::find_if(
        verbs.begin(), verbs.end(), [word](const auto& verb) { return verb.second == word; });
    if (found == verbs.end()) {
        return std::nullopt;
    }
    return found->first;
}

// Reads "<key><value>" from the front of `fields` into `value` when the next field has that key.
// False for a field with the key but no carriable value.
bool takeField(QList<QByteArray>& fields, QByteArrayView key, QByteArray& value)
{
    if (fields.isEmpty() || !fields.front().startsWith(key)) {
        return true;
    }
    const QByteArray carried = fields.takeFirst().sliced(key.size());
    if (!isCarriableValue(carried)) {
        return false;
    }
    value = carried;
    return true;
}

// Reads " text=<base 64>" from the front of `fields` into `text` when the next field is one, and
// adds the field's size, its space included, to `fieldSize`. False for a text that is not
// carried as this protocol carries it, or that cannot be looked up.
bool takeText(QList<QByteArray>& fields, QString& text, qsizetype& fieldSize)
{
    if (fields.isEmpty() || !fields.front().startsWith(textKey)) {
        return true;
    }
    fieldSize += 1 + fields.front().size();
    const QByteArray carried = fields.takeFirst().sliced(textKey.size());
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        carried, textEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > maximumLookupTextSize) {
        return false;
    }
    // The text arrives as it was sent, a leading U+FEFF included: it is no byte order mark here.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decodedText = utf8(decoded.decoded);
    if (utf8.hasError() || !lookupTextProblem(decodedText).isEmpty()) {
        return false;
    }
    text = std::move(decodedText);
    return true;
}

} // namespace

qsizetype requestSizeLimit(QByteArrayView received)
{
    return received.startsWith(lookupPrefix) ? maximumLookupRequestSize : maximumRequestSize;
}

QString lookupTextProblem(const QString& text)
{
    if (text.toUtf8().size() > maximumLookupTextSize) {
        return QCoreApplication::translate("CommandLine",
                                           "the text to look up is longer than %1 bytes")
            .arg(maximumLookupTextSize);
    }
    // A lone surrogate has no UTF-8 either: it would be sent as "?" and looked up as another text.
    if (text.contains(QChar::ReplacementCharacter) || !text.isValidUtf16()) {
        return QCoreApplication::translate("CommandLine", "the text to look up is not valid UTF-8");
    }
    if (containsControlCharacter(text)) {
        return QCoreApplication::translate("CommandLine",
                                           "the text to look up holds a control character");
    }
    return {};
}

const char* requestedAction(Command command)
{
    switch (command) {
    case Command::show: return "show the lookup panel";
    case Command::toggle: return "show or hide the lookup panel";
    case Command::settings: return "open the settings";
    case Command::wordList: return "open the word list";
    case Command::lookup: return "look a text up";
    case Command::quit: break;
    }
    return "quit";
}

bool isCarriableValue(QByteArrayView value)
{
    return !value.isEmpty() && value.size() < maximumRequestSize &&
           std::all_of(value.begin(), value.end(),
                       [](char byte) { return byte > ' ' && byte <= '~'; });
}

QByteArray encodeRequest(const Request& request)
{
    QByteArray line = verbOf(request.command).toByteArray();
    // The text is the one field that counts against a limit of its own.
    qsizetype textFieldSize = 0;
    if (request.command == Command::lookup && !request.text.isEmpty()) {
        line += ' ' + textKey.toByteArray() + request.text.toUtf8().toBase64(textEncoding);
        textFieldSize = line.size() - verbOf(request.command).size();
    }
    const auto append = [&line, textFieldSize](QByteArrayView key, const QByteArray& value) {
        // The field's space and the final newline count against the limit too.
        if (isCarriableValue(value) &&
            line.size() - textFieldSize + 1 + key.size() + value.size() + 1 <= maximumRequestSize) {
            line += ' ' + key.toByteArray() + value;
        }
    };
    append(startupIdKey, request.startupId);
    append(activationTokenKey, request.activationToken);
    return line + '\n';
}

ParseResult parseRequest(QByteArrayView received)
{
    const qsizetype limit = requestSizeLimit(received);
    const qsizetype newline = received.indexOf('\n');
    if (newline < 0) {
        return {received.size() < limit ? ParseStatus::incomplete : ParseStatus::oversized, {}};
    }
    if (newline >= limit) {
        return {ParseStatus::oversized, {}};
    }
    if (newline != received.size() - 1) {
        return {ParseStatus::malformed, {}};
    }
    // Splitting keeps empty fields, so a doubled or trailing space makes the request malformed.
    QList<QByteArray> fields = received.first(newline).toByteArray().split(' ');
    const std::optional<Command> command =
        fields.isEmpty() ? std::nullopt : commandOf(fields.takeFirst());
    Request request;
    qsizetype textFieldSize = 0;
    if (!command ||
        (*command == Command::lookup && !takeText(fields, request.text, textFieldSize)) ||
        !takeField(fields, startupIdKey, request.startupId) ||
        !takeField(fields, activationTokenKey, request.activationToken) || !fields.isEmpty()) {
        return {ParseStatus::malformed, {}};
    }
    // Only the text may take a lookup past the limit of every other request: the fields beside
    // it count against that limit, as when they are sent.
    if (newline + 1 - textFieldSize > maximumRequestSize) {
        return {ParseStatus::oversized, {}};
    }
    request.command = *command;
    return {ParseStatus::complete, request};
}

QByteArray acknowledgement()
{
    return QByteArrayLiteral("DONE\n");
}

} // namespace vellumora::single_instance
