/*
 * Keeps looked-up and starred words as rows of one SQLite table and answers queries without
 * blocking the caller. Public calls on the main thread build statements and hand them to the
 * Worker through m_executor; the Worker runs them and posts the outcome back with
 * runOnMainThreadLater(). The database is touched only on the worker side, and the star mirror,
 * the unavailable reason and the notice only on the main thread, so these need no lock. The
 * constructor queues the opening of the file before any other job. An outcome that carries an
 * Opened goes through applyOpened(), which replaces the main thread's view and emits the signals.
 */
#include "history/SqliteWordHistory.h"

#include "base/log/Log.h"
#include "base/tasks/MainThread.h"
#include "base/tasks/SerialExecutor.h"
#include "core/SQLiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace vellumora {

namespace {

const log::Logger logger("WordHistory");

// The card needs only the first few; the rest would only grow the file.
constexpr int keptTranslations = 10;

// The context is spelled out because free functions and the Worker have no tr() of their own; it
// must stay the same for the translation files to match.
QString translate(const char* text)
{
    return QCoreApplication::translate("vellumora::SqliteWordHistory", text);
}

// The two parts of an entry id, which together are the primary key of the word table.
struct EntryKey {
    DictionaryLanguage lang;
    QString headword;
};

// "de/Haus" → German, "Haus"; none for an id that names no language.
std::optional<EntryKey> entryKey(const QString& entryId)
{
    // Only the first slash separates, so a headword may hold slashes itself: "de/und/oder" gives
    // the headword "und/oder".
    const qsizetype slash = entryId.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        return std::nullopt;
    }
    const std::optional<DictionaryLanguage> lang =
        dictionaryLanguage(QStringView(entryId).left(slash));
    if (!lang) {
        return std::nullopt;
    }
    return EntryKey{*lang, entryId.mid(slash + 1)};
}

// Stored as a compact JSON array of at most keptTranslations strings. An empty list becomes
// exactly "[]", the text that the column defaults to and that setStarred() compares with in SQL.
QString translationsText(const QList<QString>& translations)
{
    QJsonArray array;
    for (const QString& translation : translations.mid(0, keptTranslations)) {
        array.append(translation);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array yields an empty list, so a bad cell costs the entry its
// translations but not its place in the list.
QList<QString> translationsFromText(const QString& text)
{
    QList<QString> translations;
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        translations.append(value.toString());
    }
    return translations;
}

// Times are stored as milliseconds since the epoch and shown in local time. Text that is not a
// number, the empty string included, gives an invalid QDateTime, which stands for "never looked
// up".
QDateTime timeFromText(const QString& text)
{
    bool ok = false;
    const qint64 milliseconds = text.toLongLong(&ok);
    return ok ? QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toLocalTime() : QDateTime();
}

// entryFromRow() reads these columns by position, so their order must change in both places
// together. The text ends after the table name so that recent() can append its conditions.
const QString selectedColumns = QStringLiteral(
    "SELECT lang, headword, translations, last_query, first_looked_up, last_looked_up, "
    "lookup_count, starred FROM word");

std::optional<WordListEntry> entryFromRow(const QStringList& row)
{
    // value() returns an empty string for a missing column, so a short row is no out-of-range
    // access. A row whose language is unknown is skipped by read().
    const std::optional<DictionaryLanguage> lang = dictionaryLanguage(row.value(0));
    if (!lang) {
        return std::nullopt;
    }
    WordListEntry entry;
    entry.lang = *lang;
    entry.headword = row.value(1);
    entry.translations = translationsFromText(row.value(2));
    entry.lastQuery = row.value(3);
    entry.firstLookedUp = timeFromText(row.value(4));
    entry.lastLookedUp = timeFromText(row.value(5));
    entry.lookupCount = row.value(6).toInt();
    entry.starred = row.value(7) == QLatin1String("1");
    return entry;
}

// Separates a file whose content is broken, which is moved aside and replaced, from failures such
// as a lock or a full disk, where the file stays in place.
bool isDamage(const SQLiteDatabase::QueryError& error)
{
    const int code = error.primaryResultCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

} // namespace

// GenericDataLocation does not include the application's name, so the folder is added here.
QString defaultWordHistoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vellumora/history.sqlite3");
}

