#include "history/SqliteWordHistory.h"

#include "base/tasks/MainThread.h"
#include "base/tasks/SerialExecutor.h"
#include "history/WordHistoryDatabase.h"
#include "history/WordHistoryRows.h"

#include <QPointer>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace vellumora {

QString defaultWordHistoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vellumora/history.sqlite3");
}

SqliteWordHistory::SqliteWordHistory(const QString& databasePath, QObject* parent)
    : WordHistory(parent)
    , m_database(std::make_shared<WordHistoryDatabase>(databasePath))
    , m_executor(std::make_unique<SerialExecutor>())
{
    m_executor->submit([database = m_database, self = QPointer<SqliteWordHistory>(this)] {
        WordHistoryState opened = database->open();
        runOnMainThreadLater([self, opened = std::move(opened)] {
            if (self) {
                self->applyState(opened, true);
            }
        });
    });
}

SqliteWordHistory::~SqliteWordHistory()
{
    m_executor->submit([database = m_database] { database->close(); });
}

void SqliteWordHistory::record(const LookupRecord& record)
{
    if (record.firstResult.headword.isEmpty()) {
        return;
    }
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
             .bindText(":query", record.query.left(keptQueryLength))
             .bindInt64(":when", when.toMSecsSinceEpoch())});
}

void SqliteWordHistory::setStarred(const LookupResult& result, bool starred)
{
    if (m_unavailableReason || result.headword.isEmpty()) {
        return;
    }
    setStarredLocally(result.id(), starred);
    if (starred) {
        // Empty translations keep those stored from the last lookup.
        queueChange(
            {Statement(QStringLiteral("INSERT INTO word (lang, headword, translations, starred) "
                                      "VALUES (:lang, :headword, :translations, 1) "
                                      "ON CONFLICT (lang, headword) DO UPDATE SET starred = 1, "
                                      "translations = CASE WHEN excluded.translations = '' "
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
    if (!key || m_unavailableReason) {
        return;
    }
    setStarredLocally(entryId, false);
    queueChange(
        {Statement(QStringLiteral("DELETE FROM word WHERE lang = :lang AND headword = :headword"))
             .bindText(":lang", rawValue(key->lang))
             .bindText(":headword", key->headword)});
}

void SqliteWordHistory::clearHistory()
{
    queueChange({Statement(QStringLiteral("DELETE FROM word WHERE starred = 0")),
                 Statement(QStringLiteral("UPDATE word SET lookup_count = 0, first_looked_up = "
                                          "NULL, last_looked_up = NULL, last_query = ''"))});
}

void SqliteWordHistory::recent(int limit, EntriesCompletion completion)
{
    queueRead(Statement(selectWordColumns() +
                        QStringLiteral(" WHERE lookup_count > 0 ORDER BY last_looked_up DESC "
                                       "LIMIT :limit"))
                  .bindInt(":limit", std::max(limit, 0)),
              std::move(completion));
}

void SqliteWordHistory::entries(EntriesCompletion completion)
{
    queueRead(Statement(selectWordColumns()), std::move(completion));
}

std::optional<QString> SqliteWordHistory::unavailableReason() const
{
    return m_unavailableReason;
}

std::optional<QString> SqliteWordHistory::takeNotice()
{
    return std::exchange(m_notice, std::nullopt);
}

void SqliteWordHistory::queueChange(std::vector<Statement> statements)
{
    if (m_unavailableReason) {
        return;
    }
    m_executor->submit([database = m_database, self = QPointer<SqliteWordHistory>(this),
                        statements = std::move(statements)] {
        WordHistoryDatabase::ChangeOutcome outcome = database->change(statements);
        if (!outcome.written && !outcome.state) {
            return;
        }
        runOnMainThreadLater([self, outcome = std::move(outcome)] {
            if (!self) {
                return;
            }
            if (outcome.state) {
                self->applyState(*outcome.state, false);
            } else {
                emit self->changed();
            }
        });
    });
}

void SqliteWordHistory::queueRead(Statement statement, EntriesCompletion completion)
{
    m_executor->submit([database = m_database, self = QPointer<SqliteWordHistory>(this),
                        statement = std::move(statement), completion = std::move(completion)] {
        WordHistoryDatabase::ReadOutcome outcome = database->read(statement);
        runOnMainThreadLater([self, outcome = std::move(outcome), completion] {
            if (!self) {
                return;
            }
            if (outcome.state) {
                self->applyState(*outcome.state, false);
            }
            completion(outcome.entries);
        });
    });
}

void SqliteWordHistory::applyState(const WordHistoryState& state, bool starsRead)
{
    const bool availabilityChanges = state.unavailableReason != m_unavailableReason;
    m_unavailableReason = state.unavailableReason;
    if (starsRead) {
        applyStarred(state.starred);
    } else if (!m_unavailableReason) {
        reloadStarred();
    }
    if (m_unavailableReason) {
        // Nothing is kept while unavailable, stars included.
        m_starred.clear();
        m_pendingStars.clear();
    }
    if (state.notice) {
        m_notice = state.notice;
    }
    if (availabilityChanges) {
        emit availabilityChanged();
    }
    if (state.notice) {
        emit noticeRaised();
    }
    emit changed();
}

void SqliteWordHistory::reloadStarred()
{
    ++m_starReadsInFlight;
    m_executor->submit([database = m_database, self = QPointer<SqliteWordHistory>(this)] {
        QSet<QString> starred = database->starred();
        runOnMainThreadLater([self, starred = std::move(starred)] {
            if (self) {
                self->applyStarred(starred);
                emit self->changed();
            }
        });
    });
}

void SqliteWordHistory::applyStarred(const QSet<QString>& starred)
{
    --m_starReadsInFlight;
    m_starred = starred;
    if (m_unavailableReason) {
        m_starred.clear();
    }
    // Each star given since the first read in flight began, whether this read saw it or not.
    for (auto star = m_pendingStars.cbegin(); star != m_pendingStars.cend(); ++star) {
        if (star.value()) {
            m_starred.insert(star.key());
        } else {
            m_starred.remove(star.key());
        }
    }
    if (m_starReadsInFlight == 0) {
        m_pendingStars.clear();
    }
}

void SqliteWordHistory::setStarredLocally(const QString& entryId, bool starred)
{
    if (m_starReadsInFlight > 0) {
        m_pendingStars.insert(entryId, starred);
    }
    if (starred) {
        m_starred.insert(entryId);
    } else {
        m_starred.remove(entryId);
    }
}

} // namespace vellumora
