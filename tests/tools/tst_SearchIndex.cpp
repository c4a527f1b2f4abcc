/*
 * Compares lookups through the dictionary's search index with lookups that do without it, on a
 * dictionary written once from made-up entries. One test runs the SQL statements directly and
 * compares their rows. The others go through DictionaryStore, record the SQL it runs with an
 * observer and compare the results with those of a store told never to use the index. The test
 * framework calls initTestCase before the tests, which all need the file it writes. The test of a
 * damaged index works on a copy, so the shared file stays intact.
 */
#include "core/DictionaryFile.h"
#include "core/DictionaryStore.h"
#include "core/SearchKeys.h"
#include "core/StoreInstrumentation.h"
#include "core/TierStatements.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LookupResults.h"
#include "tests/support/TierRows.h"
#include "tests/support/WaitForLookup.h"
#include "tests/tools/FixtureEntry.h"
#include "tools/DictionaryWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace vellumora;
using namespace vellumora::dictionary;

namespace {

constexpr int limit = 50;

// Headwords whose keys hold what LIKE patterns and full-text queries read as syntax, ties on
// score and headword, and a prefix shared by more keys than a sort of them all would be worth.
std::vector<DictionaryEntry> fixtureEntries()
{
    std::vector<DictionaryEntry> entries;
    const QStringList odd = {
        u"100%ig"_qs,         u"Unter_strich"_qs, u"Rück\\strich"_qs, u"\"quoted\" word"_qs,
        u"O'Brien"_qs,        u"AND"_qs,          u"sand and sea"_qs, u"NEAR(x, y)"_qs,
        u"fold:x"_qs,         u"a*b"_qs,          u"^hat"_qs,         u"Ärger"_qs,
        u"arger"_qs,          u"naïve"_qs,        u"Straße"_qs,       u"日本語"_qs,
        u"\U0001D538lpha"_qs, u"ab"_qs,           u"abc"_qs,          u"x"_qs,
    };
    for (qsizetype i = 0; i < odd.size(); ++i) {
        // Scores run from 0 to 4 and start again, so these headwords share scores: the first and
        // the sixth both get 0.
        entries.push_back(test::fixtureEntry(DictionaryLanguage::german, odd[i], double(i % 5)));
    }
    // Tied on score and headword, in both languages.
    entries.push_back(test::fixtureEntry(DictionaryLanguage::german, u"Tag"_qs, 3));
    entries.push_back(test::fixtureEntry(DictionaryLanguage::english, u"tag"_qs, 3));
    entries.push_back(test::fixtureEntry(DictionaryLanguage::english, u"Tag"_qs, 3));
    // Enough keys beginning with "pre" for the store to read that prefix in score order (2,500).
    // Scores out of key order, some shared, so that score order and key order disagree; the
    // capitals make headword order and key order disagree among equal scores.
    for (int i = 0; i < 4200; ++i) {
        // The number is padded to four digits, so the order of the keys follows i. For i = 7 this
        // gives the English "pre0007" with (7 * 7919) % 601 / 10 = 14.1. The scores repeat after
        // 601 entries, so i = 608 ties with it.
        entries.push_back(test::fixtureEntry(
            i % 2 == 0 ? DictionaryLanguage::german : DictionaryLanguage::english,
            QString::fromLatin1(i % 3 == 0 ? "Pre%1" : "pre%1").arg(i, 4, 10, QLatin1Char('0')),
            double((i * 7919) % 601) / 10.0));
    }
    return entries;
}

// Drops the error text of a failed opening; callers learn only that there is no database.
std::optional<SQLiteDatabase> open(const QString& path)
{
    auto opened = openDatabase(path);
    if (auto* database = std::get_if<SQLiteDatabase>(&opened)) {
        return std::move(*database);
    }
    return std::nullopt;
}

} // namespace

// The statements that read through the search index against the ones every database answers,
// on a small dictionary written by the builder.
class SearchIndexTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void indexedStatementsGiveThePlainRows_data();
    void indexedStatementsGiveThePlainRows();
    void storeReadsThroughTheIndex_data();
    void storeReadsThroughTheIndex();
    void damagedIndexIsLoggedOnceAndLeftAlone();

