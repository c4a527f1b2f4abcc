#pragma once

#include "base/tasks/Sleep.h"
#include "base/tasks/Task.h"
#include "core/LookupResult.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace vellumora {

class LookupViewModel;
class WordHistory;

// What the lookup panel keeps of the user's lookups, and its commands on the word list. A lookup
// the user acted on is recorded once: a copy from its results records the copied entry at once;
// results left in view for `dwellDuration` record the selected entry. Each change of the query
// starts the wait again, so the queries passed on the way while typing are not recorded. Down in
// the empty panel lists the recent lookups (see LookupViewModel::showRecent). Recording only
// hands the record to the history, which writes it elsewhere. Main thread only.
class LookupHistory final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds dwellDuration{2000};
    // How many recent lookups Down lists.
    static constexpr int recentLimit = 20;

    // `model` and `history` must outlive this object. `sleep` waits out the dwell.
    LookupHistory(LookupViewModel& model, WordHistory& history, SleepOperation sleep,
                  QObject* parent = nullptr);
    ~LookupHistory() override;

    // Whether lookups are recorded and the recent ones listed; the user's setting. Turning it off
    // ends a pending wait; starring is not affected.
    [[nodiscard]] bool isRecording() const noexcept { return m_recording; }
    void setRecording(bool recording);

    // Asks the history for the recent lookups and lists them in the empty panel once they come;
    // nothing while not recording, or once the panel is no longer empty by then.
    void showRecent();

    // Whether the entry is on the word list.
    [[nodiscard]] bool isStarred(const LookupResult& result) const;
    // Puts the selected entry on the word list, or takes it off.
    void toggleStarOfSelection();

    // The wait that records results left in view, finished or not.
    [[nodiscard]] const std::optional<TaskHandle>& dwellTask() const noexcept
    {
        return m_dwellTask;
    }

signals:
    // An entry was starred or unstarred (or the word list changed otherwise): the stars shown
    // may have changed.
    void starsChanged();

private:
    static Task runDwell(QPointer<LookupHistory> owner, SleepOperation sleep,
                         CancellationToken token);

    // A new query or new results: a lookup of its own, of which nothing is recorded yet.
    void lookupChanged();
    // The panel shows something else than before; the wait for a dwell starts again.
    void viewChanged();
    void copied();
    void dwelled();
    // Whether the panel shows what the user looked up, so that acting on it is a lookup to keep.
    [[nodiscard]] bool showsLookup() const;
    void record(const LookupResult& result);
    void cancelDwell();

    LookupViewModel& m_model;
    WordHistory& m_history;
    const SleepOperation m_sleep;
    bool m_recording = true;
    std::optional<TaskHandle> m_dwellTask;
    // The entries recorded from the results in view, which are not recorded twice.
    QSet<QString> m_recordedIDs;
    // Counts the changes of the panel, so that recent lookups that arrive after one are dropped.
    std::uint64_t m_viewGeneration = 0;
};

} // namespace vellumora
