/*
 * Queues each lookup with its token and completion until a test answers it by position.
 */
#include "tests/support/FakeLookupService.h"

#include <utility>

namespace vellumora::test {

void FakeLookupService::lookup(const QString& query, const CancellationToken& token,
                               Completion completion)
{
    m_requested.append(query);
    m_pending.push_back({query, token, std::move(completion)});
}

const QString& FakeLookupService::pendingQuery(qsizetype index) const
{
    return m_pending.at(static_cast<std::size_t>(index)).query;
}

bool FakeLookupService::isPendingCancelled(qsizetype index) const
{
    return m_pending.at(static_cast<std::size_t>(index)).token.isCancelled();
}

void FakeLookupService::answer(qsizetype index, const LookupReply& reply)
{
    // Taken out of the queue before completing, so a completion that starts another lookup does
    // not disturb it. Later lookups move down one: after answering index 0, the former index 1 is
    // 0.
    PendingLookup answered = std::move(m_pending.at(static_cast<std::size_t>(index)));
    m_pending.erase(m_pending.begin() + index);
    answered.completion(reply);
}

} // namespace vellumora::test
