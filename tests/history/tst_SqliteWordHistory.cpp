/*
 * Runs SqliteWordHistory against real database files, in a new temporary folder for each test.
 * Changes are handed to the store without waiting, and asking for the entries afterwards gives an
 * answer that includes them, so the helpers that wait for this answer also serve to let earlier
 * writes finish. Where the file itself matters, the tests read its bytes or open it over a
 * connection of their own, mostly once the store is closed. The executable has a second role: the
 * kill test starts it again as a writer that records lookups until it is killed.
 */
#include "core/SQLiteDatabase.h"
#include "history/SqliteWordHistory.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace vellumora;

namespace {

// The kill test passes this with the database path after it, and main() looks for exactly these
// two arguments.
const char* const writerArgument = "--write-lookups";
// Lets the writer end by itself if nobody kills it. It has to stay well above killAfterCommitted,
// because the kill test fails if the writer gets this far.
constexpr int writerLookups = 1000;
// With 1000 lookups to write, this leaves 700 for the time between reading the report and the kill
// taking effect.
constexpr int killAfterCommitted = 300;

// Filled in by position, so it depends on the order of LookupResult's fields; the last two stay
// empty.
LookupResult result(DictionaryLanguage lang, const QString& headword,
                    const QList<QString>& translations = {})
{
    return LookupResult{lang, headword, translations, {}, {}};
}

// The query is what was typed, and the result's headword is what it led to: "haus" and "Hau" can
// both count for "Haus".
LookupRecord lookup(const QString& query, const LookupResult& first, const QDateTime& when)
{
    return LookupRecord{query, first, when};
}

// A fixed local time, so that order and equality do not depend on the clock: at(5) is 300 seconds
// after 9:00, which is 9:05.
QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(60 * minute);
}

// Waits for the worker's answer; a store that never answers fails the whole run.
QList<WordListEntry> answerOf(const std::function<void(WordHistory::EntriesCompletion)>& ask)
{
    // Optional, because an empty list is a valid answer and must differ from none so far. The
    // callback writes to this local variable, which is sound because the function either returns
    // after the answer or ends the process.
    std::optional<QList<WordListEntry>> answer;
    ask([&answer](QList<WordListEntry> entries) { answer = std::move(entries); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000)) {
        qFatal("the history did not answer");
    }
    return *answer;
}

// Doubles as a barrier: changes made on the same history before this call are in the answer, and
// their signals have been delivered.
QList<WordListEntry> allEntries(WordHistory& history)
{
    return answerOf([&history](auto completion) { history.entries(std::move(completion)); });
}

QList<WordListEntry> recentEntries(WordHistory& history, int limit)
{
    return answerOf(
        [&history, limit](auto completion) { history.recent(limit, std::move(completion)); });
}

// Returns a copy, so the result may outlive the list; nullopt if no entry has this id.
std::optional<WordListEntry> entryWithId(const QList<WordListEntry>& entries, const QString& id)
{
    for (const WordListEntry& entry : entries) {
        if (entry.id() == id) {
            return entry;
        }
    }
    return std::nullopt;
}

// Keeps the order of the entries, so comparing with an expected list checks the order too.
QStringList idsOf(const QList<WordListEntry>& entries)
{
    QStringList ids;
    for (const WordListEntry& entry : entries) {
        ids.append(entry.id());
    }
    return ids;
}

// Creates the database if there is none yet, which the tests with a foreign file and a newer
// schema build on. Failing to open ends the whole run, so callers need no check.
SQLiteDatabase openDirectly(const QString& path)
{
    auto opened = SQLiteDatabase::openForWriting(path);
    if (auto* error = std::get_if<SQLiteDatabase::QueryError>(&opened)) {
        qFatal("could not open %s: %s", qPrintable(path), error->what());
    }
    return std::move(std::get<SQLiteDatabase>(opened));
}

