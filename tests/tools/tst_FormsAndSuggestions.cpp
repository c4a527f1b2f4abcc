/*
 * Writes a ten-entry dictionary into a temporary directory once, then runs each data row as one
 * lookup on a newly opened store. Replies are flattened to strings, so order and matched form are
 * compared in one step. An observer also records the store's SQL in a list shared with the test,
 * which shows whether suggestions were sought even when none came back. The expected lists rest on
 * the fixture entries, so a change to those can alter several rows.
 */
#include "core/DictionaryStore.h"
#include "core/SearchKeys.h"
#include "core/StoreInstrumentation.h"
#include "core/TierStatements.h"
#include "tests/support/WaitForLookup.h"
#include "tests/tools/FixtureEntry.h"
#include "tools/DictionaryWriter.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vellumora;
using namespace vellumora::dictionary;

namespace {

// "war" is an English headword and a form of two German ones; "gehen" has forms that begin as
// it does; the LIKE characters stand in a headword and its form.
std::vector<DictionaryEntry> fixtureEntries()
{
    // The expected lists run from higher to lower number among similar matches: "ge" gives gehen
    // (8), geheim (5), Gehege (4), which is not alphabetical order.
    return {
        test::fixtureEntry(DictionaryLanguage::german, u"sein"_qs, 9, {u"war"_qs, u"ist"_qs}),
        test::fixtureEntry(DictionaryLanguage::english, u"war"_qs, 7),
        test::fixtureEntry(DictionaryLanguage::german, u"wahren"_qs, 3, {u"war"_qs}),
        test::fixtureEntry(DictionaryLanguage::german, u"gehen"_qs, 8,
                           {u"gehend"_qs, u"geht"_qs, u"gehst"_qs, u"gegangen"_qs, u"ging"_qs}),
        test::fixtureEntry(DictionaryLanguage::german, u"Gehege"_qs, 4),
        test::fixtureEntry(DictionaryLanguage::german, u"geheim"_qs, 5),
        test::fixtureEntry(DictionaryLanguage::german, u"100%ig"_qs, 2, {u"100%igen"_qs}),
        test::fixtureEntry(DictionaryLanguage::english, u"friend"_qs, 6),
        test::fixtureEntry(DictionaryLanguage::german, u"Freund"_qs, 7),
        test::fixtureEntry(DictionaryLanguage::english, u"accommodation"_qs, 3),
    };
}

QStringList described(const LookupReply& reply)
{
    QStringList list;
    for (const LookupResult& result : reply.results) {
        // An empty matchedForm means that no form led to the entry, so the id stands alone;
        // otherwise the text reads like "de/gehen via ging".
        list.append(result.matchedForm.isEmpty()
                        ? result.id()
                        : result.id() + QStringLiteral(" via ") + result.matchedForm);
    }
    return list;
}

} // namespace

// Lookups of a dictionary that keeps inflected forms: results found through a form name it,
// forms do not crowd prefix lists, and words that find nothing get suggestions.
class FormsAndSuggestionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formsFindTheirHeadwords_data();
    void formsFindTheirHeadwords();
    void suggestionsOnlyForWords_data();
    void suggestionsOnlyForWords();

private:
    // The default limit exceeds the ten entries of the fixture, so only rows that pass a smaller
    // one can have results cut off.
    LookupReply lookup(const QString& query, int resultLimit = 50);

    // Deletes the directory with the dictionary when the test object goes, so the file outlasts
    // every row.
    QTemporaryDir m_directory;
    QString m_path;
    // Held by shared_ptr because the observer given to each store keeps its own share, so the list
    // lives as long as any observer.
    std::shared_ptr<QStringList> m_statements = std::make_shared<QStringList>();
};

void FormsAndSuggestionsTest::initTestCase()
{
    m_path = m_directory.filePath(QStringLiteral("Dictionary.sqlite3"));
    writeDictionary(m_path, fixtureEntries());
}

