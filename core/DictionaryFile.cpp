/*
 * Opens a dictionary database read-only and finds out what it offers before lookups run.
 * openDictionary settles the path and hands it to openDatabase, which proves the lookup columns
 * readable with a probe; hasSearchIndex and hasForms then check the open database for optional
 * tables by counting names. A failure to open comes back as text in the variant, while a failed
 * count is logged and read as absence.
 */
#include "core/DictionaryFile.h"

#include "base/log/Log.h"
#include "base/resources/Resources.h"
#include "core/DictionaryFormat.h"

#include <exception>
#include <utility>

namespace vellumora {

namespace {

// What the store logs about its dictionary goes out under the store's name.
const log::Logger logger("DictionaryStore");

// Every lookup selects these columns of `lookup`: a file without them cannot answer any.
QString probeStatement()
{
    // LIMIT 0 yields no rows, yet SQLite must resolve the table and its columns to prepare the
    // statement, so a missing one fails here.
    return QStringLiteral("SELECT ") + format::lookupColumns + QStringLiteral(" FROM ") +
           format::lookupTable + QStringLiteral(" LIMIT 0");
}

// How many of `tables` the database holds.
QString tableCount(const QStringList& tables)
{
    QStringList quoted;
    for (const QString& table : tables) {
        quoted.append(QLatin1Char('\'') + table + QLatin1Char('\''));
    }
    // Table names are unique, so the count reaches the list's size only when each is present; a
    // name repeated in `tables` would count once and never match. Virtual tables are listed as
    // 'table', views are not, so `lookup` as a view would not be counted.
    return QStringLiteral("SELECT count(*) FROM sqlite_schema\n"
                          "WHERE type = 'table' AND name IN (") +
           quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Whether the database holds every one of `tables`.
bool hasTables(const SQLiteDatabase& database, const QStringList& tables)
{
    try {
        return database.fetchInteger(tableCount(tables)) == tables.size();
    } catch (const SQLiteDatabase::QueryError& error) {
        logger.error("Cannot tell what the dictionary holds beside its lookup table: %s",
                     error.description());
        return false;
    }
}

} // namespace

std::variant<SQLiteDatabase, QString> openDatabase(const QString& path)
{
    auto opened = SQLiteDatabase::openReadOnly(path);
    if (std::holds_alternative<QString>(opened)) {
        return opened;
    }
    SQLiteDatabase database = std::move(std::get<SQLiteDatabase>(opened));
    QString problem;
    try {
        database.fetchRows(probeStatement());
        return database;
    } catch (const SQLiteDatabase::QueryError& error) {
        problem = error.description();
    } catch (const std::exception& error) {
        problem = QString::fromUtf8(error.what());
    }
    return QStringLiteral("Dictionary database at ") + path + QStringLiteral(" is unusable: ") +
           problem + QLatin1Char('.');
}

std::variant<SQLiteDatabase, QString> openDictionary(const std::optional<QString>& path)
{
    // A given path wins even if nothing usable lies there; the resources are searched only for
    // nullopt.
    const std::optional<QString> located = path ? path : resources::locate(dictionaryResourceName);
    if (!located) {
        return QStringLiteral("%1 was not found in %2.")
            .arg(dictionaryResourceName, resources::searchedFolders().join(QStringLiteral(" or ")));
    }
    return openDatabase(*located);
}

bool hasSearchIndex(const SQLiteDatabase& database)
{
    return hasTables(database, {format::entryTable, format::keyTable, format::trigramTable});
}

bool hasForms(const SQLiteDatabase& database)
{
    return hasTables(database, {format::formTable});
}

} // namespace vellumora