// -1 stands for a query without an integer result. The connection is a temporary and does not
// outlast the statement.
qint64 integerOf(const QString& path, const QString& sql)
{
    return openDirectly(path).fetchInteger(Statement(sql)).value_or(-1);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because QVERIFY and QCOMPARE leave a function with a bare return. They leave
// this helper alone: the test is marked as failed, but its own code runs on.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The pattern starts with the file name that init() chooses, so the two have to change together.
QStringList setAsideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("history.sqlite3.damaged-*")}, QDir::Files);
}

// The child of killMidWayLosesAtMostTheLookupInFlight: records one lookup after the other, each
// once the previous one is written, and reports every one written on standard output.
int writeLookups(const QString& path)
{
    SqliteWordHistory history(path);
    int committed = 0;
    const auto recordNext = [&history, &committed] {
        // A new headword for each lookup (word0, word1 and so on) makes each write add a row, so
        // the kill test can compare the number of rows with the number of reports.
        const QString headword = QStringLiteral("word%1").arg(committed);
        history.record(lookup(headword, result(DictionaryLanguage::english, headword, {"Wort"}),
                              QDateTime::currentDateTimeUtc()));
    };
    // The first answer comes once the database is open, after its own change signal.
    history.entries([&history, &committed, recordNext](const QList<WordListEntry>&) {
        // Connected any earlier, this would count the signal of the open as a first commit, and
        // the reports would run one ahead of the rows.
        QObject::connect(&history, &WordHistory::changed, &history, [&committed, recordNext] {
            ++committed;
            std::printf("committed %d\n", committed);
            // Standard output is a pipe here and buffered in blocks; without the flush, reports
            // would sit in the buffer and be lost with the kill.
            std::fflush(stdout);
            if (committed == writerLookups) {
                QCoreApplication::quit();
            } else {
                // Starting the next lookup from the signal of the previous one keeps at most one
                // in flight, which is what lets the kill test allow for a single row more than was
                // reported.
                recordNext();
            }
        });
        recordNext();
    });
    return QCoreApplication::exec();
}

} // namespace

class SqliteWordHistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init();

    void recordCountsLookupsPerHeadword();
    void recentIsNewestFirstAndLimited();
    void answersAfterTheCallReturns();
    void starAnswersAtOnceAndPersists();
    void unstarKeepsLookedUpWordsOnly();
    void clearKeepsStarredWords();
    void removeTakesWordOffBoth();
    void reopenKeepsEverythingWithSchemaVersion();
    void unreadableFileIsSetAsideOnce_data();
    void unreadableFileIsSetAsideOnce();
    void newerSchemaIsLeftUntouched();
    void unwritableFolderMakesHistoryUnavailable_data();
    void unwritableFolderMakesHistoryUnavailable();
    void hundredThousandStarredWords();
    void killMidWayLosesAtMostTheLookupInFlight();

private:
    // Optional so that init() can replace it: emplace destroys the folder of the previous test,
    // and its files with it, before making the new one.
    std::optional<QTemporaryDir> m_folder;
    QString m_path;
};

void SqliteWordHistoryTest::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    // Names the file without creating it; a test that needs something there first has to write it.
    m_path = m_folder->filePath(QStringLiteral("history.sqlite3"));
}

void SqliteWordHistoryTest::recordCountsLookupsPerHeadword()
{
    SqliteWordHistory history(m_path);
    // In place before the event loop runs, so that it also sees the signal of the open.
    QSignalSpy changed(&history, &WordHistory::changed);
    const LookupResult haus = result(DictionaryLanguage::german, QStringLiteral("Haus"),
                                     {QStringLiteral("house"), QStringLiteral("home")});
    // Two different queries lead to the same headword, so they share one entry: count 2, first
    // lookup at minute 0, last at minute 5, and "Hau" as the last query.
    history.record(lookup(QStringLiteral("haus"), haus, at(0)));
    history.record(lookup(QStringLiteral("Hau"), haus, at(5)));
    history.record(lookup(
        QStringLiteral("house"),
        result(DictionaryLanguage::english, QStringLiteral("house"), {QStringLiteral("Haus {n}")}),
        at(7)));

    const QList<WordListEntry> entries = allEntries(history);
    QCOMPARE(entries.size(), 2);
    const std::optional<WordListEntry> entry = entryWithId(entries, QStringLiteral("de/Haus"));
    QVERIFY(entry);
    QCOMPARE(entry->lookupCount, 2);
    QCOMPARE(entry->firstLookedUp, at(0));
    QCOMPARE(entry->lastLookedUp, at(5));
    QCOMPARE(entry->lastQuery, QStringLiteral("Hau"));
    QCOMPARE(entry->translations, haus.translations);
    QVERIFY(!entry->starred);
    QCOMPARE(entryWithId(entries, QStringLiteral("en/house"))->lookupCount, 1);
    // The open and each of the three writes.
    QCOMPARE(changed.size(), 4);
}

