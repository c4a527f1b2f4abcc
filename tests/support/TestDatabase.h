#pragma once

#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace vellumora::test {

// A dictionary database made for one test in a temporary folder, from SQL.
class TestDatabase {
public:
    // Runs `sql` (any number of statements) on a new database file. Fails the test on errors.
    explicit TestDatabase(const QString& sql);

    [[nodiscard]] QString path() const { return m_path; }

    // The `lookup` table with all six columns, as a real dictionary has it.
    static QString lookupTableSql();
    // One INSERT of a full row; a null `maxScore` is written as NULL.
    static QString rowSql(const QString& lang, const QString& headword, const QString& transList,
                          const QString& fold, std::optional<double> maxScore = 1.0);

private:
    QTemporaryDir m_directory;
    QString m_path;
};

} // namespace vellumora::test
