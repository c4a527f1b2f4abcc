#pragma once

#include "core/SQLiteDatabase.h"
#include "core/StoreInstrumentation.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vellumora {

// Runs the statements of one lookup: shows each to the observer just before it runs, and logs
// one that fails with the query it was for, so that a failed statement costs only itself. Each
// returns none when its statement failed.
class StatementRunner {
public:
    // Keeps references: all three outlive the lookup.
    StatementRunner(const SQLiteDatabase& database, const StatementObserver& observer,
                    const QString& query);

    [[nodiscard]] std::optional<std::vector<SQLiteDatabase::Row>>
    rows(const Statement& statement) const;
    [[nodiscard]] std::optional<std::vector<QStringList>> texts(const Statement& statement) const;
    // The first column of the first row; 0 where there is no row.
    [[nodiscard]] std::optional<qint64> count(const Statement& statement) const;

private:
    void observe(const Statement& statement) const;
    void logFailure(const SQLiteDatabase::QueryError& error) const;

    const SQLiteDatabase& m_database;
    const StatementObserver& m_observer;
    const QString& m_query;
};

} // namespace vellumora