void SqliteWordHistoryTest::recentIsNewestFirstAndLimited()
{
    SqliteWordHistory history(m_path);
    const QStringList headwords{QStringLiteral("eins"), QStringLiteral("zwei"),
                                QStringLiteral("drei"), QStringLiteral("vier")};
    for (int i = 0; i < headwords.size(); ++i) {
        history.record(
            lookup(headwords[i], result(DictionaryLanguage::german, headwords[i]), at(i)));
    }
    // Looked up again: first once more.
    history.record(lookup(QStringLiteral("eins"),
                          result(DictionaryLanguage::german, QStringLiteral("eins")), at(10)));
    // Starred only: never looked up, so not recent.
    history.setStarred(result(DictionaryLanguage::german, QStringLiteral("fünf")), true);

    // By last lookup the order is eins (minute 10), vier (3), drei (2), zwei (1). The limit of 3
    // cuts off zwei, and eins appears once although it was recorded twice.
    QCOMPARE(idsOf(recentEntries(history, 3)),
             QStringList({QStringLiteral("de/eins"), QStringLiteral("de/vier"),
                          QStringLiteral("de/drei")}));
    // A limit above the number of words gives what there is: four, as fünf is starred but was
    // never looked up.
    QCOMPARE(recentEntries(history, 10).size(), 4);
    QCOMPARE(recentEntries(history, 0).size(), 0);
}

void SqliteWordHistoryTest::answersAfterTheCallReturns()
{
    SqliteWordHistory history(m_path);
    bool answered = false;
    history.entries([&answered](const QList<WordListEntry>&) { answered = true; });
    // Has to come before anything that runs the event loop. It shows that the callback is not made
    // from within entries(), so a caller can finish its own work first.
    QVERIFY(!answered);
    QTRY_VERIFY(answered);
}

void SqliteWordHistoryTest::starAnswersAtOnceAndPersists()
{
    const LookupResult haus =
        result(DictionaryLanguage::german, QStringLiteral("Haus"), {QStringLiteral("house")});
    {
        // The inner scope closes this store before the second one opens the same file, so the star
        // seen there has to come from the file.
        SqliteWordHistory history(m_path);
        history.setStarred(haus, true);
        // Asked without running the event loop in between, so the answer cannot wait for the
        // database.
        QVERIFY(history.isStarred(QStringLiteral("de/Haus")));
        // The language is part of the id, so the same headword in English is another word.
        QVERIFY(!history.isStarred(QStringLiteral("en/Haus")));
        const QList<WordListEntry> entries = allEntries(history);
        QCOMPARE(entries.size(), 1);
        QVERIFY(entries.front().starred);
        QCOMPARE(entries.front().lookupCount, 0);
        QCOMPARE(entries.front().translations, haus.translations);
        // A word that was never looked up has an invalid date, not some early one.
        QVERIFY(!entries.front().lastLookedUp.isValid());
    }
    SqliteWordHistory reopened(m_path);
    // A store that has just been created does not know the stars until the file has been read,
    // hence the waiting check.
    QTRY_VERIFY(reopened.isStarred(QStringLiteral("de/Haus")));
}

