#include "core/DictionaryFormat.h"

namespace vellumora::format {

// Keys live in a narrow table of their own (the fold and the entry it belongs to), so that
// reading keys never reads the wide rows; those are only read for the keys that match. `lookup`
// is a view that joins the two, which is all that a database needs for lookups. Entries are
// numbered in the order of their keys, so the entries of one prefix lie on neighbouring pages.
//
// The rest is a search index that lookups use where it is there. Keys are numbered in the order
// every tier sorts its rows in (score, then headword), so that reading matches in that numbering
// can stop at a list's worth instead of sorting them all; an index clustered by fold serves the
// exact and prefix ranges; and a trigram index finds the keys that hold a substring through its
// three-character pieces instead of reading every key. The trigram index keeps no copy of the
// keys but reads them from `entry_key`, and compares them as they are, since they are folded.
//
// An entry's keys are its headword's and those of its inflected forms; `entry_form` keeps the
// forms as written, so that a lookup that found an entry through one can say which.
const char* const schema =
    "CREATE TABLE entry ("
    " id INTEGER PRIMARY KEY, lang TEXT NOT NULL, written_rep TEXT NOT NULL,"
    " trans_list TEXT NOT NULL, max_score REAL NOT NULL, rel_importance REAL NOT NULL);"
    "CREATE TABLE entry_key (fold TEXT NOT NULL, id INTEGER NOT NULL REFERENCES entry (id));"
    "CREATE VIEW lookup (lang, written_rep, trans_list, max_score, rel_importance, fold) AS"
    " SELECT e.lang, e.written_rep, e.trans_list, e.max_score, e.rel_importance, k.fold"
    " FROM entry_key AS k JOIN entry AS e ON e.id = k.id;"
    "CREATE VIRTUAL TABLE key_trigram USING fts5 (fold, content = 'entry_key',"
    " tokenize = 'trigram case_sensitive 1', detail = none, columnsize = 0);"
    "CREATE TABLE entry_form (id INTEGER NOT NULL REFERENCES entry (id), fold TEXT NOT NULL,"
    " form TEXT NOT NULL, PRIMARY KEY (fold, id)) WITHOUT ROWID;"
    "CREATE TEMP TABLE new_key (fold TEXT NOT NULL, id INTEGER NOT NULL);";

// Ties on score and headword are broken by key and language, so the same entries always give
// the same numbering.
const char* const numberKeys =
    "INSERT INTO entry_key (fold, id)"
    " SELECT k.fold, k.id FROM new_key AS k JOIN entry AS e ON e.id = k.id"
    " ORDER BY e.max_score DESC, e.written_rep, k.fold, e.lang;"
    "CREATE INDEX entry_key_fold ON entry_key (fold, id);"
    "INSERT INTO key_trigram (key_trigram) VALUES ('rebuild');"
    "INSERT INTO key_trigram (key_trigram) VALUES ('optimize');";

QString joinTranslations(const QStringList& translations)
{
    return translations.join(QLatin1Char('|'));
}

QStringList splitTranslations(const QString& transList)
{
    QStringList translations;
    for (const QStringView piece : QStringView(transList).split(QLatin1Char('|'))) {
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            translations.append(trimmed.toString());
        }
    }
    return translations;
}

} // namespace vellumora::format
