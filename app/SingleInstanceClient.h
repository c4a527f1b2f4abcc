#pragma once

#include "app/SingleInstanceProtocol.h"

#include <QString>
#include <chrono>

namespace vellumora::single_instance {

enum class ForwardResult {
    acknowledged, // the running instance has shown the panel
    noInstance,   // nothing listens at the socket: no file, or one left by a process that died
    noAnswer,     // something accepted the connection but did not answer in time
    unreachable,  // the socket could not be used, or belongs to another user
};

// Asks the instance listening at `socketPath` to act on `request` and waits, blocking, for its
// acknowledgement for at most `timeout` in all.
[[nodiscard]] ForwardResult forwardRequest(const QString& socketPath, const ShowRequest& request,
                                           std::chrono::milliseconds timeout);

} // namespace vellumora::single_instance
