/*
 * Writes the entries into an SQLite database built beside the target path and moved into place at
 * the end. writeDictionary handles the files, while fill creates the tables and inserts the rows
 * in one transaction. Each entry gives one entry row, a key row for its headword, and a key row
 * and a form row for each inflected form that brings a new search key.
 */
#include "tools/DictionaryWriter.h"

#include "core/DictionaryFormat.h"
#include "core/SearchKeys.h"
#include "tools/WritableDatabase.h"

#include <QFile>
#include <QSet>

namespace vellumora::dictionary {

namespace {

void fill(WritableDatabase& database, const std::vector<DictionaryEntry>& entries)
{
    // Large pages make a full scan of the keys a few hundred reads instead of thousands.
    database.execute("PRAGMA page_size = 65536;"
                     "PRAGMA journal_mode = OFF;"
                     "PRAGMA synchronous = OFF;");
    database.execute(format::schema);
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
        insertEntry.bindText(2, rawValue(entry.language));
        insertEntry.bindText(3, entry.headword);
        insertEntry.bindText(4, format::joinTranslations(entry.translations));
        insertEntry.bindDouble(5, entry.score);
        insertEntry.bindDouble(6, entry.relImportance);
        insertEntry.run();
        insertKey.bindText(1, entry.fold);
        insertKey.bindInteger(2, id);
        insertKey.run();
        // Starts with the headword's key, so a form that folds to it, or to an earlier form's key,
        // adds no second row for this id. Of several forms with one key, the first spelling is
        // stored.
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
    database.execute(format::numberKeys);
    database.execute("COMMIT;");
}

} // namespace

void writeDictionary(const QString& path, const std::vector<DictionaryEntry>& entries)
{
    const QString partial = path + QStringLiteral(".partial");
    // A leftover from an interrupted run would otherwise be opened and added to.
    QFile::remove(partial);
    {
        WritableDatabase database(partial);
        fill(database, entries);
    }
    // QFile::rename does not overwrite, so the old file has to go first; an exception from fill
    // leaves it untouched.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        throw WriteError("cannot move the new dictionary to " + path.toStdString());
    }
}

} // namespace vellumora::dictionary
