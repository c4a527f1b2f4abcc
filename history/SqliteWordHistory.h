#pragma once

#include "core/Statement.h"
#include "history/WordHistory.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vellumora {

class SerialExecutor;

// Where the user's history lives unless told otherwise: history.sqlite3 in the application's
// folder of the user's data ($XDG_DATA_HOME/vellumora, ~/.local/share/vellumora by default).
[[nodiscard]] QString defaultWordHistoryPath();

// The history in one SQLite database of its own. Only its worker thread touches the database:
// every change is queued there and each is its own transaction, so that a killed process loses
// at most the change in flight; reads answer on the main thread through their completions. The
// starred words are mirrored in memory so that isStarred() answers at once.
//
// A file that is not a readable history is moved aside (with a notice) and a new one started; a
// file of a newer schema is left untouched and the history is unavailable, as it is when the
// folder cannot be written.
class SqliteWordHistory final : public WordHistory {
    Q_OBJECT

public:
    // Opens (or creates) the database at `databasePath` on the worker; the constructor returns
    // at once. Until the worker has read the word list, isStarred() answers from what this
    // object was told since.
    explicit SqliteWordHistory(const QString& databasePath, QObject* parent = nullptr);
    // Waits for the changes already queued to be written.
    ~SqliteWordHistory() override;

    void record(const LookupRecord& record) override;
    void setStarred(const LookupResult& result, bool starred) override;
    [[nodiscard]] bool isStarred(const QString& entryId) const override;
    void remove(const QString& entryId) override;
    void clearHistory() override;
    void recent(int limit, EntriesCompletion completion) override;
    void entries(EntriesCompletion completion) override;
    [[nodiscard]] std::optional<QString> unavailableReason() const override;
    [[nodiscard]] std::optional<QString> takeNotice() override;

    // The schema this build writes, kept in the database's user_version.
    static constexpr int schemaVersion = 1;

private:
    class Worker;
    struct Opened;

    // Runs the statements on the worker in one transaction; dropped while unavailable.
    void queueChange(std::vector<Statement> statements);
    void queueRead(Statement statement, EntriesCompletion completion);
    void applyOpened(const Opened& opened);
    void setStarredLocally(const QString& entryId, bool starred);

    QSet<QString> m_starred;
    // Stars and unstars made before the worker reported the stored word list; applied over it.
    std::optional<QHash<QString, bool>> m_pendingStars = QHash<QString, bool>();
    std::optional<QString> m_unavailableReason;
    std::optional<QString> m_notice;
    std::shared_ptr<Worker> m_worker;
    // Declared last: destroyed first, so the work it still holds runs against a live worker.
    std::unique_ptr<SerialExecutor> m_executor;
};

} // namespace vellumora
