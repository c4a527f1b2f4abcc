#pragma once

#include "history/WordHistory.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace vellumora::test {

// A history in memory that keeps what it is asked to do, for the code that uses a history. The
// words it knows are set by the test; starring and removing change them as a store would, and
// every change is signalled. Answers come later on the main thread, as a store's do.
class FakeWordHistory final : public WordHistory {
    Q_OBJECT

public:
    using WordHistory::WordHistory;

    void record(const LookupRecord& record) override;
    void setStarred(const LookupResult& result, bool starred) override;
    [[nodiscard]] bool isStarred(const QString& entryId) const override;
    void remove(const QString& entryId) override;
    void clearHistory() override;
    void recent(int limit, EntriesCompletion completion) override;
    void entries(EntriesCompletion completion) override;
    [[nodiscard]] std::optional<QString> unavailableReason() const override;
    [[nodiscard]] std::optional<QString> takeNotice() override;

    // Every record, in the order received.
    [[nodiscard]] const QList<LookupRecord>& records() const noexcept { return m_records; }
    // "de/Haus" for each record, in order.
    [[nodiscard]] QStringList recordedIDs() const;
    // The words known, in the order `recent` and `entries` answer them.
    void setEntries(const QList<WordListEntry>& entries);
    [[nodiscard]] const QList<WordListEntry>& knownEntries() const noexcept { return m_entries; }
    [[nodiscard]] int clearCount() const noexcept { return m_clearCount; }
    // The limit of the last `recent` call; 0 before the first.
    [[nodiscard]] int lastRecentLimit() const noexcept { return m_lastRecentLimit; }

    void setUnavailableReason(const std::optional<QString>& reason);
    // Leaves a notice to be taken, and says so.
    void raiseNotice(const QString& notice);

private:
    QList<LookupRecord> m_records;
    QList<WordListEntry> m_entries;
    int m_clearCount = 0;
    int m_lastRecentLimit = 0;
    std::optional<QString> m_unavailableReason;
    std::optional<QString> m_notice;
};

// The entry a word list holds for `result`.
[[nodiscard]] WordListEntry entryFor(const LookupResult& result, int lookupCount = 1,
                                     bool starred = false);

} // namespace vellumora::test
