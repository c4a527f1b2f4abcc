/*
 * Runs a tier statement and compares the rows of two such runs. tierRows() turns a failed query
 * into an empty optional; tierRowsDifference() takes two of these, walks the expected rows in
 * groups tied on score and headword, and reports the first difference as text. Order between
 * groups has to match, order within a group does not.
 */
#include "tests/support/TierRows.h"

#include "core/TierStatements.h"

#include <algorithm>
#include <tuple>

namespace vellumora::test {

namespace {

using Row = SQLiteDatabase::Row;

bool tied(const Row& left, const Row& right)
{
    // Two missing scores count as equal, so rows without a score can tie as well.
    return left.maxScore == right.maxScore && left.headword == right.headword;
}

auto fields(const Row& row)
{
    // Holds references into the row, so the result must not outlive it.
    return std::tie(row.lang, row.headword, row.transList, row.maxScore, row.relImportance);
}

QString describe(const Row& row)
{
    return row.lang + QLatin1Char('/') + row.headword + QLatin1Char(' ') +
           (row.maxScore ? QString::number(*row.maxScore, 'g', 17) : QStringLiteral("NULL"));
}

} // namespace

TierRows tierRows(const SQLiteDatabase& database, const QString& sql, const QString& parameter,
                  int limit, const std::optional<QString>& match)
{
    try {
        Statement statement(sql);
        statement.bindText(statements::parameter::key, parameter)
            .bindInt(statements::parameter::rowLimit, limit);
        if (match) {
            statement.bindText(statements::parameter::trigrams, *match);
        }
        return database.fetchRows(statement);
    } catch (const SQLiteDatabase::QueryError&) {
        // Only a query error becomes an empty optional; any other exception reaches the caller.
        return std::nullopt;
    }
}

std::optional<QString> tierRowsDifference(TierRows expectedRows, TierRows actualRows, int limit)
{
    // The expected rows come from a statement that must work: two failures prove nothing.
    if (!expectedRows) {
        return QStringLiteral("the statement to compare with failed");
    }
    if (!actualRows) {
        return QStringLiteral("failed");
    }
    std::vector<Row>& expected = *expectedRows;
    std::vector<Row>& actual = *actualRows;
    if (expected.size() != actual.size()) {
        return QStringLiteral("%1 rows instead of %2").arg(actual.size()).arg(expected.size());
    }
    const auto byFields = [](const Row& left, const Row& right) {
        return fields(left) < fields(right);
    };
    std::size_t start = 0;
    while (start < expected.size()) {
        std::size_t end = start + 1;
        while (end < expected.size() && tied(expected[start], expected[end])) {
            ++end;
        }
        for (std::size_t i = start; i < end; ++i) {
            if (!tied(expected[start], actual[i])) {
                return QStringLiteral("row %1 is %2 instead of %3")
                    .arg(i)
                    .arg(describe(actual[i]), describe(expected[start]));
            }
        }
        // A full result may have been cut inside its last group: with a limit of 3 and rows A, B,
        // B, a third B may exist. So only score and headword are compared there, not the other
        // fields.
        const bool cutByLimit = end == expected.size() && int(expected.size()) == limit;
        if (!cutByLimit) {
            // Sorting both sides by every field lines up the same rows whatever order they came
            // in.
            std::sort(expected.begin() + std::ptrdiff_t(start),
                      expected.begin() + std::ptrdiff_t(end), byFields);
            std::sort(actual.begin() + std::ptrdiff_t(start), actual.begin() + std::ptrdiff_t(end),
                      byFields);
            for (std::size_t i = start; i < end; ++i) {
                if (!(expected[i] == actual[i])) {
                    return QStringLiteral("rows tied on %1 differ").arg(describe(expected[i]));
                }
            }
        }
        start = end;
    }
    return std::nullopt;
}

} // namespace vellumora::test