void SqliteWordHistoryTest::unstarKeepsLookedUpWordsOnly()
{
    SqliteWordHistory history(m_path);
    const LookupResult looked =
        result(DictionaryLanguage::german, QStringLiteral("Baum"), {QStringLiteral("tree")});
    const LookupResult onlyStarred =
        result(DictionaryLanguage::english, QStringLiteral("tree"), {QStringLiteral("Baum {m}")});
    // One word is looked up and starred, the other starred only. With both stars gone, the lookup
    // keeps the first in the list, and nothing is left to keep the second.
    history.record(lookup(QStringLiteral("baum"), looked, at(0)));
    history.setStarred(looked, true);
    history.setStarred(onlyStarred, true);
    history.setStarred(looked, false);
    history.setStarred(onlyStarred, false);
    QVERIFY(!history.isStarred(looked.id()));
    QVERIFY(!history.isStarred(onlyStarred.id()));

    const QList<WordListEntry> entries = allEntries(history);
    QCOMPARE(idsOf(entries), QStringList{looked.id()});
    QVERIFY(!entries.front().starred);
    QCOMPARE(entries.front().lookupCount, 1);
}

void SqliteWordHistoryTest::clearKeepsStarredWords()
{
    SqliteWordHistory history(m_path);
    const LookupResult kept =
        result(DictionaryLanguage::german, QStringLiteral("Wald"), {QStringLiteral("forest")});
    history.record(lookup(QStringLiteral("wald"), kept, at(0)));
    history.record(lookup(QStringLiteral("see"),
                          result(DictionaryLanguage::english, QStringLiteral("see")), at(1)));
    history.setStarred(kept, true);
    history.clearHistory();

    // The star keeps the word and its translations, but what the lookup added is reset: count,
    // both dates and the last query. The unstarred word is gone altogether.
    const QList<WordListEntry> entries = allEntries(history);
    QCOMPARE(idsOf(entries), QStringList{kept.id()});
    const WordListEntry& entry = entries.front();
    QVERIFY(entry.starred);
    QCOMPARE(entry.lookupCount, 0);
    QVERIFY(!entry.firstLookedUp.isValid());
    QVERIFY(!entry.lastLookedUp.isValid());
    QVERIFY(entry.lastQuery.isEmpty());
    QCOMPARE(entry.translations, kept.translations);
    // Without a lookup the word is no longer recent, although it is still in the full list.
    QVERIFY(recentEntries(history, 10).isEmpty());
    QVERIFY(history.isStarred(kept.id()));
}

void SqliteWordHistoryTest::removeTakesWordOffBoth()
{
    SqliteWordHistory history(m_path);
    // Both have the same headword and differ in language, so a removal that matched the headword
    // alone would take both.
    const LookupResult gone = result(DictionaryLanguage::german, QStringLiteral("Haus"));
    const LookupResult stays = result(DictionaryLanguage::english, QStringLiteral("Haus"));
    history.record(lookup(QStringLiteral("haus"), gone, at(0)));
    history.record(lookup(QStringLiteral("haus"), stays, at(1)));
    // Looked up and starred, so the removal has to undo both; either one left over would keep the
    // word in the list.
    history.setStarred(gone, true);
    history.remove(gone.id());
    // Not an id: ignored.
    history.remove(QStringLiteral("Haus"));
    QVERIFY(!history.isStarred(gone.id()));
    QCOMPARE(idsOf(allEntries(history)), QStringList{stays.id()});
}

void SqliteWordHistoryTest::reopenKeepsEverythingWithSchemaVersion()
{
    const LookupResult haus = result(DictionaryLanguage::german, QStringLiteral("Haus"),
                                     {QStringLiteral("house"), QStringLiteral("home")});
    QList<WordListEntry> before;
    {
        SqliteWordHistory history(m_path);
        history.record(lookup(QStringLiteral("haus"), haus, at(0)));
        history.setStarred(haus, true);
        // Also waits until the lookup and the star are written, before the end of the scope closes
        // the store.
        before = allEntries(history);
    }
    QCOMPARE(integerOf(m_path, QStringLiteral("PRAGMA user_version")),
             qint64(SqliteWordHistory::schemaVersion));
    // SQLite keeps the WAL mode in the database file, so a connection opened later reports it too.
    QCOMPARE(openDirectly(m_path).fetchTexts(Statement(QStringLiteral("PRAGMA journal_mode"))),
             std::vector<QStringList>{{QStringLiteral("wal")}});

    SqliteWordHistory reopened(m_path);
    const QList<WordListEntry> after = allEntries(reopened);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.front().id(), before.front().id());
    // Opening the file again must not count as a lookup.
    QCOMPARE(after.front().lookupCount, 1);
    QCOMPARE(after.front().firstLookedUp, at(0));
    QCOMPARE(after.front().translations, haus.translations);
    QVERIFY(after.front().starred);
    QVERIFY(reopened.isStarred(haus.id()));
    // An ordinary reopening gives neither a reason for being unavailable nor a notice, unlike the
    // damaged and newer files in the tests below.
    QVERIFY(!reopened.unavailableReason());
    QVERIFY(!reopened.takeNotice());
}

