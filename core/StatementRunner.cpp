/*
 * Gives each fetch of a lookup the same frame: the observer is told the SQL, the database runs it,
 * and a QueryError is logged and becomes nullopt. Callers can thus tell a failed statement from
 * one that found nothing, which yields an empty list or 0.
 */
#include "core/StatementRunner.h"

#include "base/log/Log.h"

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

} // namespace

StatementRunner::StatementRunner(const SQLiteDatabase& database, const StatementObserver& observer,
                                 const QString& query)
    : m_database(database)
    , m_observer(observer)
    , m_query(query)
{
}

std::optional<std::vector<SQLiteDatabase::Row>>
StatementRunner::rows(const Statement& statement) const
{
    observe(statement);
    // Only QueryError becomes nullopt; an exception of another type passes through to the caller.
    try {
        return m_database.fetchRows(statement);
    } catch (const SQLiteDatabase::QueryError& error) {
        logFailure(error);
        return std::nullopt;
    }
}

std::optional<std::vector<QStringList>> StatementRunner::texts(const Statement& statement) const
{
    observe(statement);
    try {
        return m_database.fetchTexts(statement);
    } catch (const SQLiteDatabase::QueryError& error) {
        logFailure(error);
        return std::nullopt;
    }
}

std::optional<qint64> StatementRunner::count(const Statement& statement) const
{
    observe(statement);
    try {
        // With 0 for a missing row, nullopt is left to mean failure, on which TierLookup gives up
        // the search index.
        return m_database.fetchInteger(statement).value_or(0);
    } catch (const SQLiteDatabase::QueryError& error) {
        logFailure(error);
        return std::nullopt;
    }
}

void StatementRunner::observe(const Statement& statement) const
{
    // Calling an empty std::function throws, and the observer is empty by default.
    if (m_observer) {
        m_observer(statement.sql());
    }
}

void StatementRunner::logFailure(const SQLiteDatabase::QueryError& error) const
{
    // The query is the user's, and stays private in the log.
    logger.error("Lookup tier failed for '%s': %s", log::PrivateText{m_query}, error.description());
}

} // namespace vellumora
