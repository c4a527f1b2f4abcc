#pragma once

#include "core/LookupService.h"

#include <optional>

namespace vellumora::test {

// Starts a lookup and runs the event loop until its reply is back on the main thread (or the
// time-out passes, which gives no reply).
std::optional<LookupReply> waitForLookup(LookupService& service, const QString& query,
                                         const CancellationToken& token = {});

// What Return copies for `query` in the panel: the first translation of the first result,
// without its annotations; empty when the lookup finds no translation.
QString copiedByReturn(LookupService& service, const QString& query);

} // namespace vellumora::test
