#pragma once

#include "core/LookupService.h"

#include <optional>

namespace vellumora::test {

// Starts a lookup and runs the event loop until its reply is back on the main thread (or the
// time-out passes, which gives no reply).
std::optional<LookupReply> waitForLookup(LookupService& service, const QString& query,
                                         const CancellationToken& token = {});

} // namespace vellumora::test
