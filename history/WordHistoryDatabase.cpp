/*
 * Holds one SQLite connection and turns the failures that end its use into a WordHistoryState for
 * the caller. open() goes through openOnce(), which inspects the file before altering it and ends
 * with a ready connection, in unavailable(), or in setAside(). setAside() renames the file and
 * runs openOnce() again with a notice, and that notice prevents a second round. change() and
 * read() do nothing without a connection; when they meet damage, they reach the same recovery
 * through failed().
 */
#include "history/WordHistoryDatabase.h"

#include "base/log/Log.h"
#include "history/SqliteWordHistory.h"
#include "history/WordHistoryRows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("WordHistory");

bool isDamage(const SQLiteDatabase::QueryError& error)
{
    // Extended SQLite codes such as SQLITE_CORRUPT_INDEX carry extra high bits and would not equal
    // these constants, so the primary code is compared.
    const int code = error.primaryResultCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

} // namespace

WordHistoryDatabase::WordHistoryDatabase(QString path)
    : m_path(std::move(path))
{
}

WordHistoryState WordHistoryDatabase::open()
{
    return openOnce(std::nullopt);
}

void WordHistoryDatabase::close()
{
    // From here on change() and read() return empty outcomes, until open() succeeds again.
    m_database.reset();
}

WordHistoryDatabase::ChangeOutcome
WordHistoryDatabase::change(const std::vector<Statement>& statements)
{
    if (!m_database) {
        // Neither written nor a new state: the change is dropped, and the caller's last known
        // state still holds.
        return {};
    }
    try {
        // IMMEDIATE takes the write lock at once, so a conflict with another process shows before
        // any statement has run. It stands outside the inner try because a failed BEGIN leaves no
        // transaction to roll back.
        m_database->execute(Statement(QStringLiteral("BEGIN IMMEDIATE")));
        try {
            for (const Statement& statement : statements) {
                m_database->execute(statement);
            }
            // Inside the inner try, since a COMMIT that fails can leave the transaction open.
            m_database->execute(Statement(QStringLiteral("COMMIT")));
        } catch (const SQLiteDatabase::QueryError&) {
            rollBack();
            throw;
        }
        return {true, std::nullopt};
    } catch (const SQLiteDatabase::QueryError& error) {
        // The statements are not repeated, so written stays false even when failed() has started a
        // new file.
        return {false, failed(error)};
    }
}

WordHistoryDatabase::ReadOutcome WordHistoryDatabase::read(const Statement& statement)
{
    if (!m_database) {
        return {};
    }
    try {
        ReadOutcome outcome;
        const std::vector<QStringList> rows = m_database->fetchTexts(statement);
        outcome.entries.reserve(qsizetype(rows.size()));
        // Shared by all rows of this read, so that they reuse each other's time zone offsets.
        LocalTimes times;
        for (const QStringList& row : rows) {
            // A row whose language is unknown is skipped, so there may be fewer entries than rows.
            if (std::optional<WordListEntry> entry = entryFromRow(row, times)) {
                outcome.entries.append(std::move(*entry));
            }
        }
        return outcome;
    } catch (const SQLiteDatabase::QueryError& error) {
        if (isDamage(error)) {
            return {{}, failed(error)};
        }
        // Anything else (the file locked by another process) costs only this read.
        logger.error("Reading the history failed: %s", error.description());
        return {};
    }
}

