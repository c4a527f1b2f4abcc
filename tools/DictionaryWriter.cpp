#include "tools/DictionaryWriter.h"

#include "core/SearchKeys.h"
#include "tools/WritableDatabase.h"

#include <QFile>
#include <QSet>

namespace vellumora::dictionary {

namespace {

QString languageCode(Language language)
{
    return language == Language::german ? QStringLiteral("de") : QStringLiteral("en");
}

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
constexpr const char* schema =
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
constexpr const char* fillKeys =
    "INSERT INTO entry_key (fold, id)"
    " SELECT k.fold, k.id FROM new_key AS k JOIN entry AS e ON e.id = k.id"
    " ORDER BY e.max_score DESC, e.written_rep, k.fold, e.lang;"
    "CREATE INDEX entry_key_fold ON entry_key (fold, id);"
    "INSERT INTO key_trigram (key_trigram) VALUES ('rebuild');"
    "INSERT INTO key_trigram (key_trigram) VALUES ('optimize');";

void fill(WritableDatabase& database, const std::vector<DictionaryEntry>& entries)
{
    // Large pages make a full scan of the keys a few hundred reads instead of thousands.
    database.execute("PRAGMA page_size = 65536;"
                     "PRAGMA journal_mode = OFF;"
                     "PRAGMA synchronous = OFF;");
    database.execute(schema);
    database.execute("BEGIN;");
    PreparedStatement insertEntry = database.prepare(
        "INSERT INTO entry (id, lang, written_rep, trans_list, max_score, rel_importance)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    PreparedStatement insertKey =
        database.prepare("INSERT INTO new_key (fold, id) VALUES (?1, ?2)");
    PreparedStatement insertForm =
        database.prepare("INSERT INTO entry_form (id, fold, form) VALUES (?1, ?2, ?3)");
    qint64 id = 0;
    for (const DictionaryEntry& entry : entries) {
        ++id;
        insertEntry.bindInteger(1, id);
        insertEntry.bindText(2, languageCode(entry.language));
        insertEntry.bindText(3, entry.headword);
        insertEntry.bindText(4, entry.translations.join(QLatin1Char('|')));
        insertEntry.bindDouble(5, entry.score);
        insertEntry.bindDouble(6, entry.relImportance);
        insertEntry.run();
        insertKey.bindText(1, entry.fold);
        insertKey.bindInteger(2, id);
        insertKey.run();
        QSet<QString> folds = {entry.fold};
        for (const QString& form : entry.forms) {
            const QString fold = foldKey(form);
            if (fold.isEmpty() || folds.contains(fold)) {
                continue;
            }
            folds.insert(fold);
            insertKey.bindText(1, fold);
            insertKey.bindInteger(2, id);
            insertKey.run();
            insertForm.bindInteger(1, id);
            insertForm.bindText(2, fold);
            insertForm.bindText(3, form);
            insertForm.run();
        }
    }
    database.execute(fillKeys);
    database.execute("COMMIT;");
}

} // namespace

void writeDictionary(const QString& path, const std::vector<DictionaryEntry>& entries)
{
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        WritableDatabase database(partial);
        fill(database, entries);
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        throw WriteError("cannot move the new dictionary to " + path.toStdString());
    }
}

} // namespace vellumora::dictionary
