#pragma once

#include "app/SingleInstanceProtocol.h"

#include <QString>
#include <chrono>

namespace vellumora::single_instance {

enum class ForwardResult {
    acknowledged, // the running instance has acted on the request (after "QUIT": has ended)
    noInstance,   // nothing listens at the socket: no file, or one left by a process that died
    noAnswer,     // something accepted the connection but did not answer in time
    unreachable,  // the socket could not be used, or belongs to another user
    notEnded,     // the running instance acknowledged "QUIT" but did not end in time
};

// Asks the instance listening at `socketPath` to act on `request` and waits, blocking, for its
// acknowledgement for at most `timeout` in all.
[[nodiscard]] ForwardResult forwardRequest(const QString& socketPath, const Request& request,
                                           std::chrono::milliseconds timeout);

} // namespace vellumora::single_instance
