#pragma once

#include "core/LookupService.h"

#include <QStringList>

#include <vector>

namespace vellumora::test {

// A lookup service that answers only when the test says so, in any order. Lookups still
// waiting when it goes away are dropped, which ends the tasks awaiting them. Main thread only.
class FakeLookupService final : public LookupService {
public:
    void lookup(const QString& query, const CancellationToken& token,
                Completion completion) override;

    // Every query asked for, in order, answered or not.
    [[nodiscard]] const QStringList& requestedQueries() const noexcept { return m_requested; }

    [[nodiscard]] qsizetype pendingCount() const noexcept
    {
        return static_cast<qsizetype>(m_pending.size());
    }
    [[nodiscard]] const QString& pendingQuery(qsizetype index) const;
    [[nodiscard]] bool isPendingCancelled(qsizetype index) const;

    // Answers the lookup at `index` of the pending ones; the caller resumes on the main thread
    // when the event loop next runs.
    void answer(qsizetype index, const LookupReply& reply);

private:
    struct PendingLookup {
        QString query;
        CancellationToken token;
        Completion completion;
    };

    QStringList m_requested;
    std::vector<PendingLookup> m_pending;
};

} // namespace vellumora::test
