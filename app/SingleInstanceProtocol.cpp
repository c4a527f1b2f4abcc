#include "app/SingleInstanceProtocol.h"

#include <algorithm>

namespace vellumora::single_instance {

namespace {

constexpr QByteArrayView showVerb = "SHOW";

} // namespace

bool isCarriableStartupId(QByteArrayView startupId)
{
    // The verb, a space and the newline share the limit with the id.
    const qsizetype room = maximumRequestSize - showVerb.size() - 2;
    return !startupId.isEmpty() && startupId.size() <= room &&
           std::all_of(startupId.begin(), startupId.end(),
                       [](char byte) { return byte > ' ' && byte <= '~'; });
}

QByteArray encodeRequest(const ShowRequest& request)
{
    QByteArray line = showVerb.toByteArray();
    if (isCarriableStartupId(request.startupId)) {
        line += ' ' + request.startupId;
    }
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
    const QByteArrayView line = received.first(newline);
    if (line == showVerb) {
        return {ParseStatus::complete, {}};
    }
    if (!line.startsWith(showVerb) || line.at(showVerb.size()) != ' ') {
        return {ParseStatus::malformed, {}};
    }
    const QByteArrayView startupId = line.sliced(showVerb.size() + 1);
    if (!isCarriableStartupId(startupId)) {
        return {ParseStatus::malformed, {}};
    }
    return {ParseStatus::complete, ShowRequest{startupId.toByteArray()}};
}

QByteArray acknowledgement()
{
    return QByteArrayLiteral("SHOWN\n");
}

} // namespace vellumora::single_instance