void SqliteWordHistoryTest::unreadableFileIsSetAsideOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << QStringLiteral("text");
    QTest::newRow("history with a damaged header") << QStringLiteral("header");
    QTest::newRow("another program's database") << QStringLiteral("foreign");
}

void SqliteWordHistoryTest::unreadableFileIsSetAsideOnce()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("text")) {
        // 11 bytes 500 times over make 5500, far more than the 100 bytes of an SQLite header, so
        // the file is not taken for an empty or cut off database.
        writeFile(m_path, QByteArray("Haus\thouse\n").repeated(500));
    } else if (kind == QLatin1String("header")) {
        {
            SqliteWordHistory history(m_path);
            history.record(lookup(QStringLiteral("haus"),
                                  result(DictionaryLanguage::german, QStringLiteral("Haus")),
                                  at(0)));
        }
        QByteArray contents = contentsOf(m_path);
        // Makes sure that the closed store left at least a full SQLite header in the main file, so
        // that there is something to damage.
        QVERIFY(contents.size() > 100);
        // The first 16 bytes of an SQLite file identify its format. They are replaced by as many
        // others, so the rest of the file stays intact and in place.
        contents.replace(0, 16, QByteArray(16, 'x'));
        writeFile(m_path, contents);
    } else {
        // A sound SQLite file that lacks the history's own table: SQLite opens it without
        // complaint, so the store has to tell from the contents that it is not a history.
        openDirectly(m_path).execute(
            Statement(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)")));
    }
    // Read after the connections above are gone and before the store under test opens the path.
    const QByteArray original = contentsOf(m_path);

    // Set up before the store, so that messages logged while it opens the file are caught.
    test::LogCapture log;
    SqliteWordHistory history(m_path);
    QSignalSpy noticeRaised(&history, &WordHistory::noticeRaised);
    // Recorded at once, without waiting for the open. The lookup must still end up in the new file
    // that takes the place of the one set aside.
    history.record(lookup(QStringLiteral("neu"),
                          result(DictionaryLanguage::german, QStringLiteral("neu")), at(1)));
    QCOMPARE(idsOf(allEntries(history)), QStringList{QStringLiteral("de/neu")});

    QVERIFY(!history.unavailableReason());
    QCOMPARE(noticeRaised.size(), 1);
    const std::optional<QString> notice = history.takeNotice();
    QVERIFY(notice);
    const QStringList setAside = setAsideFiles(m_folder->path());
    QCOMPARE(setAside.size(), 1);
    QVERIFY2(notice->contains(setAside.front()), qPrintable(*notice));
    // Taking the notice uses it up, so the user is not told twice.
    QVERIFY(!history.takeNotice());
    // The old file has to be kept byte for byte, under its new name.
    QCOMPARE(contentsOf(m_folder->filePath(setAside.front())), original);
    QVERIFY2(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("moved aside")),
             qPrintable(log.lines().join(QLatin1Char('\n'))));
}

