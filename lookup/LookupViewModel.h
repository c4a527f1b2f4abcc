#pragma once

#include "base/tasks/Sleep.h"
#include "base/tasks/Task.h"
#include "core/LookupResult.h"
#include "core/LookupService.h"
#include "lookup/CopyTarget.h"
#include "lookup/Phase.h"
#include "platform/desktop/Pasteboard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace vellumora {

// The state behind the lookup panel: the typed query, the phase, the results of the last
// lookup, the keyboard selection and what was copied last. Typing becomes at most one lookup
// per pause of `debounceInterval`; a superseded search is cancelled and its reply dropped, so
// an older query never overwrites a newer one. Every stored property notifies only when its
// value really changes. Main thread only.
class LookupViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(vellumora::Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QList<vellumora::LookupResult> results READ results NOTIFY resultsChanged)
    Q_PROPERTY(
        std::optional<vellumora::CopyTarget> lastCopied READ lastCopied NOTIFY lastCopiedChanged)
    Q_PROPERTY(std::int64_t selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(std::optional<QString> selectedResultID READ selectedResultID NOTIFY
                   selectedResultIDChanged)
    Q_PROPERTY(bool showsRecent READ showsRecent NOTIFY showsRecentChanged)

public:
    static constexpr std::chrono::milliseconds confirmationDuration{1500};

    // The model owns the lookup service and the pasteboard. `sleep` does both waits: the
    // debounce before a lookup and the copy confirmation.
    LookupViewModel(std::unique_ptr<LookupService> store, std::unique_ptr<Pasteboard> pasteboard,
                    std::chrono::milliseconds debounceInterval, SleepOperation sleep,
                    QObject* parent = nullptr);
    ~LookupViewModel() override;

    // The search text exactly as typed. Writing a text that differs from the current one (by
    // canonical equivalence) cancels the pending search and, unless the text is blank, starts a
    // new one; a blank text empties the results and returns to `idle` at once.
    [[nodiscard]] const QString& query() const noexcept { return m_query; }
    void setQuery(const QString& text);
    // Makes `text` the query and looks it up without the debounce, as a text that arrives whole
    // (the user's selection, a word from the command line) is not being typed. Announces
    // `queryReplaced`, so that the field selects it and typing replaces it. A blank text empties
    // the panel as typing would.
    void lookUpNow(const QString& text);

    [[nodiscard]] const Phase& phase() const noexcept { return m_phase; }
    [[nodiscard]] const QList<LookupResult>& results() const noexcept { return m_results; }
    // The target of the latest successful copy while its confirmation shows.
    [[nodiscard]] const std::optional<CopyTarget>& lastCopied() const noexcept
    {
        return m_lastCopied;
    }
    // May lie outside `results` (a blank query empties them without moving it); readers check.
    [[nodiscard]] std::int64_t selectedIndex() const noexcept { return m_selectedIndex; }
    // The id of the selected result while results show and the index is within them.
    [[nodiscard]] std::optional<QString> selectedResultID() const;

    // The search started by the last change of the query, finished or not.
    [[nodiscard]] const std::optional<TaskHandle>& searchTask() const noexcept
    {
        return m_searchTask;
    }
    // The timer that ends the current copy confirmation, finished or not.
    [[nodiscard]] const std::optional<TaskHandle>& confirmationTask() const noexcept
    {
        return m_confirmationTask;
    }

    // Lists `recent`, the words looked up last, as results with the first one selected, while
    // the panel is empty (a blank query, nothing looked up); does nothing otherwise or for an
    // empty list. Any change of the query, and a reset, take the list away again.
    void showRecent(const QList<LookupResult>& recent);
    // Whether the results are the recent lookups of `showRecent` rather than a lookup's.
    [[nodiscard]] bool showsRecent() const noexcept { return m_showsRecent; }

    // Move the selection by one within the results, without wrapping around; nothing happens
    // while there are no results.
    void moveSelectionUp();
    void moveSelectionDown();

    // Returns every observable property to its initial value and cancels both tasks.
    void reset();

    // Copies from the selected result while results show: its first translation, or the bare
    // headword when it has none. While the recent lookups show, looks the selected one up again
    // instead, as lookUpNow does.
    void confirmSelection();
    // Copies the translation at `index` of `result`; an index outside its translations is
    // logged and otherwise ignored.
    void copyTranslation(std::int64_t index, const LookupResult& result);
    // Copies a whole result as "headword: first | second | ...", or the headword alone.
    void copyResult(const LookupResult& result);

signals:
    void queryChanged();
    void phaseChanged();
    void resultsChanged();
    void lastCopiedChanged();
    void selectedIndexChanged();
    void selectedResultIDChanged();
    void searchTaskChanged();
    void confirmationTaskChanged();
    // The query was replaced as a whole by `lookUpNow`, after `queryChanged`.
    void queryReplaced();
    void showsRecentChanged();

private:
    static Task runSearch(QPointer<LookupViewModel> model, QString query,
                          std::chrono::milliseconds debounce, CancellationToken token);
    static Task runConfirmation(QPointer<LookupViewModel> model, CancellationToken token);

    // Cancels the pending search and starts one after `debounce` unless the query is blank.
    void queryDidChange(std::chrono::milliseconds debounce);
    void applyReply(const LookupReply& reply);
    void copyText(const QString& text, const CopyTarget& target);

    void setPhase(const Phase& phase);
    void setResults(const QList<LookupResult>& results);
    void setLastCopied(const std::optional<CopyTarget>& target);
    void setSelectedIndex(std::int64_t index);
    void setShowsRecent(bool shows);
    void setSearchTask(const std::optional<TaskHandle>& task);
    void setConfirmationTask(const std::optional<TaskHandle>& task);
    // Notifies once an operation is done if the derived selection id differs from the one
    // observers last saw, so a compound change announces it once, with its final value.
    void announceSelectedResultID();

    const std::unique_ptr<LookupService> m_store;
    const std::unique_ptr<Pasteboard> m_pasteboard;
    const std::chrono::milliseconds m_debounceInterval;
    const SleepOperation m_sleep;

    QString m_query;
    Phase m_phase;
    QList<LookupResult> m_results;
    std::optional<CopyTarget> m_lastCopied;
    std::optional<TaskHandle> m_searchTask;
    std::optional<TaskHandle> m_confirmationTask;
    std::int64_t m_selectedIndex = 0;
    bool m_showsRecent = false;
    std::optional<QString> m_announcedSelectedResultID;
};

} // namespace vellumora
