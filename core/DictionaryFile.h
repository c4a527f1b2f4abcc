#pragma once

#include "core/SQLiteDatabase.h"

#include <QString>
#include <optional>
#include <variant>

namespace vellumora {

// The file name of the dictionary among the application's resources.
inline const QString dictionaryResourceName = QStringLiteral("Dictionary.sqlite3");

// Opens the database at `path` read-only and checks that it has a usable `lookup` table.
// Returns the open database, or the reason why it cannot be used. Never throws.
std::variant<SQLiteDatabase, QString> openDatabase(const QString& path);

// Opens the dictionary at `path`, or where none is given the one among the application's
// resources, as `openDatabase` does.
std::variant<SQLiteDatabase, QString> openDictionary(const std::optional<QString>& path);

// Whether the database carries the search index beside `lookup`. A database whose tables cannot
// be listed is logged and taken to have none.
bool hasSearchIndex(const SQLiteDatabase& database);

// Whether the database keeps the inflected forms its keys come from, as hasSearchIndex asks.
bool hasForms(const SQLiteDatabase& database);

} // namespace vellumora