// What the worker found the history to be: available with its word list, or unavailable and
// why; and a notice for the user, if any.
struct SqliteWordHistory::Opened {
    // Nothing means the history is available.
    std::optional<QString> unavailableReason;
    std::optional<QString> notice;
    // Ids in the form "de/Haus"; empty when the history is unavailable.
    QSet<QString> starred;
};

// The database and everything done to it; lives on the executor's thread.
class SqliteWordHistory::Worker {
public:
    explicit Worker(QString path)
        : m_path(std::move(path))
    {
    }

    // Opens the file, setting it aside when it is not a readable history.
    Opened open() { return openOnce(std::nullopt); }

    // Has three forms: written; not written but with a new state to apply; and neither, when there
    // was no open database and the statements were skipped.
    struct ChangeOutcome {
        bool written = false;
        // The new state, when the change found the history damaged or unwritable.
        std::optional<Opened> state;
    };

    // Runs the statements in one transaction. Nothing happens while the history is unavailable.
    ChangeOutcome change(const std::vector<Statement>& statements)
    {
        // Changes queued before a failure reached the main thread still arrive here, and are
        // dropped.
        if (!m_database) {
            return {};
        }
        try {
            // Takes the write lock at the start, so a competing writer is met here and not halfway
            // through the statements. It stands outside the inner try because there is nothing to
            // roll back if it fails.
            m_database->execute(Statement(QStringLiteral("BEGIN IMMEDIATE")));
            try {
                for (const Statement& statement : statements) {
                    m_database->execute(statement);
                }
                m_database->execute(Statement(QStringLiteral("COMMIT")));
            } catch (const SQLiteDatabase::QueryError&) {
                // The rollback has to come before the outer handler, which may close the database
                // or move its file.
                rollBack();
                throw;
            }
            return {true, std::nullopt};
        } catch (const SQLiteDatabase::QueryError& error) {
            return {false, failed(error)};
        }
    }

    struct ReadOutcome {
        QList<WordListEntry> entries;
        std::optional<Opened> state;
    };