private:
    // Deleted with the test object, together with the shared dictionary and the damaged copy.
    QTemporaryDir m_directory;
    QString m_path;
};

void SearchIndexTest::initTestCase()
{
    m_path = m_directory.filePath(QStringLiteral("Dictionary.sqlite3"));
    writeDictionary(m_path, fixtureEntries());
}

void SearchIndexTest::indexedStatementsGiveThePlainRows_data()
{
    QTest::addColumn<QString>("key");

    // Mostly pieces of the fixture's headwords, such as "re1" from inside "pre1000". "abcd" and
    // "zzz" occur in none, so the comparison also covers empty results.
    const QStringList keys = {
        u"p"_qs,    u"pr"_qs,     u"pre"_qs,    u"pre1"_qs,         u"re1"_qs,      u"e12"_qs,
        u"0"_qs,    u"%"_qs,      u"_"_qs,      u"\\"_qs,           u"0%i"_qs,      u"n_e"_qs,
        u"k\\s"_qs, u"\""_qs,     u"\"quo"_qs,  u"d\" w"_qs,        u"'"_qs,        u"o'b"_qs,
        u"and"_qs,  u"and \""_qs, u"near("_qs,  u"fold:"_qs,        u"d:x"_qs,      u"a*b"_qs,
        u"*"_qs,    u"^ha"_qs,    u"ärg"_qs,    u"arg"_qs,          u"ive"_qs,      u"aïv"_qs,
        u"ss"_qs,   u"本語"_qs,   u"日本語"_qs, u"\U0001D538lp"_qs, u"ta"_qs,       u"tag"_qs,
        u"ab"_qs,   u"abc"_qs,    u"abcd"_qs,   u"zzz"_qs,          u"a\u0000b"_qs, u" "_qs,
    };
    for (const QString& key : keys) {
        // The row's name ends at the first null character, so the key holding one shows up as "a";
        // the key itself keeps its full length.
        QTest::newRow(qPrintable(key)) << key;
    }
    // Named by hand, because the loop above would make the whole key the row's name.
    QTest::newRow("100,000 characters") << QString(100000, u'e');
}

void SearchIndexTest::indexedStatementsGiveThePlainRows()
{
    QFETCH(QString, key);
    const std::optional<SQLiteDatabase> database = open(m_path);
    QVERIFY(database);

    const auto plainPrefix = test::tierRows(*database, statements::prefix, key, limit);
    const auto rankedPrefix = test::tierRows(*database, statements::rankedPrefix, key, limit);
    const std::optional<QString> prefixDifference =
        test::tierRowsDifference(plainPrefix, rankedPrefix, limit);
    // The message may be evaluated even when the check passes, so value_or replaces a dereference
    // of the empty optional.
    QVERIFY2(!prefixDifference, qPrintable(prefixDifference.value_or(QString())));

    const std::optional<QString> match = statements::trigramQuery(key);
    // Some keys cannot be put as a trigram query. There is then no indexed statement to compare,
    // and the row ends after its prefix check.
    if (!match) {
        return;
    }
    const QString pattern = statements::likePattern(key);
    // Both statements get the same LIKE pattern; the indexed one takes the trigram query as well.
    const auto plainSubstring = test::tierRows(*database, statements::substring, pattern, limit);
    const auto indexedSubstring =
        test::tierRows(*database, statements::indexedSubstring, pattern, limit, match);
    const std::optional<QString> substringDifference =
        test::tierRowsDifference(plainSubstring, indexedSubstring, limit);
    QVERIFY2(!substringDifference, qPrintable(substringDifference.value_or(QString())));
}