LookupReply FormsAndSuggestionsTest::lookup(const QString& query, int resultLimit)
{
    // The limit is fixed at construction, so each lookup needs a store of its own.
    DictionaryStore store(resultLimit, 10, m_path,
                          {.statementObserver = [statements = m_statements](const QString& sql) {
                              statements->append(sql);
                          }});
    // Cleared after the store is opened and before the query, so statements of earlier lookups do
    // not count for this one.
    m_statements->clear();
    const std::optional<LookupReply> reply = test::waitForLookup(store, query);
    // QVERIFY cannot be used in a function that returns a value. Ending the program keeps a
    // missing answer from passing as an empty reply.
    if (!reply) {
        qFatal("lookup of '%s' did not answer", qPrintable(query));
    }
    return *reply;
}

void FormsAndSuggestionsTest::formsFindTheirHeadwords_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("resultLimit");
    QTest::addColumn<QStringList>("expected");

    // The headword written as the query was comes before those found through a form.
    QTest::newRow("a form that is a headword and a form of two")
        << "War" << 50 << QStringList{"en/war", "de/sein via war", "de/wahren via war"};
    QTest::newRow("past tense") << "ging" << 50 << QStringList{"de/gehen via ging"};
    QTest::newRow("beginning of a form") << "gegan" << 50 << QStringList{"de/gehen via gegangen"};
    // "100%igen" merely contains "ge": the substring tier finds it through its form.
    QTest::newRow("short beginnings do not list forms")
        << "ge" << 50
        << QStringList{"de/gehen", "de/geheim", "de/Gehege", "de/100%ig via 100%igen"};
    // Three headwords begin with "geh" and the limit is three. Listing gehend, geht or gehst as
    // results of their own would push one out.
    QTest::newRow("forms leave room for other headwords")
        << "geh" << 3 << QStringList{"de/gehen", "de/geheim", "de/Gehege"};
    // As a wildcard the percent would match here too, so this row needs the next one to prove that
    // it is taken literally.
    QTest::newRow("percent matches itself")
        << "0%igen" << 50 << QStringList{"de/100%ig via 100%igen"};
    // Read as a LIKE pattern, "1%n" would match "100%igen"; no entry contains those three
    // characters in a row.
    QTest::newRow("percent is no wildcard") << "1%n" << 50 << QStringList{};
}

void FormsAndSuggestionsTest::formsFindTheirHeadwords()
{
    QFETCH(QString, query);
    QFETCH(int, resultLimit);
    QFETCH(QStringList, expected);

    QCOMPARE(described(lookup(query, resultLimit)), expected);
}

void FormsAndSuggestionsTest::suggestionsOnlyForWords_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("areSuggestions");
    // Whether neighbouring spellings are looked for at all: only for what may be a word.
    QTest::addColumn<bool>("asksForSuggestions");

    // "freind" is one swap from friend and one changed letter from Freund. The blanks around it
    // must not reach the outcome.
    QTest::newRow("swapped letters")
        << " freind " << QStringList{"de/Freund", "en/friend"} << true << true;
    // One "c" and the "i" are missing, which makes the two edits.
    QTest::newRow("two edits in a long word")
        << "acommodaton" << QStringList{"en/accommodation"} << true << true;
    QTest::newRow("garbage") << "xqzt" << QStringList{} << false << true;
    QTest::newRow("two letters") << "fx" << QStringList{} << false << false;
    QTest::newRow("punctuation") << "%_%" << QStringList{} << false << false;
    QTest::newRow("full-text syntax") << "frei*d" << QStringList{} << false << true;
    // Made of letters alone, so its length is what sets it apart from a word.
    QTest::newRow("pasted text") << QString(100000, u'f') << QStringList{} << false << false;
}

void FormsAndSuggestionsTest::suggestionsOnlyForWords()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(bool, areSuggestions);
    QFETCH(bool, asksForSuggestions);

    const LookupReply reply = lookup(query);
    QCOMPARE(described(reply), expected);
    QCOMPARE(reply.outcome, areSuggestions ? LookupOutcome::suggestions(query.trimmed())
                                           : LookupOutcome::noMatch());
    // Compares whole statement texts. This tells "xqzt", which is searched for in vain, from "fx",
    // which is not searched for, though both replies are empty.
    QCOMPARE(m_statements->contains(statements::suggestedEntries), asksForSuggestions);
}

QTEST_GUILESS_MAIN(FormsAndSuggestionsTest)

#include "tst_FormsAndSuggestions.moc"