void SqliteWordHistoryTest::newerSchemaIsLeftUntouched()
{
    {
        // The scope ends this connection before the bytes are read for comparison. The table has
        // the history's name but an unknown column, and the version is set far ahead.
        const SQLiteDatabase database = openDirectly(m_path);
        database.execute(Statement(QStringLiteral(
            "CREATE TABLE word (lang TEXT, headword TEXT, meaning_of_the_future BLOB)")));
        database.execute(
            Statement(QStringLiteral("INSERT INTO word VALUES ('de', 'Haus', x'00ff')")));
        database.execute(Statement(QStringLiteral("PRAGMA user_version = 99")));
    }
    const QByteArray original = contentsOf(m_path);

    SqliteWordHistory history(m_path);
    QSignalSpy availabilityChanged(&history, &WordHistory::availabilityChanged);
    QVERIFY(allEntries(history).isEmpty());
    // Waiting for the entries has let the open finish, so the signal has arrived by now, and it
    // must have come once.
    QCOMPARE(availabilityChanged.size(), 1);
    QVERIFY(history.unavailableReason());
    QVERIFY2(history.unavailableReason()->contains(QStringLiteral("newer version")),
             qPrintable(*history.unavailableReason()));

    const LookupResult haus = result(DictionaryLanguage::german, QStringLiteral("Haus"));
    // Changes to a history that is not available are dropped. Even the star, which otherwise
    // answers at once, must not show.
    history.record(lookup(QStringLiteral("haus"), haus, at(0)));
    history.setStarred(haus, true);
    history.clearHistory();
    QVERIFY(!history.isStarred(haus.id()));
    // Waits for the worker as well, so a write attempted by the calls above would be in the file
    // before its bytes are compared.
    QVERIFY(allEntries(history).isEmpty());
    QVERIFY(!history.takeNotice());
    QCOMPARE(contentsOf(m_path), original);
    QVERIFY(setAsideFiles(m_folder->path()).isEmpty());
}

void SqliteWordHistoryTest::unwritableFolderMakesHistoryUnavailable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("folder is a file") << QStringLiteral("file");
    QTest::newRow("kernel's folder") << QStringLiteral("proc");
}

void SqliteWordHistoryTest::unwritableFolderMakesHistoryUnavailable()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("read-only")) {
        if (geteuid() == 0) {
            // The rows with a file as folder and with /proc do not depend on permissions, so they
            // still cover the superuser.
            QSKIP("Permissions do not hold the superuser back; see the other rows.");
        }
        const QString folder = m_folder->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        // Without the write permission the folder can be entered and listed, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        path = folder + QStringLiteral("/history.sqlite3");
    } else if (kind == QLatin1String("file")) {
        // A plain file stands where the path needs a folder, so the folders below it cannot be
        // created either.
        writeFile(m_folder->filePath(QStringLiteral("plain")), "not a folder");
        path = m_folder->filePath(QStringLiteral("plain/vellumora/history.sqlite3"));
    } else {
        // The kernel's proc file system does not let programs create files, whatever rights they
        // have.
        path = QStringLiteral("/proc/self/history.sqlite3");
    }

    SqliteWordHistory history(path);
    QSignalSpy availabilityChanged(&history, &WordHistory::availabilityChanged);
    const LookupResult haus = result(DictionaryLanguage::german, QStringLiteral("Haus"));
    // These two calls come before the failure to open is known, so the star may first be accepted
    // and has to be withdrawn afterwards.
    history.record(lookup(QStringLiteral("haus"), haus, at(0)));
    history.setStarred(haus, true);
    QVERIFY(allEntries(history).isEmpty());
    QVERIFY(recentEntries(history, 5).isEmpty());
    QCOMPARE(availabilityChanged.size(), 1);
    QVERIFY(history.unavailableReason());
    QVERIFY(!history.isStarred(haus.id()));
    // The same once the failure is known: the star must not be accepted even for a moment, and the
    // other changes must do no harm.
    history.setStarred(haus, true);
    history.remove(haus.id());
    history.clearHistory();
    QVERIFY(!history.isStarred(haus.id()));
    QVERIFY(!QFileInfo::exists(path));
}

