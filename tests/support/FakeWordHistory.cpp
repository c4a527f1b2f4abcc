/*
 * Plays a word history from a list in memory that the test fills. Changes to the list take effect
 * at once and are signalled, while the two queries answer later on the main thread and are dropped
 * if the history is gone by then. Recorded lookups go to a list of their own and do not touch the
 * entries.
 */
#include "tests/support/FakeWordHistory.h"

#include "base/tasks/MainThread.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace vellumora::test {

namespace {

QString idOf(const WordListEntry& entry)
{
    return entry.id();
}

} // namespace

WordListEntry entryFor(const LookupResult& result, int lookupCount, bool starred)
{
    WordListEntry entry;
    entry.lang = result.lang;
    entry.headword = result.headword;
    entry.translations = result.translations;
    entry.lastQuery = result.headword;
    entry.lookupCount = lookupCount;
    entry.starred = starred;
    // An entry that was never looked up, such as one that is only starred, keeps its lookup times
    // unset. The fixed times give the same entry on every run.
    if (lookupCount > 0) {
        entry.firstLookedUp = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
        entry.lastLookedUp = QDateTime(QDate(2026, 3, 14), QTime(18, 5), Qt::UTC);
    }
    return entry;
}

void FakeWordHistory::record(const LookupRecord& record)
{
    m_records.append(record);
    emit changed();
}

QStringList FakeWordHistory::recordedIDs() const
{
    QStringList ids;
    for (const LookupRecord& record : m_records) {
        ids.append(record.firstResult.id());
    }
    return ids;
}

void FakeWordHistory::setStarred(const LookupResult& result, bool starred)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [&result](const auto& entry) { return idOf(entry) == result.id(); });
    if (found != m_entries.end()) {
        found->starred = starred;
    } else if (starred) {
        // Starring an unknown word adds it with a lookup count of 0, so `entries` lists it but
        // `recent` skips it. Unstarring an unknown word adds nothing.
        m_entries.append(entryFor(result, 0, true));
    }
    emit changed();
}

bool FakeWordHistory::isStarred(const QString& entryId) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&entryId](const auto& entry) {
        return entry.starred && idOf(entry) == entryId;
    });
}

void FakeWordHistory::remove(const QString& entryId)
{
    m_entries.removeIf([&entryId](const auto& entry) { return idOf(entry) == entryId; });
    emit changed();
}

void FakeWordHistory::clearHistory()
{
    ++m_clearCount;
    m_entries.removeIf([](const auto& entry) { return !entry.starred; });
    emit changed();
}

void FakeWordHistory::recent(int limit, EntriesCompletion completion)
{
    m_lastRecentLimit = limit;
    // Chosen at the time of the call, so later changes do not show in this answer. With a limit of
    // 2 and lookup counts 3, 0, 1, 4, the entries with 3 and 1 are taken.
    QList<WordListEntry> looked;
    for (const WordListEntry& entry : m_entries) {
        if (entry.lookupCount > 0 && looked.size() < limit) {
            looked.append(entry);
        }
    }
    runOnMainThreadLater([owner = QPointer(this), looked, completion = std::move(completion)] {
        if (owner) {
            completion(looked);
        }
    });
}

void FakeWordHistory::entries(EntriesCompletion completion)
{
    runOnMainThreadLater([owner = QPointer(this), completion = std::move(completion)] {
        if (owner) {
            // Read when the answer runs, so changes made after the call are included, unlike in
            // `recent`.
            completion(owner->m_entries);
        }
    });
}

std::optional<QString> FakeWordHistory::unavailableReason() const
{
    return m_unavailableReason;
}

std::optional<QString> FakeWordHistory::takeNotice()
{
    // Emptied as it is read, so a second call returns nothing until another notice is raised.
    return std::exchange(m_notice, std::nullopt);
}

void FakeWordHistory::setEntries(const QList<WordListEntry>& entries)
{
    m_entries = entries;
    emit changed();
}

void FakeWordHistory::setUnavailableReason(const std::optional<QString>& reason)
{
    m_unavailableReason = reason;
    emit availabilityChanged();
}

void FakeWordHistory::raiseNotice(const QString& notice)
{
    m_notice = notice;
    emit noticeRaised();
}

} // namespace vellumora::test