    // Gives an empty list when the database is closed or the read fails, so the caller's
    // completion still has something to receive. Only damage also yields a new state.
    ReadOutcome read(const Statement& statement)
    {
        if (!m_database) {
            return {};
        }
        try {
            ReadOutcome outcome;
            for (const QStringList& row : m_database->fetchTexts(statement)) {
                if (std::optional<WordListEntry> entry = entryFromRow(row)) {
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

private:
    // The notice is empty on the first pass and set when setAside() calls back after replacing the
    // file. It therefore also marks that one replacement was already made, which keeps the two
    // methods from calling each other without end.
    Opened openOnce(const std::optional<QString>& notice)
    {
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder)) {
            return unavailable(translate("The folder %1 cannot be created.").arg(folder), notice);
        }
        std::variant<SQLiteDatabase, SQLiteDatabase::QueryError> opened =
            SQLiteDatabase::openForWriting(m_path);
        // A failure to open leaves the file where it is; only problems found after opening can
        // move it aside.
        if (auto* error = std::get_if<SQLiteDatabase::QueryError>(&opened)) {
            return unavailable(cannotWrite(*error), notice);
        }
        m_database.emplace(std::move(std::get<SQLiteDatabase>(opened)));
        try {
            // SQLite reports 0 for a database whose user_version was never set, which includes a
            // file just created.
            const qint64 version =
                m_database->fetchInteger(Statement(QStringLiteral("PRAGMA user_version")))
                    .value_or(0);
            if (version > schemaVersion) {
                // A later version of the program wrote it: reading its rows as ours could
                // misread them, and writing could spoil them for that version.
                m_database.reset();
                logger.error("The history %s has schema version %ld, newer than %d; left untouched",
                             m_path, static_cast<long>(version), schemaVersion);
                return unavailable(translate("The history was saved by a newer version of "
                                             "Vellumora. It is left as it is, and lookups are "
                                             "not kept until that version is used again."),
                                   notice);
            }
            // Checked before the steps below, which may write to the file or move it aside.
            if (m_database->isReadOnly()) {
                m_database.reset();
                return unavailable(translate("The history file %1 cannot be written.").arg(m_path),
                                   notice);
            }
            if (version == 0 && objectCount() > 0) {
                // A database, but not one this program started: it is not ours to change.
                return setAside(QStringLiteral("it holds tables of another program"), notice);
            }
            // On a sound database quick_check returns one row reading "ok"; otherwise it returns
            // rows that describe the problems.
            const std::vector<QStringList> check =
                m_database->fetchTexts(Statement(QStringLiteral("PRAGMA quick_check")));
            if (check.size() != 1 || check.front().value(0) != QLatin1String("ok")) {
                return setAside(QStringLiteral("its integrity check failed"), notice);
            }
            // Durability: in WAL mode every commit is in the log file before the call returns,
            // so that a killed process keeps it; synchronous=NORMAL leaves the flush to disk to
            // checkpoints, so that a power cut may lose the last lookups but never damages the
            // file. A lookup is not worth a flush of its own.
            m_database->execute(Statement(QStringLiteral("PRAGMA journal_mode = WAL")));
            // Unlike the WAL mode, which is stored in the file, this setting and the timeout below
            // belong to the connection and must be set at each opening.
            m_database->execute(Statement(QStringLiteral("PRAGMA synchronous = NORMAL")));
            // Waits up to 2000 milliseconds for another connection's lock before a statement fails
            // as busy.
            m_database->execute(Statement(QStringLiteral("PRAGMA busy_timeout = 2000")));
            // Version 0 gets this far only without any tables, since a file with foreign ones was
            // set aside above.
            if (version == 0) {
                createSchema();
            }
            return Opened{std::nullopt, notice, starredIds()};
        } catch (const SQLiteDatabase::QueryError& error) {
            // Damage met on the second pass, when a notice exists, ends in an unavailable history
            // instead of another new file.
            if (isDamage(error) && !notice) {
                return setAside(error.description(), notice);
            }
            m_database.reset();
            return unavailable(cannotWrite(error), notice);
        }
    }

    // The tables and user_version are committed together. If the version were written separately,
    // a process killed in between would leave tables with version 0, which the next opening takes
    // for another program's file and sets aside.
    void createSchema()
    {
        const std::vector<Statement> statements = {
            Statement(QStringLiteral("CREATE TABLE word ("
                                     " lang TEXT NOT NULL,"
                                     " headword TEXT NOT NULL,"
                                     " translations TEXT NOT NULL DEFAULT '[]',"
                                     " last_query TEXT NOT NULL DEFAULT '',"
                                     " first_looked_up INTEGER,"
                                     " last_looked_up INTEGER,"
                                     " lookup_count INTEGER NOT NULL DEFAULT 0,"
                                     " starred INTEGER NOT NULL DEFAULT 0,"
                                     " PRIMARY KEY (lang, headword)"
                                     ") WITHOUT ROWID")),
            Statement(QStringLiteral("CREATE INDEX word_by_last_lookup ON word (last_looked_up)")),
            Statement(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)),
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

    // Counts the schema's tables, indexes, views and triggers; a new database has none.
    qint64 objectCount() const
    {
        return m_database
            ->fetchInteger(Statement(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            .value_or(0);
    }

    QSet<QString> starredIds() const
    {
        QSet<QString> ids;
        const std::vector<QStringList> rows = m_database->fetchTexts(
            Statement(QStringLiteral("SELECT lang, headword FROM word WHERE starred = 1")));
        ids.reserve(qsizetype(rows.size()));
        for (const QStringList& row : rows) {
            // Must build the same form that entryKey() splits, because isStarred() looks ids up in
            // this set by exact match.
            ids.insert(row.value(0) + QLatin1Char('/') + row.value(1));
        }
        return ids;
    }

    // Swallows its own failure so that the caller can rethrow the error that made the rollback
    // necessary.
    void rollBack() noexcept
    {
        try {
            m_database->execute(Statement(QStringLiteral("ROLLBACK")));
        } catch (const SQLiteDatabase::QueryError&) {
            // SQLite has rolled back by itself after an I/O error or a full disk.
        }
    }

    // Turns an error into the state the main thread has to adopt. Damage leads to a fresh database
    // or an unavailable history; another error closes the database, so that changes queued behind
    // the failed one are skipped.
    std::optional<Opened> failed(const SQLiteDatabase::QueryError& error)
    {
        if (isDamage(error)) {
            return setAside(error.description(), std::nullopt);
        }
        logger.error("Writing the history failed: %s", error.description());
        m_database.reset();
        return unavailable(cannotWrite(error), std::nullopt);
    }

    QString cannotWrite(const SQLiteDatabase::QueryError& error) const
    {
        if (error.primaryResultCode() == SQLITE_FULL) {
            return translate("The disk is full, so lookups are not kept.");
        }
        // Both values go into one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        return translate("The history file %1 cannot be written (%2).")
            .arg(m_path, error.sqliteMessage());
    }

    // Moves the unreadable file (with its write-ahead log) aside under a name of its own, so
    // that nothing of it is lost, and starts a new one. Tried once per opening.
    Opened setAside(const QString& why, const std::optional<QString>& notice)
    {
        // The connection must be closed before the file is renamed, or SQLite would go on using
        // the moved file.
        m_database.reset();
        if (notice) {
            return unavailable(translate("The history file %1 cannot be read.").arg(m_path),
                               notice);
        }
        const QString stamp =
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target = m_path + QStringLiteral(".damaged-") + stamp;
        // Finds a free name when the same second already produced one: the plain stamp first, then
        // the stamp with "-2", "-3" and so on.
        for (int suffix = 2; QFileInfo::exists(target); ++suffix) {
            target = m_path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') +
                     QString::number(suffix);
        }
        if (!QFile::rename(m_path, target)) {
            logger.error("The history %s cannot be read (%s) nor moved aside", m_path, why);
            return unavailable(translate("The history file %1 cannot be read.").arg(m_path),
                               std::nullopt);
        }
        // SQLite finds a log by the database's name plus "-wal". It has to follow the renamed
        // file, since it may hold commits not yet copied into the database, and it must not lie
        // beside the new one.
        const QString wal = m_path + QStringLiteral("-wal");
        if (QFileInfo::exists(wal)) {
            QFile::rename(wal, target + QStringLiteral("-wal"));
        }
        // The shared-memory file is only an index of the log, which SQLite rebuilds, so it is
        // deleted and not kept.
        QFile::remove(m_path + QStringLiteral("-shm"));
        logger.error("The history %s cannot be read (%s); moved aside to %s and started anew",
                     m_path, why, target);
        return openOnce(translate("Your history of lookups could not be read. It was kept as "
                                  "%1 and a new history was started.")
                            .arg(QDir::toNativeSeparators(target)));
    }

    // Closing the database here keeps one rule for the Worker: whenever a reason is reported,
    // m_database is empty, and change() and read() do nothing.
    Opened unavailable(const QString& reason, const std::optional<QString>& notice)
    {
        m_database.reset();
        logger.error("The history is unavailable: %s", reason);
        return Opened{reason, notice, {}};
    }

    QString m_path;
    // Empty before the opening and whenever the history is unavailable.
    std::optional<SQLiteDatabase> m_database;
};

SqliteWordHistory::SqliteWordHistory(const QString& databasePath, QObject* parent)
    : WordHistory(parent)
    , m_worker(std::make_shared<Worker>(databasePath))
    , m_executor(std::make_unique<SerialExecutor>())
{
    // The job shares ownership of the Worker but holds the history only through a QPointer, which
    // is tested on the main thread, because the object may be gone by the time the result arrives.
    m_executor->submit([worker = m_worker, self = QPointer<SqliteWordHistory>(this)] {
        Opened opened = worker->open();
        runOnMainThreadLater([self, opened = std::move(opened)] {
            if (self) {
                self->applyOpened(opened);
            }
        });
    });
}

// Defaulted here and not in the header, where SerialExecutor is only declared: unique_ptr needs
// the complete type to destroy it.
SqliteWordHistory::~SqliteWordHistory() = default;

// Inserts the word or updates its row in one statement. A second lookup turns lookup_count from 1
// to 2, replaces the query, translations and last time, and keeps the first time. A word that was
// only starred has no first time yet, so coalesce() takes this one; its star is not touched.
void SqliteWordHistory::record(const LookupRecord& record)
{
    const QDateTime when = record.when.isValid() ? record.when : QDateTime::currentDateTimeUtc();
    queueChange(
        {Statement(QStringLiteral(
                       "INSERT INTO word (lang, headword, translations, last_query, "
                       "first_looked_up, last_looked_up, lookup_count) "
                       "VALUES (:lang, :headword, :translations, :query, :when, :when, 1) "
                       "ON CONFLICT (lang, headword) DO UPDATE SET "
                       "translations = excluded.translations, "
                       "last_query = excluded.last_query, "
                       "first_looked_up = coalesce(first_looked_up, excluded.first_looked_up), "
                       "last_looked_up = excluded.last_looked_up, "
                       "lookup_count = lookup_count + 1"))
             .bindText(":lang", rawValue(record.firstResult.lang))
             .bindText(":headword", record.firstResult.headword)
             .bindText(":translations", translationsText(record.firstResult.translations))
             .bindText(":query", record.query)
             .bindInt64(":when", when.toMSecsSinceEpoch())});
}

void SqliteWordHistory::setStarred(const LookupResult& result, bool starred)
{
    // Returns before the mirror is changed; otherwise isStarred() would report a star that is
    // stored nowhere.
    if (m_unavailableReason) {
        return;
    }
    // The mirror changes at once, while changed() follows only after the commit.
    setStarredLocally(result.id(), starred);
    // A new word is stored with no lookups and no times, which keeps it out of recent().
    // Unstarring deletes such a row; a word with lookups survives the delete and only loses its
    // star in the update.
    if (starred) {
        // Empty translations keep those stored from the last lookup.
        queueChange(
            {Statement(QStringLiteral("INSERT INTO word (lang, headword, translations, starred) "
                                      "VALUES (:lang, :headword, :translations, 1) "
                                      "ON CONFLICT (lang, headword) DO UPDATE SET starred = 1, "
                                      "translations = CASE WHEN excluded.translations = '[]' "
                                      "THEN translations ELSE excluded.translations END"))
                 .bindText(":lang", rawValue(result.lang))
                 .bindText(":headword", result.headword)
                 .bindText(":translations", translationsText(result.translations))});
    } else {
        // A word that was only starred leaves the list with its star.
        queueChange({Statement(QStringLiteral("DELETE FROM word WHERE lang = :lang AND "
                                              "headword = :headword AND lookup_count = 0"))
                         .bindText(":lang", rawValue(result.lang))
                         .bindText(":headword", result.headword),
                     Statement(QStringLiteral("UPDATE word SET starred = 0 WHERE lang = :lang "
                                              "AND headword = :headword"))
                         .bindText(":lang", rawValue(result.lang))
                         .bindText(":headword", result.headword)});
    }
}

bool SqliteWordHistory::isStarred(const QString& entryId) const
{
    return m_starred.contains(entryId);
}

void SqliteWordHistory::remove(const QString& entryId)
{
    const std::optional<EntryKey> key = entryKey(entryId);
    // An id without a slash or with an unknown language is ignored.
    if (!key || m_unavailableReason) {
        return;
    }
    // The row is deleted with its star, so the mirror must lose the id too.
    setStarredLocally(entryId, false);
    queueChange(
        {Statement(QStringLiteral("DELETE FROM word WHERE lang = :lang AND headword = :headword"))
             .bindText(":lang", rawValue(key->lang))
             .bindText(":headword", key->headword)});
}

// Words without a star are deleted; the starred rows that remain go back to the state of a word
// never looked up. No star changes, so the mirror needs no update.
void SqliteWordHistory::clearHistory()
{
    queueChange({Statement(QStringLiteral("DELETE FROM word WHERE starred = 0")),
                 Statement(QStringLiteral("UPDATE word SET lookup_count = 0, first_looked_up = "
                                          "NULL, last_looked_up = NULL, last_query = ''"))});
}

// Words that were only starred have a lookup count of 0 and are left out. Equal times are ordered
// by headword. A negative limit becomes 0, because SQLite takes a negative LIMIT as no limit at
// all.
void SqliteWordHistory::recent(int limit, EntriesCompletion completion)
{
    queueRead(Statement(selectedColumns +
                        QStringLiteral(" WHERE lookup_count > 0 ORDER BY last_looked_up DESC, "
                                       "headword LIMIT :limit"))
                  .bindInt(":limit", std::max(limit, 0)),
              std::move(completion));
}

void SqliteWordHistory::entries(EntriesCompletion completion)
{
    queueRead(Statement(selectedColumns), std::move(completion));
}

std::optional<QString> SqliteWordHistory::unavailableReason() const
{
    return m_unavailableReason;
}

std::optional<QString> SqliteWordHistory::takeNotice()
{
    // Returns the notice and empties the field in one step, so a second call gets nothing.
    return std::exchange(m_notice, std::nullopt);
}

void SqliteWordHistory::queueChange(std::vector<Statement> statements)
{
    // Reads the main thread's copy of the state; the Worker tests its own database again for jobs
    // queued before a failure became known here.
    if (m_unavailableReason) {
        return;
    }
    m_executor->submit([worker = m_worker, self = QPointer<SqliteWordHistory>(this),
                        statements = std::move(statements)] {
        Worker::ChangeOutcome outcome = worker->change(statements);
        // The Worker skipped the statements, so there is no change to announce.
        if (!outcome.written && !outcome.state) {
            return;
        }
        runOnMainThreadLater([self, outcome = std::move(outcome)] {
            if (!self) {
                return;
            }
            if (outcome.state) {
                self->applyOpened(*outcome.state);
            } else {
                // Emitted only after the commit, so a listener that reads the list again finds the
                // change in it.
                emit self->changed();
            }
        });
    });
}

// Has no test for an unavailable history: the job is queued anyway, so that the completion still
// runs, with an empty list. Sharing the queue with the changes lets a read see those queued before
// it.
void SqliteWordHistory::queueRead(Statement statement, EntriesCompletion completion)
{
    m_executor->submit([worker = m_worker, self = QPointer<SqliteWordHistory>(this),
                        statement = std::move(statement), completion = std::move(completion)] {
        Worker::ReadOutcome outcome = worker->read(statement);
        runOnMainThreadLater([self, outcome = std::move(outcome), completion] {
            // Once the history is destroyed, the completion is not called.
            if (!self) {
                return;
            }
            // Applied first, so that the completion already sees the current unavailableReason().
            if (outcome.state) {
                self->applyOpened(*outcome.state);
            }
            completion(outcome.entries);
        });
    });
}

// Adopts what the Worker found, both after the first opening and after a later failure. The stored
// stars replace the mirror, then early changes are laid over them: stored "de/Haus" with a pending
// unstar of it and a pending star for "de/Baum" leaves only "de/Baum". If the history is
// unavailable, pending stars are dropped.
void SqliteWordHistory::applyOpened(const Opened& opened)
{
    m_starred = opened.starred;
    if (m_pendingStars) {
        for (auto star = m_pendingStars->cbegin(); star != m_pendingStars->cend(); ++star) {
            if (star.value() && !opened.unavailableReason) {
                m_starred.insert(star.key());
            } else {
                m_starred.remove(star.key());
            }
        }
        // Ends the start-up phase; from here on setStarredLocally() changes only the mirror.
        m_pendingStars.reset();
    }
    // Compared before the assignment below overwrites the old reason.
    const bool availabilityChanges = opened.unavailableReason != m_unavailableReason;
    m_unavailableReason = opened.unavailableReason;
    // A state without a notice leaves an earlier one that was not yet taken.
    if (opened.notice) {
        m_notice = opened.notice;
    }
    // The signals come after all fields are set, so a slot that calls back into this object sees
    // the new state throughout.
    if (availabilityChanges) {
        emit availabilityChanged();
    }
    if (opened.notice) {
        emit noticeRaised();
    }
    emit changed();
}

void SqliteWordHistory::setStarredLocally(const QString& entryId, bool starred)
{
    // Until the first applyOpened() the change is noted here as well, because that call replaces
    // the whole mirror. The last change to an id wins.
    if (m_pendingStars) {
        m_pendingStars->insert(entryId, starred);
    }
    if (starred) {
        m_starred.insert(entryId);
    } else {
        m_starred.remove(entryId);
    }
}

} // namespace vellumora