void SqliteWordHistoryTest::hundredThousandStarredWords()
{
    constexpr int count = 100000;
    {
        // The schema from the store itself, the rows in one statement, to keep the test quick.
        SqliteWordHistory history(m_path);
        // Waits until the store has created its tables; the insert below needs them.
        QVERIFY(allEntries(history).isEmpty());
    }
    // The recursion goes on while i + 1 is below 100000, so i runs from 0 to 99999 and the words
    // from Wort0 to Wort99999. Translations are stored as a JSON array, and the columns not named
    // here take their defaults.
    openDirectly(m_path).execute(
        Statement(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i + 1 < :count) "
                                 "INSERT INTO word (lang, headword, translations, starred) "
                                 "SELECT 'de', 'Wort' || i, '[\"word\"]', 1 FROM n"))
            .bindInt(":count", count));

    SqliteWordHistory history(m_path);
    const QList<WordListEntry> entries = allEntries(history);
    QCOMPARE(entries.size(), count);
    // The first and the last word, and the one just past the end. Waiting for the entries above
    // has made sure that the stars are loaded.
    QVERIFY(history.isStarred(QStringLiteral("de/Wort0")));
    QVERIFY(history.isStarred(QStringLiteral("de/Wort99999")));
    QVERIFY(!history.isStarred(QStringLiteral("de/Wort100000")));
    const LookupResult last = result(DictionaryLanguage::german, QStringLiteral("Wort99999"));
    history.setStarred(last, false);
    QVERIFY(!history.isStarred(last.id()));
    // The word was starred but never looked up, so taking the star away removes it: 99999 remain.
    QCOMPARE(allEntries(history).size(), count - 1);
}

void SqliteWordHistoryTest::killMidWayLosesAtMostTheLookupInFlight()
{
    QProcess writer;
    // Passes the writer's error messages on to the test's own standard error, while standard
    // output stays readable for the reports.
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(writerArgument), m_path});
    QVERIFY(writer.waitForStarted());

    int reported = 0;
    // Reads complete lines only and leaves a partial one for the next call. The number starts
    // after the 10 characters of "committed ", so "committed 300" gives 300; the last report
    // counts.
    const auto readReports = [&writer, &reported] {
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (line.startsWith("committed ")) {
                reported = line.mid(10).toInt();
            }
        }
    };
    // Also ends when the writer stops by itself; the two checks below then tell why.
    while (reported < killAfterCommitted && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(30000);
        readReports();
    }
    QVERIFY2(reported >= killAfterCommitted, "the writer stopped before it was killed");
    QVERIFY2(reported < writerLookups, "the writer finished before it was killed");
    // Ends the process at once on Unix: it cannot close the database or finish a write.
    writer.kill();
    QVERIFY(writer.waitForFinished());
    // Picks up reports that were still in the pipe. If 300 were read before the kill and 312 had
    // been written, the file holds 312 or 313 rows, and comparing with 300 would fail.
    readReports();

    {
        const SQLiteDatabase database = openDirectly(m_path);
        // SQLite answers with the single row "ok" if it finds no damage. Opening the file has
        // already recovered what the killed process left in the write-ahead log.
        QCOMPARE(database.fetchTexts(Statement(QStringLiteral("PRAGMA integrity_check"))),
                 std::vector<QStringList>{{QStringLiteral("ok")}});
        const qint64 rows =
            database.fetchInteger(Statement(QStringLiteral("SELECT count(*) FROM word")))
                .value_or(0);
        // Every lookup reported as written is there; the one in flight may be too.
        QVERIFY2(rows == reported || rows == reported + 1,
                 qPrintable(QStringLiteral("%1 rows, %2 reported").arg(rows).arg(reported)));
    }
    SqliteWordHistory reopened(m_path);
    // At least, not exactly, because the lookup in flight may have been written without being
    // reported.
    QVERIFY(allEntries(reopened).size() >= reported);
    // Being killed is no damage: the file must be used as it is, not set aside.
    QVERIFY(!reopened.takeNotice());
    QVERIFY(!reopened.unavailableReason());
}

int main(int argc, char** argv)
{
    // Both roles need it: the tests and the writer run an event loop, and the kill test asks it
    // for the path of this executable.
    QCoreApplication application(argc, argv);
    // Checked before Qt Test sees the arguments, as it would reject an option it does not know.
    if (argc == 3 && qstrcmp(argv[1], writerArgument) == 0) {
        return writeLookups(QString::fromLocal8Bit(argv[2]));
    }
    SqliteWordHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SqliteWordHistory.moc"
