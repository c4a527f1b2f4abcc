/*
 * Decides which lookups reach the word history by listening to the view model. A change of query
 * or results forgets what was recorded and restarts the wait, a change of phase only restarts it,
 * and a copy records without waiting. At most one wait is kept at a time, and its end is checked
 * against the model's state at that moment. The list of recent lookups comes back through a
 * callback, which a generation count ties to the view that asked for it.
 */
#include "lookup/LookupHistory.h"

#include "base/log/Log.h"
#include "history/WordHistory.h"
#include "lookup/LookupViewModel.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("LookupHistory");

LookupResult resultOf(const WordListEntry& entry)
{
    return {entry.lang, entry.headword, entry.translations, std::nullopt, std::nullopt};
}

} // namespace

LookupHistory::LookupHistory(LookupViewModel& model, WordHistory& history, SleepOperation sleep,
                             QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_history(history)
    , m_sleep(std::move(sleep))
{
    // The model sets new results before the phase, so resultsChanged may still find the old phase
    // and start no wait; phaseChanged then starts it. When the phase stays the same,
    // resultsChanged alone has to do it.
    connect(&m_model, &LookupViewModel::queryChanged, this, &LookupHistory::lookupChanged);
    connect(&m_model, &LookupViewModel::resultsChanged, this, &LookupHistory::lookupChanged);
    connect(&m_model, &LookupViewModel::phaseChanged, this, &LookupHistory::viewChanged);
    connect(&m_model, &LookupViewModel::lastCopiedChanged, this, &LookupHistory::copied);
    connect(&m_history, &WordHistory::changed, this, &LookupHistory::starsChanged);
}

LookupHistory::~LookupHistory()
{
    if (m_dwellTask) {
        m_dwellTask->cancel();
    }
}

void LookupHistory::setRecording(bool recording)
{
    if (recording == m_recording) {
        return;
    }
    m_recording = recording;
    // Results still in view when recording is turned on again count as a fresh lookup.
    m_recordedIDs.clear();
    cancelDwell();
    if (recording) {
        viewChanged();
    }
}

// Suggestions for another word, the list of recent lookups and a blank query do not count, though
// each can come with results on show.
bool LookupHistory::showsLookup() const
{
    return m_recording && m_model.phase().kind() == Phase::Kind::results &&
           m_model.phase().suggestedFor().isEmpty() && !m_model.showsRecent() &&
           !m_model.query().trimmed().isEmpty() && !m_model.results().isEmpty();
}

void LookupHistory::lookupChanged()
{
    m_recordedIDs.clear();
    viewChanged();
}

void LookupHistory::viewChanged()
{
    // Counted before the early return, so that a change which starts no wait still outdates a
    // pending request for recent lookups.
    ++m_viewGeneration;
    cancelDwell();
    if (!showsLookup() || !m_recordedIDs.isEmpty()) {
        return;
    }
    m_dwellTask = startTask([this](CancellationToken token) {
        return runDwell(QPointer(this), m_sleep, std::move(token));
    });
}

// Static and with its own copies of what it needs, because the owner may be destroyed while the
// coroutine is suspended; the owner is touched only after the check that follows the wait.
Task LookupHistory::runDwell(QPointer<LookupHistory> owner, SleepOperation sleep,
                             CancellationToken token)
{
    const SleepResult waited = co_await sleepFor(std::move(sleep), dwellDuration, token);
    if (waited.isCancelled() || owner.isNull() || token.isCancelled()) {
        co_return;
    }
    if (waited.status == SleepResult::Status::failed) {
        logger.error("History wait failed: %s", waited.failure);
        co_return;
    }
    owner->dwelled();
}

void LookupHistory::dwelled()
{
    // The handle goes first, so that cancelDwell() inside record() does not cancel the task that
    // is running this very call.
    m_dwellTask.reset();
    // Moving the selection does not restart the wait, so the entry recorded is the one selected
    // when the time is up.
    const std::int64_t index = m_model.selectedIndex();
    if (!showsLookup() || !m_recordedIDs.isEmpty() || index < 0 ||
        index >= m_model.results().size()) {
        return;
    }
    record(m_model.results()[index]);
}

void LookupHistory::copied()
{
    const std::optional<CopyTarget>& target = m_model.lastCopied();
    // The model also signals when the copy mark is cleared; there is no target then and nothing to
    // record.
    if (!target || !showsLookup() || m_recordedIDs.contains(target->resultID)) {
        return;
    }
    const QList<LookupResult>& results = m_model.results();
    const auto found = std::find_if(results.begin(), results.end(), [&target](const auto& result) {
        return result.id() == target->resultID;
    });
    if (found != results.end()) {
        record(*found);
    }
}

void LookupHistory::record(const LookupResult& result)
{
    // With one entry recorded, the pending wait has nothing left to do. Copying a second entry of
    // the same results still records that one too, as its id is not in the set.
    cancelDwell();
    m_recordedIDs.insert(result.id());
    m_history.record({m_model.query().trimmed(), result, QDateTime::currentDateTimeUtc()});
}

void LookupHistory::cancelDwell()
{
    if (m_dwellTask) {
        m_dwellTask->cancel();
        m_dwellTask.reset();
    }
}

void LookupHistory::showRecent()
{
    if (!m_recording || !m_model.query().trimmed().isEmpty() ||
        m_model.phase().kind() != Phase::Kind::idle) {
        return;
    }
    m_history.recent(recentLimit, [owner = QPointer(this), generation = m_viewGeneration](
                                      const QList<WordListEntry>& entries) {
        // A request made at generation 7 is dropped if the panel has since moved on to 8, even if
        // it is empty again.
        if (owner.isNull() || generation != owner->m_viewGeneration) {
            return;
        }
        QList<LookupResult> recent;
        recent.reserve(entries.size());
        std::transform(entries.begin(), entries.end(), std::back_inserter(recent), resultOf);
        owner->m_model.showRecent(recent);
    });
}

bool LookupHistory::isStarred(const LookupResult& result) const
{
    return m_history.isStarred(result.id());
}

void LookupHistory::toggleStarOfSelection()
{
    // Asks only for the results phase, so stars can also be set in the list of recent lookups and
    // while recording is off.
    const std::int64_t index = m_model.selectedIndex();
    if (m_model.phase().kind() != Phase::Kind::results || index < 0 ||
        index >= m_model.results().size()) {
        return;
    }
    const LookupResult& result = m_model.results()[index];
    m_history.setStarred(result, !isStarred(result));
}

} // namespace vellumora