void SearchIndexTest::storeReadsThroughTheIndex_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedStatement");

    // All 4,200 numbered headwords begin with this letter, more than the 2,500 from which the
    // store reads a prefix in score order.
    QTest::newRow("common prefix") << u"P"_qs << statements::rankedPrefix;
    // Occurs inside headwords such as "pre1201", so the prefix statements cannot find those.
    QTest::newRow("substring") << u"e12"_qs << statements::indexedSubstring;
    QTest::newRow("substring with syntax") << u"d:x"_qs << statements::indexedSubstring;
    // The store may use the index here, yet has to fall back to the plain statement.
    QTest::newRow("too long for a word") << QString(300, u'e') << statements::substring;
}

void SearchIndexTest::storeReadsThroughTheIndex()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedStatement);
    // Starts before the stores are built, so that messages from opening the dictionary count too.
    const test::LogCapture log;
    DictionaryStore plain(limit, 10, m_path,
                          {.searchIndexUse = SearchIndexUse::never, .statementObserver = {}});
    // The observer holds its own share of the list, which therefore lives as long as the callback
    // does.
    const auto ran = std::make_shared<QStringList>();
    DictionaryStore indexed(limit, 10, m_path,
                            {.statementObserver = [ran](const QString& sql) { ran->append(sql); }});

    const std::optional<LookupReply> expected = test::waitForLookup(plain, query);
    const std::optional<LookupReply> actual = test::waitForLookup(indexed, query);
    QVERIFY(expected && actual);
    QCOMPARE(test::resultIds(*actual), test::resultIds(*expected));
    // Equal results do not show which way they were found, so the recorded SQL has to hold the
    // expected statement.
    QVERIFY2(ran->contains(expectedStatement), qPrintable(ran->join(u"\n---\n"_qs)));
    // A store whose index fails still answers correctly but logs the failure, so an empty log
    // shows that the index itself gave the rows.
    QVERIFY(log.messages().empty());
}

void SearchIndexTest::damagedIndexIsLoggedOnceAndLeftAlone()
{
    // A hand-edited file: the trigram index is declared but its data is gone.
    const QString damaged = m_directory.filePath(QStringLiteral("Damaged.sqlite3"));
    QVERIFY(QFile::copy(m_path, damaged));
    {
        // The block closes this connection before the store opens the file.
        sqlite3* handle = nullptr;
        QCOMPARE(sqlite3_open(damaged.toUtf8().constData(), &handle), SQLITE_OK);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> connection(handle, &sqlite3_close);
        // FTS5 keeps an index in shadow tables named after the virtual table. Without this one the
        // declaration of key_trigram remains, and reading through it fails.
        QCOMPARE(sqlite3_exec(handle, "DROP TABLE key_trigram_data", nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    const test::LogCapture log;
    DictionaryStore plain(limit, 10, m_path,
                          {.searchIndexUse = SearchIndexUse::never, .statementObserver = {}});
    const auto ran = std::make_shared<QStringList>();
    DictionaryStore store(limit, 10, damaged,
                          {.statementObserver = [ran](const QString& sql) { ran->append(sql); }});

    const std::optional<LookupReply> first = test::waitForLookup(store, u"e12"_qs);
    const std::optional<LookupReply> expected = test::waitForLookup(plain, u"e12"_qs);
    QVERIFY(first && expected);
    // The lookup that meets the damage still gives the full results.
    QCOMPARE(test::resultIds(*first), test::resultIds(*expected));
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 2);
    // What follows the colon is the text of the error, so only the beginning is compared.
    QVERIFY2(lines[0].startsWith(u"DictionaryStore|error|Lookup tier failed for 'e12': "_qs),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], u"DictionaryStore|error|The dictionary's search index failed; lookups "
                       "read every key from now on."_qs);

    // Leaves only the statements of the second lookup in the list.
    ran->clear();
    const std::optional<LookupReply> second = test::waitForLookup(store, u"re1"_qs);
    QVERIFY(second && !second->results.isEmpty());
    // Still the two messages of the first lookup: the failure is not reported again.
    QCOMPARE(log.messages().size(), std::size_t(2));
    // The plain statements in the order of the tiers: the store no longer tries the index.
    QCOMPARE(*ran, (QStringList{statements::exact, statements::prefix, statements::substring}));
}

QTEST_GUILESS_MAIN(SearchIndexTest)

#include "tst_SearchIndex.moc"
