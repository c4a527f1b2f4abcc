#pragma once

#include "core/SQLiteDatabase.h"

#include <QString>
#include <optional>
#include <vector>

namespace vellumora::test {

// What a tier statement returned: its rows, or none when it failed.
using TierRows = std::optional<std::vector<SQLiteDatabase::Row>>;

// Runs one tier statement on `database` with the key (or its pattern), `limit` as the row limit
// and, where given, the trigram query.
TierRows tierRows(const SQLiteDatabase& database, const QString& sql, const QString& parameter,
                  int limit, const std::optional<QString>& match = std::nullopt);

// Why two statements' rows differ, or none when they are the same rows in the same order. Rows
// tied on both score and headword may stand in any order among themselves, and where a limit
// of `limit` rows cut such a group short, either statement may have kept any of its rows. A
// failure of either is a difference.
std::optional<QString> tierRowsDifference(TierRows expected, TierRows actual, int limit);

} // namespace vellumora::test