// The checks that can reject the file come before the first statement that writes to it, so a
// newer or foreign database is not modified by them. A QueryError from any statement after the
// connection is stored ends in the catch below.
WordHistoryState WordHistoryDatabase::openOnce(const std::optional<QString>& notice)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return unavailable(
            SqliteWordHistory::tr("The history cannot be kept: the folder %1 cannot be created.")
                .arg(folder),
            notice);
    }
    std::variant<SQLiteDatabase, SQLiteDatabase::QueryError> opened =
        SQLiteDatabase::openForWriting(m_path);
    if (auto* error = std::get_if<SQLiteDatabase::QueryError>(&opened)) {
        return unavailable(cannotWrite(*error), notice);
    }
    m_database.emplace(std::move(std::get<SQLiteDatabase>(opened)));
    try {
        // SQLite reports 0 for a file whose version was never set, so 0 means either a new file or
        // one that createSchema() did not finish.
        const qint64 version =
            m_database->fetchInteger(Statement(QStringLiteral("PRAGMA user_version"))).value_or(0);
        if (version > SqliteWordHistory::schemaVersion) {
            // A later version of the program wrote it: reading its rows as ours could
            // misread them, and writing could spoil them for that version.
            m_database.reset();
            logger.error("The history %s has schema version %ld, newer than %d; left untouched",
                         m_path, static_cast<long>(version), SqliteWordHistory::schemaVersion);
            return unavailable(
                SqliteWordHistory::tr("The history was saved by a newer version of Vellumora. It "
                                      "is left as it is, and this version keeps no history."),
                notice);
        }
        // SQLite can open a write-protected file read-only without reporting an error, so this has
        // to be asked for.
        if (m_database->isReadOnly()) {
            m_database.reset();
            return unavailable(
                SqliteWordHistory::tr("The history file %1 cannot be written.").arg(m_path),
                notice);
        }
        if (version == 0 && objectCount() > 0) {
            // A database, but not one this program started: it is not ours to change.
            return setAside(QStringLiteral("it holds tables of another program"), notice);
        }
        const std::vector<QStringList> check =
            m_database->fetchTexts(Statement(QStringLiteral("PRAGMA quick_check")));
        // A sound file gives exactly one row, "ok"; otherwise the rows describe problems. The size
        // is tested first because front() needs a row.
        if (check.size() != 1 || check.front().value(0) != QLatin1String("ok")) {
            return setAside(QStringLiteral("its integrity check failed"), notice);
        }
        // Durability: in WAL mode every commit is in the log file before the call returns,
        // so that a killed process keeps it; synchronous=NORMAL leaves the flush to disk to
        // checkpoints, so that a power cut may lose the last lookups but never damages the
        // file. A lookup is not worth a flush of its own.
        m_database->execute(Statement(QStringLiteral("PRAGMA journal_mode = WAL")));
        m_database->execute(Statement(QStringLiteral("PRAGMA synchronous = NORMAL")));
        // Lets a statement wait up to 2000 ms for another process's lock before it fails. The
        // setting belongs to the connection, so each open makes it again.
        m_database->execute(Statement(QStringLiteral("PRAGMA busy_timeout = 2000")));
        if (version == 0) {
            createSchema();
        }
        // starredIds() can throw, and inside this try its failure is handled like that of any
        // other step.
        return WordHistoryState{std::nullopt, notice, starredIds()};
    } catch (const SQLiteDatabase::QueryError& error) {
        // With a notice this is already the fresh file after a move, so damage now makes the
        // history unavailable instead of moving files in a loop.
        if (isDamage(error) && !notice) {
            return setAside(error.description(), notice);
        }
        m_database.reset();
        return unavailable(cannotWrite(error), notice);
    }
}

// Tables and user_version are committed together. If the process dies halfway, the file still has
// version 0 and no objects, and the next open starts over; tables left with version 0 would be
// taken for another program's.
void WordHistoryDatabase::createSchema()
{
    const std::vector<Statement> statements = {
        Statement(QStringLiteral("CREATE TABLE word ("
                                 " lang TEXT NOT NULL,"
                                 " headword TEXT NOT NULL,"
                                 " translations TEXT NOT NULL DEFAULT '',"
                                 " last_query TEXT NOT NULL DEFAULT '',"
                                 " first_looked_up INTEGER,"
                                 " last_looked_up INTEGER,"
                                 " lookup_count INTEGER NOT NULL DEFAULT 0,"
                                 " starred INTEGER NOT NULL DEFAULT 0,"
                                 " PRIMARY KEY (lang, headword)"
                                 ") WITHOUT ROWID")),
        Statement(QStringLiteral("CREATE INDEX word_by_last_lookup ON word (last_looked_up)")),
        Statement(QStringLiteral("PRAGMA user_version = %1").arg(SqliteWordHistory::schemaVersion)),
    };
    m_database->execute(Statement(QStringLiteral("BEGIN IMMEDIATE")));
    try {
        for (const Statement& statement : statements) {
            m_database->execute(statement);
        }
        m_database->execute(Statement(QStringLiteral("COMMIT")));
    } catch (const SQLiteDatabase::QueryError&) {
        rollBack();
        throw;
    }
}

