#include "app/SingleInstanceProtocol.h"

#include <QList>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vellumora::single_instance {

namespace {

constexpr std::array<std::pair<Command, QByteArrayView>, 4> verbs{{
    {Command::show, "SHOW"},
    {Command::toggle, "TOGGLE"},
    {Command::settings, "SETTINGS"},
    {Command::quit, "QUIT"},
}};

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

} // namespace

const char* requestedAction(Command command)
{
    switch (command) {
    case Command::show: return "show the lookup panel";
    case Command::toggle: return "show or hide the lookup panel";
    case Command::settings: return "open the settings";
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
    const auto append = [&line](QByteArrayView key, const QByteArray& value) {
        // The field's space and the final newline count against the limit too.
        if (isCarriableValue(value) &&
            line.size() + 1 + key.size() + value.size() + 1 <= maximumRequestSize) {
            line += ' ' + key.toByteArray() + value;
        }
    };
    append(startupIdKey, request.startupId);
    append(activationTokenKey, request.activationToken);
    return line + '\n';
}

ParseResult parseRequest(QByteArrayView received)
{
    const qsizetype newline = received.indexOf('\n');
    if (newline < 0) {
        return {received.size() < maximumRequestSize ? ParseStatus::incomplete
                                                     : ParseStatus::oversized,
                {}};
    }
    if (newline >= maximumRequestSize) {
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
    if (!command || !takeField(fields, startupIdKey, request.startupId) ||
        !takeField(fields, activationTokenKey, request.activationToken) || !fields.isEmpty()) {
        return {ParseStatus::malformed, {}};
    }
    request.command = *command;
    return {ParseStatus::complete, request};
}

QByteArray acknowledgement()
{
    return QByteArrayLiteral("DONE\n");
}

} // namespace vellumora::single_instance
