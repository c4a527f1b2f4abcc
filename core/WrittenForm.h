#pragma once

#include "core/SQLiteDatabase.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace vellumora {

// How closely a headword follows the query as the user wrote it, closest first. Folding lets
// "schon" find "schön" and "bad" find "Bad"; a reader who typed the umlaut or the capital means
// the word written so.
enum class WrittenMatch : std::uint8_t {
    asTyped,      // the same letters, capitals and umlauts
    ignoringCase, // the same letters and umlauts, other capitals
    folded,       // alike only once folded (umlauts, accents, ß, or an inflected form)
};

// Orders the rows a tier returns so that headwords written as the query was come first, then
// those that differ only in capitals, then the rest, each group in the order the rows came.
class WrittenForm {
public:
    // Whether a headword must be the query (the exact tier) or begin with it (the prefix tier).
    enum class Comparison { whole, beginning };

    // `query` as the lookup runs it, trimmed.
    explicit WrittenForm(QStringView query);

    [[nodiscard]] WrittenMatch match(const QString& headword, Comparison comparison) const;

    // Stable: rows of one group keep their order. Rows that are already in order are left
    // untouched, which is the common case and costs no allocation.
    void regroup(std::vector<SQLiteDatabase::Row>& rows, Comparison comparison) const;

private:
    QString m_query;
};

} // namespace vellumora
