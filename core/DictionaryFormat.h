#pragma once

#include "core/DictionaryLanguage.h"

#include <QString>
#include <QStringList>

// The dictionary file as the builder writes it and the store reads it: its tables, the codes of
// its languages and the one text that holds a headword's translations. Both sides use this, so
// that what one writes is what the other expects.
namespace vellumora::format {

// The tables a dictionary file holds, created in this order by `schema`.
//
// `lookup` is what every dictionary in this format has and all the store needs: one row per key
// of a headword, with the columns every lookup selects (`lookupColumns`) and the key as `fold`.
// In the files the builder writes it is a view over `entry` (one row per headword) and
// `entry_key` (its keys); `key_trigram` and the order of `entry_key` make the search index, and
// `entry_form` keeps the inflected forms behind keys.
inline const QString lookupTable = QStringLiteral("lookup");
inline const QString entryTable = QStringLiteral("entry");
inline const QString keyTable = QStringLiteral("entry_key");
inline const QString trigramTable = QStringLiteral("key_trigram");
inline const QString formTable = QStringLiteral("entry_form");

// The columns of `lookup` that every lookup reads, in the order of a result row.
inline const QString lookupColumns =
    QStringLiteral("lang, written_rep, trans_list, max_score, rel_importance");

// Creates the tables of a new dictionary file, and a temporary `new_key (fold, id)` that takes
// the keys until `numberKeys` moves them into `entry_key` in search order.
extern const char* const schema;
// Moves the keys of `new_key` into `entry_key` in the order the search index reads them, then
// builds the key index and the trigram index.
extern const char* const numberKeys;

// The `lang` column holds a headword's language as its code, `rawValue(language)`, which
// `dictionaryLanguage` reads back (DictionaryLanguage.h).

// The `trans_list` text of a headword's translations, which hold no "|" of their own.
QString joinTranslations(const QStringList& translations);

// The translations held in one `trans_list` text: split at "|", each piece trimmed, empty
// pieces dropped, order and duplicates kept.
QStringList splitTranslations(const QString& transList);

} // namespace vellumora::format
