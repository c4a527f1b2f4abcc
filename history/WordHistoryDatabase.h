#pragma once

#include "core/SQLiteDatabase.h"
#include "history/WordHistory.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace vellumora {

// What the database turned out to be: available with its word list, or unavailable and why; and
// a notice for the user, if any.
struct WordHistoryState {
    std::optional<QString> unavailableReason;
    std::optional<QString> notice;
    // The ids of the starred words.
    QSet<QString> starred;
};

// The history's database file and everything done to it. Used on one thread only, the history's
// worker. A file that is not a readable history is moved aside and a new one started; a file of
// a newer schema is left untouched; a file that cannot be written leaves the history unavailable,
// and then every change is dropped and every read answers nothing.
class WordHistoryDatabase final {
public:
    explicit WordHistoryDatabase(QString path);

    // Opens the file, setting it aside when it is not a readable history.
    WordHistoryState open();
    // Closes the database; the last connection to close folds the write-ahead log into the file.
    void close();

    struct ChangeOutcome {
        bool written = false;
        // The new state, when the change found the history damaged or unwritable.
        std::optional<WordHistoryState> state;
    };
    // Runs the statements in one transaction.
    ChangeOutcome change(const std::vector<Statement>& statements);

    struct ReadOutcome {
        QList<WordListEntry> entries;
        // The new state, when the read found the history damaged.
        std::optional<WordHistoryState> state;
    };
    // The ids of the starred words; none while the history is unavailable or cannot be read.
    QSet<QString> starred() const;

    // The entries of a statement that selects selectWordColumns() (WordHistoryRows.h).
    ReadOutcome read(const Statement& statement);

private:
    // `notice`: the notice of a file set aside just before, which is not set aside twice.
    WordHistoryState openOnce(const std::optional<QString>& notice);
    void createSchema();
    qint64 objectCount() const;
    QSet<QString> starredIds() const;
    void rollBack() noexcept;
    std::optional<WordHistoryState> failed(const SQLiteDatabase::QueryError& error);
    QString cannotWrite(const SQLiteDatabase::QueryError& error) const;
    // Moves the unreadable file (with its write-ahead log) aside under a name of its own, so that
    // nothing of it is lost, and starts a new one.
    WordHistoryState setAside(const QString& why, const std::optional<QString>& notice);
    WordHistoryState unavailable(const QString& reason, const std::optional<QString>& notice);

    QString m_path;
    std::optional<SQLiteDatabase> m_database;
};

} // namespace vellumora
