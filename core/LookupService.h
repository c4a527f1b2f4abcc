#pragma once

#include "base/tasks/CallbackAwaiter.h"
#include "base/tasks/Cancellation.h"
#include "core/LookupOutcome.h"

#include <functional>

namespace vellumora {

// What answers the lookups of the panel: the dictionary store, or a stand-in in tests.
class LookupService {
public:
    using Completion = std::function<void(LookupReply)>;

    virtual ~LookupService() = default;

    // Looks `query` up on behalf of the task that owns `token`, which the work reads to stop
    // early. Calls `completion` exactly once, from any thread, never inside this call.
    virtual void lookup(const QString& query, const CancellationToken& token,
                        Completion completion) = 0;
};

// `co_await awaitLookup(...)` in a task: the task resumes on the main thread with the reply.
inline CallbackAwaiter<LookupReply> awaitLookup(LookupService& service, QString query,
                                                CancellationToken token)
{
    return CallbackAwaiter<LookupReply>(
        [&service, query = std::move(query), token = std::move(token)](auto completion) {
            service.lookup(query, token, std::move(completion));
        });
}

} // namespace vellumora