// Counts tables, indexes, views and triggers alike; a new database has 0. Needs an open
// connection.
qint64 WordHistoryDatabase::objectCount() const
{
    return m_database->fetchInteger(Statement(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        .value_or(0);
}

// Unlike change(), a failure here leaves the connection and the state alone, so an empty set can
// also mean that the read failed.
QSet<QString> WordHistoryDatabase::starred() const
{
    if (!m_database) {
        return {};
    }
    try {
        return starredIds();
    } catch (const SQLiteDatabase::QueryError& error) {
        logger.error("Reading the starred words failed: %s", error.description());
        return {};
    }
}

QSet<QString> WordHistoryDatabase::starredIds() const
{
    QSet<QString> ids;
    const std::vector<QStringList> rows = m_database->fetchTexts(
        Statement(QStringLiteral("SELECT lang, headword FROM word WHERE starred = 1")));
    ids.reserve(qsizetype(rows.size()));
    for (const QStringList& row : rows) {
        // Builds the id that entryKey() splits again: "de" and "Haus" give "de/Haus".
        ids.insert(row.value(0) + QLatin1Char('/') + row.value(1));
    }
    return ids;
}

// Called while another QueryError is being handled; swallowing its own keeps the first error as
// the one that is rethrown.
void WordHistoryDatabase::rollBack() noexcept
{
    try {
        m_database->execute(Statement(QStringLiteral("ROLLBACK")));
    } catch (const SQLiteDatabase::QueryError&) {
        // SQLite has rolled back by itself after an I/O error or a full disk.
    }
}

// The result is filled on both paths. After damage the history may be available again with a new
// file; after any other error the connection is gone, and later changes are dropped until open()
// is called.
std::optional<WordHistoryState> WordHistoryDatabase::failed(const SQLiteDatabase::QueryError& error)
{
    if (isDamage(error)) {
        return setAside(error.description(), std::nullopt);
    }
    logger.error("Writing the history failed: %s", error.description());
    m_database.reset();
    return unavailable(cannotWrite(error), std::nullopt);
}

QString WordHistoryDatabase::cannotWrite(const SQLiteDatabase::QueryError& error) const
{
    if (error.primaryResultCode() == SQLITE_FULL) {
        return SqliteWordHistory::tr("The disk is full, so the history is not kept.");
    }
    // Both values go into one arg() call, so a "%2" within the path is not taken for the place of
    // the message.
    return SqliteWordHistory::tr("The history file %1 cannot be written (%2).")
        .arg(m_path, error.sqliteMessage());
}

WordHistoryState WordHistoryDatabase::setAside(const QString& why,
                                               const std::optional<QString>& notice)
{
    // The connection must be closed before the file is renamed, or SQLite would go on working with
    // the moved file.
    m_database.reset();
    if (notice) {
        return unavailable(SqliteWordHistory::tr("The history file %1 cannot be read.").arg(m_path),
                           notice);
    }
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".damaged-") + stamp;
    // A second file set aside within the same second gets "-2" at its end, the next "-3", so no
    // earlier copy is in the way.
    for (int suffix = 2; QFileInfo::exists(target); ++suffix) {
        target = m_path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') +
                 QString::number(suffix);
    }
    // If the file cannot be moved, it still occupies the path, so no new history is started.
    if (!QFile::rename(m_path, target)) {
        logger.error("The history %s cannot be read (%s) nor moved aside", m_path, why);
        return unavailable(SqliteWordHistory::tr("The history file %1 cannot be read.").arg(m_path),
                           std::nullopt);
    }
    const QString wal = m_path + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) {
        // The log may hold commits not yet in the main file. SQLite finds it by the database's
        // name plus "-wal", so it takes the new name too, and none stays beside the new database.
        QFile::rename(wal, target + QStringLiteral("-wal"));
    }
    // The shared-memory index holds nothing lasting; SQLite rebuilds it from the log.
    QFile::remove(m_path + QStringLiteral("-shm"));
    logger.error("The history %s cannot be read (%s); moved aside to %s and started anew", m_path,
                 why, target);
    return openOnce(
        SqliteWordHistory::tr("Your history of lookups could not be read. It was kept as "
                              "%1 and a new history was started.")
            .arg(QDir::toNativeSeparators(target)));
}

// Closing here keeps the rule that an unavailable history has no connection, which change(),
// read() and starred() test for.
WordHistoryState WordHistoryDatabase::unavailable(const QString& reason,
                                                  const std::optional<QString>& notice)
{
    m_database.reset();
    logger.error("The history is unavailable: %s", reason);
    return WordHistoryState{reason, notice, {}};
}

} // namespace vellumora
