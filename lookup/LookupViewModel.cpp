/*
 * Holds the state of the lookup panel: the query, its results, the selection, the phase and the
 * mark for what was copied last. A changed query cancels the running search and starts a new task,
 * which may wait out a debounce, asks the store and applies the reply. A copy starts a second task
 * that clears the mark after a while. The tasks reach the model through a guarded pointer and
 * check it and their cancellation token after each wait, so an outdated search changes nothing.
 * State changes go through setters that signal only real changes.
 */
#include "lookup/LookupViewModel.h"

#include "base/log/Log.h"
#include "core/TranslationText.h"

#include <algorithm>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("LookupViewModel");

Phase phaseFor(const LookupOutcome& outcome)
{
    switch (outcome.kind()) {
    case LookupOutcome::Kind::matched: return Phase::results();
    case LookupOutcome::Kind::noMatch: return Phase::noMatch();
    case LookupOutcome::Kind::unavailable: return Phase::databaseUnavailable(outcome.reason());
    case LookupOutcome::Kind::suggestions: return Phase::suggestions(outcome.reason());
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new kind is left out of the switch.
    return Phase::noMatch();
}

// Two absent ids are equal; an absent one and a present one are not, even if the present one is an
// empty string.
bool sameResultID(const std::optional<QString>& left, const std::optional<QString>& right)
{
    if (left && right) {
        return textsEqual(*left, *right);
    }
    return left.has_value() == right.has_value();
}

} // namespace

