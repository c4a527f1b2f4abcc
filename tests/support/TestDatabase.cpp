/*
 * Creates an SQLite file in a temporary folder and fills it by running SQL text. A test joins
 * lookupTableSql() and then any number of rowSql() lines into one script for the constructor,
 * which closes its connection again and leaves the file to be opened by path().
 */
#include "tests/support/TestDatabase.h"

#include <QTest>
#include <optional>
#include <sqlite3.h>

namespace vellumora::test {

namespace {

QString quoted(const QString& text)
{
    QString escaped = text;
    // SQL writes a quote inside a text literal twice, so it's becomes 'it''s'.
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

// m_path is built from m_directory, which therefore has to stay declared before it.
TestDatabase::TestDatabase(const QString& sql)
    : m_path(m_directory.filePath(QStringLiteral("Dictionary.sqlite3")))
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        QTest::qFail("cannot create the test database", __FILE__, __LINE__);
    }
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QByteArray message = QByteArray("fixture SQL failed: ") + error;
        sqlite3_free(error);
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
    sqlite3_close_v2(handle);
}

QString TestDatabase::lookupTableSql()
{
    return QStringLiteral("CREATE TABLE lookup (lang TEXT, written_rep TEXT, trans_list TEXT, "
                          "max_score REAL, rel_importance REAL, fold TEXT);\n");
}

QString TestDatabase::rowSql(const QString& lang, const QString& headword, const QString& transList,
                             const QString& fold, std::optional<double> maxScore)
{
    // The texts go in by one arg() call, so a "%1" inside a headword is not taken for a marker; 17
    // digits keep a double exact.
    return QStringLiteral("INSERT INTO lookup VALUES (%1, %2, %3, %4, 0.5, %5);\n")
        .arg(quoted(lang), quoted(headword), quoted(transList),
             maxScore ? QString::number(*maxScore, 'g', 17) : QStringLiteral("NULL"), quoted(fold));
}

} // namespace vellumora::test