LookupViewModel::LookupViewModel(std::unique_ptr<LookupService> store,
                                 std::unique_ptr<Pasteboard> pasteboard,
                                 std::chrono::milliseconds debounceInterval, SleepOperation sleep,
                                 QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_pasteboard(std::move(pasteboard))
    , m_debounceInterval(debounceInterval)
    , m_sleep(std::move(sleep))
{
}

LookupViewModel::~LookupViewModel()
{
    // Ends the waits and the store's work early; the tasks then find the model gone.
    if (m_searchTask) {
        m_searchTask->cancel();
    }
    if (m_confirmationTask) {
        m_confirmationTask->cancel();
    }
}

void LookupViewModel::setQuery(const QString& text)
{
    if (textsEqual(text, m_query)) {
        // Kept as written, silently: an equivalent text changes nothing else.
        m_query = text;
        return;
    }
    m_query = text;
    emit queryChanged();
    queryDidChange(m_debounceInterval);
    // Comes after queryDidChange(), which may have emptied the results and so taken the selected
    // entry away.
    announceSelectedResultID();
}

void LookupViewModel::lookUpNow(const QString& text)
{
    const bool changed = !textsEqual(text, m_query);
    m_query = text;
    if (changed) {
        emit queryChanged();
    }
    // Also for the text already there, whose search may still wait out its debounce.
    queryDidChange(std::chrono::milliseconds::zero());
    announceSelectedResultID();
    emit queryReplaced();
}

// Derived from phase, index and results together: the index stays 0 in an empty panel, where
// nothing is selected.
std::optional<QString> LookupViewModel::selectedResultID() const
{
    if (m_phase.kind() != Phase::Kind::results || m_selectedIndex < 0 ||
        m_selectedIndex >= m_results.size()) {
        return std::nullopt;
    }
    return m_results[m_selectedIndex].id();
}

void LookupViewModel::showRecent(const QList<LookupResult>& recent)
{
    if (recent.isEmpty() || !m_query.trimmed().isEmpty() || m_phase.kind() != Phase::Kind::idle) {
        return;
    }
    // The phase comes last, so that a listener to phaseChanged already finds the list marked as
    // recent. LookupHistory relies on this to start no wait for it.
    setResults(recent);
    setSelectedIndex(0);
    setShowsRecent(true);
    setPhase(Phase::results());
    announceSelectedResultID();
}

void LookupViewModel::moveSelectionUp()
{
    if (m_results.isEmpty()) {
        return;
    }
    // Stops at the first entry instead of going round to the last.
    setSelectedIndex(std::max<std::int64_t>(m_selectedIndex - 1, 0));
    announceSelectedResultID();
}

void LookupViewModel::moveSelectionDown()
{
    if (m_results.isEmpty()) {
        return;
    }
    // Stops at the last entry: with three results, index 2 stays 2. The check for an empty list
    // above matters here, as the upper limit would be -1.
    setSelectedIndex(std::min<std::int64_t>(m_selectedIndex + 1, m_results.size() - 1));
    announceSelectedResultID();
}

// Returns the panel to its empty state. The tasks are cancelled first, so that neither writes into
// the cleared state later.
void LookupViewModel::reset()
{
    if (m_searchTask) {
        m_searchTask->cancel();
        setSearchTask(std::nullopt);
    }
    if (m_confirmationTask) {
        m_confirmationTask->cancel();
        setConfirmationTask(std::nullopt);
    }
    setLastCopied(std::nullopt);
    setSelectedIndex(0);
    setShowsRecent(false);
    // Results and phase are cleared here and not left to setQuery(), which returns early when the
    // query is already empty, as it is under the list of recent lookups.
    setResults({});
    setPhase(Phase::idle());
    setQuery(QString());
    announceSelectedResultID();
}

void LookupViewModel::confirmSelection()
{
    if (m_phase.kind() != Phase::Kind::results) {
        return;
    }
    if (m_selectedIndex < 0 || m_selectedIndex >= m_results.size()) {
        return;
    }
    // A copy, because lookUpNow() empties the results of a recent list while the headword is still
    // in use; a reference into the list would dangle.
    const LookupResult result = m_results[m_selectedIndex];
    // A recent entry is looked up again rather than copied, without the debounce.
    if (m_showsRecent) {
        lookUpNow(result.headword);
        return;
    }
    if (!result.translations.isEmpty()) {
        copyTranslation(0, result);
    } else {
        copyResult(result);
    }
}

void LookupViewModel::copyTranslation(std::int64_t index, const LookupResult& result)
{
    // The index comes from the caller and may not fit this entry; a bad one is logged and leaves
    // the pasteboard as it was.
    if (index < 0 || index >= result.translations.size()) {
        logger.error("Copy requested for translation %ld of '%s' (%ld translations).", index,
                     log::PrivateText{result.headword}, result.translations.size());
        return;
    }
    // One translation is copied to be pasted: without the annotations that the list shows
    // beside it. A whole entry keeps them, as it is copied to be read.
    copyText(plainTranslation(result.translations[index]), CopyTarget{result.id(), index});
}

// Joins headword and translations into one line: "Haus" with "house" and "home" gives "Haus: house
// | home". Without translations the headword stands alone, with no colon.
void LookupViewModel::copyResult(const LookupResult& result)
{
    const QString text = result.translations.isEmpty()
                             ? result.headword
                             : result.headword + QStringLiteral(": ") +
                                   result.translations.join(QStringLiteral(" | "));
    copyText(text, CopyTarget{result.id(), std::nullopt});
}

// Starts the search for the current query after ending the previous one. Results of an earlier
// lookup stay in view until the new reply comes, unless the query is blank or the recent list was
// showing.
void LookupViewModel::queryDidChange(std::chrono::milliseconds debounce)
{
    if (m_searchTask) {
        m_searchTask->cancel();
        setSearchTask(std::nullopt);
    }
    if (m_showsRecent) {
        // The recent lookups give way to what is typed, as an empty panel would: nothing shows
        // until the lookup answers.
        setShowsRecent(false);
        setResults({});
        setPhase(Phase::idle());
    }
    // A blank query never reaches the store; the panel goes idle at once.
    if (m_query.trimmed().isEmpty()) {
        setResults({});
        setPhase(Phase::idle());
        return;
    }
    setSearchTask(startTask([this, debounce](CancellationToken token) {
        return runSearch(QPointer(this), m_query, debounce, std::move(token));
    }));
}

// Takes the query by value, so it looks up the text it was started for even if the model's query
// changes during the wait. Being static, it has no hidden use of a model that may be gone.
Task LookupViewModel::runSearch(QPointer<LookupViewModel> model, QString query,
                                std::chrono::milliseconds debounce, CancellationToken token)
{
    if (model.isNull() || token.isCancelled()) {
        co_return;
    }
    // A zero debounce, as lookUpNow() passes it, skips the wait altogether.
    if (debounce > std::chrono::milliseconds::zero()) {
        const SleepResult waited = co_await sleepFor(model->m_sleep, debounce, token);
        // Cancellation is the normal end of a wait while the user types, so it leaves quietly
        // before the check that logs failures.
        if (waited.isCancelled()) {
            co_return;
        }
        if (waited.status == SleepResult::Status::failed) {
            logger.error("Debounce scheduler failed: %s", waited.failure);
            co_return;
        }
        if (model.isNull() || token.isCancelled()) {
            co_return;
        }
    }
    const LookupReply reply = co_await awaitLookup(*model->m_store, query, token);
    // The store may answer after a newer query has cancelled this search; its reply must not
    // replace the newer state.
    if (model.isNull() || token.isCancelled()) {
        co_return;
    }
    model->applyReply(reply);
}

void LookupViewModel::applyReply(const LookupReply& reply)
{
    setResults(reply.results);
    setSelectedIndex(0);
    setPhase(phaseFor(reply.outcome));
    // Needed even when the index was 0 before and selectedIndexChanged stays silent: the entry at
    // 0 may now be a different one.
    announceSelectedResultID();
}

void LookupViewModel::copyText(const QString& text, const CopyTarget& target)
{
    m_pasteboard->clearContents();
    if (!m_pasteboard->setString(text)) {
        // The old contents are already cleared by now, so an earlier copy mark would no longer be
        // true.
        setLastCopied(std::nullopt);
        logger.error("Could not write to the pasteboard.");
        return;
    }
    setLastCopied(target);
    // The earlier wait would otherwise clear the new mark too soon. Copying the same target twice
    // emits no signal, but the mark's time starts again.
    if (m_confirmationTask) {
        m_confirmationTask->cancel();
    }
    setConfirmationTask(startTask([this](CancellationToken token) {
        return runConfirmation(QPointer(this), std::move(token));
    }));
}

Task LookupViewModel::runConfirmation(QPointer<LookupViewModel> model, CancellationToken token)
{
    if (model.isNull() || token.isCancelled()) {
        co_return;
    }
    const SleepResult waited = co_await sleepFor(model->m_sleep, confirmationDuration, token);
    if (waited.isCancelled()) {
        co_return;
    }
    if (waited.status == SleepResult::Status::failed) {
        logger.error("Confirmation scheduler failed: %s", waited.failure);
        co_return;
    }
    // A newer copy cancels this task, and its mark must outlive this wait.
    if (model.isNull() || token.isCancelled()) {
        co_return;
    }
    model->setLastCopied(std::nullopt);
}

// Like the setters below, stores the value before it signals, so that a slot reading the model
// sees the new state. Equal values are silent, which lets callers set everything without checking
// first.
void LookupViewModel::setPhase(const Phase& phase)
{
    if (phase == m_phase) {
        return;
    }
    m_phase = phase;
    emit phaseChanged();
}

void LookupViewModel::setResults(const QList<LookupResult>& results)
{
    if (results == m_results) {
        return;
    }
    m_results = results;
    emit resultsChanged();
}

void LookupViewModel::setLastCopied(const std::optional<CopyTarget>& target)
{
    if (target == m_lastCopied) {
        return;
    }
    m_lastCopied = target;
    emit lastCopiedChanged();
}

void LookupViewModel::setSelectedIndex(std::int64_t index)
{
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void LookupViewModel::setShowsRecent(bool shows)
{
    if (shows == m_showsRecent) {
        return;
    }
    m_showsRecent = shows;
    emit showsRecentChanged();
}

// A finished search leaves its handle here; the next change of query or reset() drops it.
void LookupViewModel::setSearchTask(const std::optional<TaskHandle>& task)
{
    if (task == m_searchTask) {
        return;
    }
    m_searchTask = task;
    emit searchTaskChanged();
}

void LookupViewModel::setConfirmationTask(const std::optional<TaskHandle>& task)
{
    if (task == m_confirmationTask) {
        return;
    }
    m_confirmationTask = task;
    emit confirmationTaskChanged();
}

// Compares the selected id with the one announced last. Callers invoke it once their changes are
// complete, so listeners get one signal for the final state and none for the steps between.
void LookupViewModel::announceSelectedResultID()
{
    std::optional<QString> current = selectedResultID();
    if (sameResultID(current, m_announcedSelectedResultID)) {
        return;
    }
    // Stored before the signal, so that a slot which changes the model again is compared with the
    // newest id.
    m_announcedSelectedResultID = std::move(current);
    emit selectedResultIDChanged();
}

} // namespace vellumora
