/*
 * Tests the dictionary lookup from query to reply against small SQLite files made for each case. A
 * list of rows becomes SQL, the SQL becomes a database, and ObservedStore opens a DictionaryStore
 * on it that records each statement it runs. A lookup folds the query to one or more keys and
 * tries an exact, a prefix and a substring tier in turn, so the tests compare both the headwords
 * returned and the tiers that ran. Statements run on the store's worker thread, while replies are
 * awaited on the main thread.
 */
#include "core/DictionaryStore.h"
#include "core/SearchKeys.h"
#include "core/StoreInstrumentation.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WaitForLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

using namespace vellumora;
using test::LogCapture;
using test::TestDatabase;
using test::waitForLookup;

namespace {

// One row of a test dictionary. A score left out is 1.0; nullopt stands for a row without a score.
struct FixtureRow {
    QString lang;
    QString headword;
    QString transList;
    std::optional<double> maxScore = 1.0;
};

// A dictionary whose `fold` column holds each headword's key, as a real one does.
QString dictionarySql(const QList<FixtureRow>& rows)
{
    // The table comes first, then one insertion per row. Keys are made by the program's own
    // foldKey(), so rows and queries are folded alike.
    QString sql = TestDatabase::lookupTableSql();
    for (const FixtureRow& row : rows) {
        sql += TestDatabase::rowSql(row.lang, row.headword, row.transList, foldKey(row.headword),
                                    row.maxScore);
    }
    return sql;
}

// Which tier each statement the store ran belongs to, in order.
QStringList tierNames(const QStringList& statements)
{
    QStringList names;
    for (const QString& sql : statements) {
        // Tells the tiers apart by their conditions, so a change to the wording of the store's SQL
        // has to be followed here.
        if (sql.contains(QStringLiteral("WHERE fold = ?1"))) {
            names.append(QStringLiteral("exact"));
        } else if (sql.contains(QStringLiteral("WHERE fold >= ?1"))) {
            names.append(QStringLiteral("prefix"));
        } else if (sql.contains(QStringLiteral("LIKE"))) {
            names.append(QStringLiteral("substring"));
        } else {
            // A statement that fits no tier is kept as its full text, so a failed comparison shows
            // what ran.
            names.append(sql);
        }
    }
    return names;
}

// Writes each result as language and headword, such as "de/Haus", so that equal spellings in two
// languages stay distinct.
QStringList headwords(const LookupReply& reply)
{
    QStringList words;
    for (const LookupResult& result : reply.results) {
        words.append(rawValue(result.lang) + QLatin1Char('/') + result.headword);
    }
    return words;
}

// A store over a fixture that records the statements it runs. The statements are recorded on
// the worker and read by the test only after a reply has come back to the main thread.
struct ObservedStore {
    // The observer holds shared pointers to the list and the extra callback, not to this object.
    // It can therefore be handed to the store while the members are still being built.
    ObservedStore(const QString& sql, int resultLimit = 50, int threshold = 10)
        : database(sql)
        , statements(std::make_shared<QStringList>())
        , alsoOnStatement(std::make_shared<StatementObserver>())
        , store(resultLimit, threshold, database.path(),
                {.statementObserver = [list = statements,
                                       also = alsoOnStatement](const QString& text) {
                    list->append(text);
                    // The extra callback is empty unless a test sets it, and calling an empty
                    // std::function would throw.
                    if (*also) {
                        (*also)(text);
                    }
                }})
    {
    }

    LookupReply lookup(const QString& query, const CancellationToken& token = {})
    {
        // Emptied first, so that tiers() describes the latest lookup only.
        statements->clear();
        const std::optional<LookupReply> reply = waitForLookup(store, query, token);
        if (!reply) {
            // There is no reply to return, so the whole run is ended instead of going on with an
            // invented one.
            qFatal("lookup of '%s' did not answer", qPrintable(query));
        }
        return *reply;
    }

    QStringList tiers() const { return tierNames(*statements); }

    TestDatabase database;
    std::shared_ptr<QStringList> statements;
    // Runs on the worker after each statement is recorded; set between lookups.
    std::shared_ptr<StatementObserver> alsoOnStatement;
    // Declared last, so that it is built after the database whose path it opens and destroyed
    // before it.
    DictionaryStore store;
};

// Gives distinct headwords with falling scores: stem "ab", 12 rows and a top score of 100 give
// ab100 with 100 down to ab111 with 89.
QList<FixtureRow> numberedRows(const QString& stem, int count, double topScore)
{
    QList<FixtureRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.append({"de", stem + QString::number(100 + i), "t", topScore - i});
    }
    return rows;
}

} // namespace

class DictionaryStoreTest : public QObject {
    Q_OBJECT

private slots:
    void unavailableDictionaryAnswersEveryLookup_data();
    void unavailableDictionaryAnswersEveryLookup();
    void queriesWithoutKeysRunNoStatement_data();
    void queriesWithoutKeysRunNoStatement();
    void tiersRunOnlyWhileNeeded_data();
    void tiersRunOnlyWhileNeeded();
    void resultsKeepTierOrderAndDeduplicate();
    void twoKeysFindBothSpellings();
    void firstRowOfAHeadwordWins();
    void convertsRowsIntoResults();
    void unknownLanguageIsLoggedAndTakesNoSlot();
    void substringMatchesPatternCharactersLiterally_data();
    void substringMatchesPatternCharactersLiterally();
    void failingStatementCostsOnlyItself();
    void tableWithoutFoldFailsEveryTier();
    void cancellationSkipsRemainingStatements();
    void writtenFormComesFirst_data();
    void writtenFormComesFirst();
    void writtenFormKeepsWhatTheScoresChose();
    void foldingMakesSpellingsAgree_data();
    void foldingMakesSpellingsAgree();
    void hostileQueriesAlwaysAnswer_data();
    void hostileQueriesAlwaysAnswer();
    void limitsAreClamped();
};

void DictionaryStoreTest::unavailableDictionaryAnswersEveryLookup_data()
{
    QTest::addColumn<bool>("fromResources");
    QTest::addColumn<QString>("expectedReasonStart");
    // Neither folder exists beside the test executable.
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    // True selects the constructor without a path, which looks for the file itself. The expected
    // text names both places in the order they are reported, as cleaned paths.
    QTest::newRow("resource absent")
        << true
        << "Dictionary.sqlite3 was not found in " +
               QDir::cleanPath(executableFolder.filePath("../resources")) + " or " +
               QDir::cleanPath(executableFolder.filePath("../share/vellumora")) + ".";
    QTest::newRow("unopenable path") << false << "SQLite could not open ";
}

void DictionaryStoreTest::unavailableDictionaryAnswersEveryLookup()
{
    QFETCH(bool, fromResources);
    QFETCH(QString, expectedReasonStart);
    // In place before the store is made, so that messages from opening it would be caught too.
    const LogCapture log;

    // The test executable has no resources folder beside it.
    const auto store =
        fromResources ? std::make_unique<DictionaryStore>(50, 10)
                      : std::make_unique<DictionaryStore>(50, 10, QStringLiteral("/nonexistent/x"));
    std::optional<QString> firstReason;
    // The empty and the blank query are included because they must also report the missing
    // dictionary, and not "no match".
    for (const QString& query : {QStringLiteral("Haus"), QString(), QStringLiteral("  ")}) {
        const std::optional<LookupReply> reply = waitForLookup(*store, query);
        QVERIFY(reply);
        QVERIFY(reply->results.isEmpty());
        QCOMPARE(reply->outcome.kind(), LookupOutcome::Kind::unavailable);
        QVERIFY2(reply->outcome.reason().startsWith(expectedReasonStart),
                 qPrintable(reply->outcome.reason()));
        // From the second query on, the reason must be the same as for the one before.
        if (firstReason) {
            QCOMPARE(reply->outcome.reason(), *firstReason);
        }
        firstReason = reply->outcome.reason();
    }
    // The problem is reported in the replies alone; nothing may be logged for it.
    QVERIFY(log.messages().empty());
}

void DictionaryStoreTest::queriesWithoutKeysRunNoStatement_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << "";
    QTest::newRow("white space and line breaks") << " \t\n\u2003 ";
    // A soft hyphen and a left-to-right mark: the query has two characters, but its key is empty.
    QTest::newRow("folds to nothing") << u"\u00AD\u200E"_qs;
}

void DictionaryStoreTest::queriesWithoutKeysRunNoStatement()
{
    QFETCH(QString, query);
    ObservedStore fixture(dictionarySql({{"de", "Haus", "house"}}));

    const LookupReply reply = fixture.lookup(query);
    // The dictionary is available, so the outcome is "no match", unlike that of a store that could
    // not be opened.
    QCOMPARE(reply, (LookupReply{{}, LookupOutcome::noMatch()}));
    QVERIFY(fixture.statements->isEmpty());
}

void DictionaryStoreTest::tiersRunOnlyWhileNeeded_data()
{
    QTest::addColumn<QList<FixtureRow>>("rows");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expectedTiers");
    QTest::addColumn<int>("expectedCount");
    // Varies so that a list can be filled by few rows. In the first case below, three headwords
    // fold to "ab" and fill a limit of 3, so no prefix statement is run for "abc".
    QTest::addColumn<int>("resultLimit");

    // "ab" has one key; "ue" has two ("ue", "u").
    QTest::newRow("exact tier fills the list") << QList<FixtureRow>{{"de", "ab", "x"},
                                                                    {"en", "ab", "x"},
                                                                    {"de", "AB", "x"},
                                                                    {"de", "abc", "x"}}
                                               << "ab" << QStringList{"exact"} << 3 << 3;
    // No headword is exactly "ab". The prefix tier finds all 12, which reaches the threshold of 10
    // but not the limit of 50, so the lookup ends there.
    QTest::newRow("ten to limit-1 results: no substring tier")
        << numberedRows("ab", 12, 100) << "ab" << QStringList{"exact", "prefix"} << 12 << 50;
    // "xab" neither equals nor begins with "ab", so the first two tiers find nothing; 0 is below
    // 10 and the substring tier runs.
    QTest::newRow("fewer than ten: substring tier")
        << QList<FixtureRow>{{"de", "xab", "x"}} << "ab"
        << QStringList{"exact", "prefix", "substring"} << 1 << 50;
    // "blue" contains "ue" but does not begin with either key, so no statement can be saved and
    // each tier runs twice.
    QTest::newRow("two keys: every tier once per key")
        << QList<FixtureRow>{{"de", "blue", "blau"}} << "ue"
        << QStringList{"exact", "exact", "prefix", "prefix", "substring", "substring"} << 1 << 50;
    // The 60 headwords begin with x, so only the substring tier finds them. Its first statement
    // fills the 50 places and the one for "u" is left out.
    QTest::newRow("substring tier stops once the list is full")
        << numberedRows("xue", 60, 100) << "ue"
        << QStringList{"exact", "exact", "prefix", "prefix", "substring"} << 50 << 50;
    // The 55 headwords begin with "ue". The first prefix statement fills the 50 places, which
    // saves the second one and the whole substring tier.
    QTest::newRow("prefix tier stops once the list is full")
        << numberedRows("ue", 55, 100) << "ue" << QStringList{"exact", "exact", "prefix"} << 50
        << 50;
}

void DictionaryStoreTest::tiersRunOnlyWhileNeeded()
{
    QFETCH(QList<FixtureRow>, rows);
    QFETCH(QString, query);
    QFETCH(QStringList, expectedTiers);
    QFETCH(int, expectedCount);
    QFETCH(int, resultLimit);
    ObservedStore fixture(dictionarySql(rows), resultLimit, 10);

    const LookupReply reply = fixture.lookup(query);
    // The list shows order and repetition, so an extra statement for a second key fails as surely
    // as a wrong tier.
    QCOMPARE(fixture.tiers(), expectedTiers);
    QCOMPARE(reply.results.size(), expectedCount);
    QCOMPARE(reply.outcome, LookupOutcome::matched());
}

void DictionaryStoreTest::resultsKeepTierOrderAndDeduplicate()
{
    // The scores are set against the tiers: Rathaus has the highest, 99, but only contains the
    // query and so comes after Hausaufgabe, which has none. Hausboot and Hauser tie at 90 and
    // follow the order of their headwords.
    ObservedStore fixture(dictionarySql({
        {"de", "Hausboot", "houseboat", 90},
        {"de", "Haus", "house", 10},
        {"en", "haus", "x", 10},
        {"de", "Rathaus", "town hall", 99},
        {"de", "Hauser", "x", 90},
        {"de", "Hausaufgabe", "homework", std::nullopt},
        {"de", "Bahnhaus", "x", 5},
    }));

    const LookupReply reply = fixture.lookup(QStringLiteral("Haus"));
    // Exact (German before English by headword on equal scores), then prefix by score with
    // NULL scores last, then substring; each headword once, at its first place.
    QCOMPARE(headwords(reply), (QStringList{"de/Haus", "en/haus", "de/Hausboot", "de/Hauser",
                                            "de/Hausaufgabe", "de/Rathaus", "de/Bahnhaus"}));
    // Exact and prefix tier give five results, below the threshold of 10, so the substring tier
    // runs. Its pattern also fits the words already found, which must not appear twice.
    QCOMPARE(fixture.tiers(), (QStringList{"exact", "prefix", "substring"}));
}

void DictionaryStoreTest::twoKeysFindBothSpellings()
{
    // "Müller" is stored under the key "muller" and "Mueller" under "mueller". The query has both
    // keys and so reaches all three rows.
    ObservedStore fixture(dictionarySql({
        {"de", u"Müller"_qs, "miller", 50},
        {"de", "Mueller", "x", 40},
        {"en", "muller", "x", 30},
    }));

    const LookupReply reply = fixture.lookup(QStringLiteral("Mueller"));
    // Mueller leads with 40 against 50 for Müller; after it, the two words under "muller" stand in
    // the order of their scores.
    QCOMPARE(headwords(reply), (QStringList{"de/Mueller", u"de/Müller"_qs, "en/muller"}));
}

void DictionaryStoreTest::firstRowOfAHeadwordWins()
{
    // The same headword twice, once precomposed and once decomposed: one entry, the better one.
    ObservedStore fixture(dictionarySql({
        {"de", u"Bär"_qs, "bear", 10},
        {"de", u"Ba\u0308r"_qs, "other", 5},
        {"en", u"Bär"_qs, "x", 1},
    }));

    const LookupReply reply = fixture.lookup(QStringLiteral("bar"));
    // Two entries from three rows: the German spellings count as one headword, but the English row
    // remains, since the language is part of what makes an entry distinct.
    QCOMPARE(reply.results.size(), 2);
    // The row with the score of 10 is kept and the one with 5 is dropped; their translations are
    // not merged.
    QCOMPARE(reply.results[0].translations, QStringList{"bear"});
    QCOMPARE(reply.results[1].lang, DictionaryLanguage::english);
}

void DictionaryStoreTest::convertsRowsIntoResults()
{
    // Written as plain SQL because FixtureRow has no field for the importance, and the case needs
    // exact values and NULLs in these columns.
    ObservedStore fixture(TestDatabase::lookupTableSql() +
                          "INSERT INTO lookup VALUES ('de', 'Haus', ' house | home ||', 0.0, "
                          "0.25, 'haus');"
                          "INSERT INTO lookup VALUES ('en', 'haus', NULL, NULL, NULL, 'haus');");

    const LookupReply reply = fixture.lookup(QStringLiteral("Haus"));
    QCOMPARE(reply.results.size(), 2);
    // The translations are split at the bars, trimmed, and the empty pieces dropped. A score of
    // 0.0 stays a number.
    QCOMPARE(reply.results[0],
             (LookupResult{DictionaryLanguage::german, "Haus", {"house", "home"}, 0.0, 0.25}));
    // NULL translations become an empty list, and NULL numbers become nullopt and not 0.
    QCOMPARE(reply.results[1],
             (LookupResult{DictionaryLanguage::english, "haus", {}, std::nullopt, std::nullopt}));
}

void DictionaryStoreTest::unknownLanguageIsLoggedAndTakesNoSlot()
{
    const LogCapture log;
    // The exact tier finds only the French row; the prefix tier must still fill both slots.
    ObservedStore fixture(dictionarySql({{"fr", "maison", "house", 0},
                                         {"de", "maisons", "x", 2},
                                         {"en", "maisonette", "y", 1}}),
                          2, 0);

    // The French row fills no place, so with a limit of 2 the prefix tier must bring both words.
    // Its score of 0 puts it behind them there.
    const LookupReply reply = fixture.lookup(QStringLiteral("maison"));
    QCOMPARE(headwords(reply), (QStringList{"de/maisons", "en/maisonette"}));
    // Exactly one line is expected for the one skipped row.
    QCOMPARE(log.lines(),
             QStringList{"DictionaryStore|error|Skipping row with unknown lang 'fr' for headword "
                         "'maison'."});
    // The language code may be shown; the headword is private and is replaced.
    QCOMPARE(log.messages().front().redactedText,
             QStringLiteral("Skipping row with unknown lang 'fr' for headword '<private>'."));
}

void DictionaryStoreTest::substringMatchesPatternCharactersLiterally_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedHeadword");
    QTest::newRow("percent") << "%"
                             << "x%y";
    QTest::newRow("underscore") << "_"
                                << "x_y";
    // One backslash in the query and one in the headword, each written double for C++.
    QTest::newRow("backslash") << "\\"
                               << "x\\y";
}

void DictionaryStoreTest::substringMatchesPatternCharactersLiterally()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedHeadword);
    // The row "xzy" is the control: if a percent sign or an underscore were taken as a wildcard,
    // it would be found too.
    ObservedStore fixture(dictionarySql(
        {{"de", "x%y", "a"}, {"de", "x_y", "b"}, {"de", "x\\y", "c"}, {"de", "xzy", "d"}}));

    const LookupReply reply = fixture.lookup(query);
    QCOMPARE(headwords(reply), QStringList{"de/" + expectedHeadword});
    // Each character stands in the middle of its headword, so the hit can come only from the
    // substring tier.
    QCOMPARE(fixture.tiers(), (QStringList{"exact", "prefix", "substring"}));
}

void DictionaryStoreTest::failingStatementCostsOnlyItself()
{
    // Reading max_score of the row for "mueller" overflows, so every statement that selects
    // that row fails while stepping; the statements of the other key do not.
    const QString sql =
        "CREATE TABLE entries (lang TEXT, written_rep TEXT, trans_list TEXT, score REAL, "
        "fold TEXT);"
        "INSERT INTO entries VALUES ('de', 'Mueller', 'x', 2, 'mueller');"
        "INSERT INTO entries VALUES ('de', 'Muller', 'y', 1, 'muller');"
        "INSERT INTO entries VALUES ('de', 'Mullerei', 'z', 1, 'mullerei');"
        "CREATE VIEW lookup AS SELECT lang, written_rep, trans_list, "
        "CASE WHEN fold = 'mueller' THEN abs(-9223372036854775807 - 1) ELSE score END "
        "AS max_score, 0.5 AS rel_importance, fold FROM entries;";
    const LogCapture log;
    ObservedStore fixture(sql);

    // The query has the keys "mueller" and "muller". In each tier the first one fails, while the
    // second finds Muller in the exact tier and Mullerei in the prefix tier.
    const LookupReply reply = fixture.lookup(QStringLiteral(" Mueller"));
    QCOMPARE(headwords(reply), (QStringList{"de/Muller", "de/Mullerei"}));
    // All six statements run: a failure ends neither its tier nor the lookup.
    QCOMPARE(fixture.tiers(),
             (QStringList{"exact", "exact", "prefix", "prefix", "substring", "substring"}));
    // The query is quoted as typed, with its leading blank. The SQL is cut after 60 characters,
    // and "stepping" says that the statement failed while reading rows.
    const QString failure = QStringLiteral(
        "DictionaryStore|error|Lookup tier failed for ' Mueller': stepping SELECT lang, "
        "written_rep, trans_list, max_score, rel_importa… failed: integer overflow");
    // One line per failed statement, one in each tier.
    QCOMPARE(log.lines(), (QStringList{failure, failure, failure}));
}

void DictionaryStoreTest::tableWithoutFoldFailsEveryTier()
{
    const LogCapture log;
    // The file opens and has a lookup table, so the missing column shows only when a statement is
    // prepared.
    ObservedStore fixture(QStringLiteral(
        "CREATE TABLE lookup (lang, written_rep, trans_list, max_score, rel_importance);"
        "INSERT INTO lookup VALUES ('de', 'Haus', 'house', 1, 1);"));

    const LookupReply reply = fixture.lookup(QStringLiteral("Haus"));
    // Failing statements do not make the dictionary unavailable; the reply is an ordinary one
    // without results.
    QCOMPARE(reply, (LookupReply{{}, LookupOutcome::noMatch()}));
    // The observer is told of a statement even if it cannot be prepared, so the three tiers are
    // recorded here.
    QCOMPARE(fixture.tiers(), (QStringList{"exact", "prefix", "substring"}));
    QCOMPARE(log.messages().size(), 3u);
    for (const log::Message& message : log.messages()) {
        QCOMPARE(message.text,
                 QStringLiteral("Lookup tier failed for 'Haus': preparing SELECT lang, "
                                "written_rep, trans_list, max_score, rel_importa… failed: no "
                                "such column: fold"));
    }
}

void DictionaryStoreTest::cancellationSkipsRemainingStatements()
{
    // The second row would be found by the prefix tier, so its absence below shows that this tier
    // did not run.
    ObservedStore fixture(dictionarySql({{"de", "Mueller", "x"}, {"de", "Muellerin", "y"}}));

    // Cancelled before the lookup starts: nothing runs.
    CancellationToken cancelledEarly;
    // Set before the lookup is requested, so the first check already finds it.
    cancelledEarly.cancel();
    QCOMPARE(fixture.lookup(QStringLiteral("Mueller"), cancelledEarly),
             (LookupReply{{}, LookupOutcome::noMatch()}));
    QVERIFY(fixture.statements->isEmpty());

    // Cancelled from the worker while the first statement runs: what it found is kept, the
    // second key and the later tiers are skipped.
    CancellationToken cancelledLate;
    *fixture.alsoOnStatement = [cancelledLate](const QString&) { cancelledLate.cancel(); };
    const LookupReply reply = fixture.lookup(QStringLiteral("Mueller"), cancelledLate);
    // One "exact" instead of two: the cancellation also stops the second key within the same tier.
    QCOMPARE(fixture.tiers(), QStringList{"exact"});
    QCOMPARE(headwords(reply), QStringList{"de/Mueller"});
    // A reply cut short is not marked as such; with a result in hand it counts as matched.
    QCOMPARE(reply.outcome, LookupOutcome::matched());
}

void DictionaryStoreTest::writtenFormComesFirst_data()
{
    // Each query is compared with the complete list of headwords, so a row fixes both the order
    // and the number of results.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // In the fixture the twin that only folding makes alike always scores higher.
    QTest::newRow("umlaut typed") << u"schön"_qs << QStringList{u"de/schön"_qs, "de/schon"};
    // The counterpart of the row before: the same two words, in the other order, because of what
    // was typed.
    QTest::newRow("no umlaut typed") << "schon" << QStringList{"de/schon", u"de/schön"_qs};
    QTest::newRow("umlaut of a verb") << u"zählen"_qs << QStringList{u"de/zählen"_qs, "de/zahlen"};
    // The a and the combining mark must count as the single letter ä of the headword.
    QTest::newRow("umlaut typed decomposed")
        << u"za\u0308hlen"_qs << QStringList{u"de/zählen"_qs, "de/zahlen"};
    QTest::newRow("no umlaut in the verb")
        << "drucken" << QStringList{"de/drucken", u"de/drücken"_qs};
    // Neither headword is spelled "zaehlen". The ae is taken as ä, so zählen with 50 comes before
    // zahlen with 90.
    QTest::newRow("umlaut typed as two letters")
        << "zaehlen" << QStringList{u"de/zählen"_qs, "de/zahlen"};
    QTest::newRow("umlaut typed as two letters, capitalised")
        << "Zaehlen" << QStringList{u"de/zählen"_qs, "de/zahlen"};
    // Here a headword with the two letters exists, so Mueller with 50 comes before Müller with 90.
    QTest::newRow("two letters as written come before an umlaut")
        << "Mueller" << QStringList{"de/Mueller", u"de/Müller"_qs};
    // "Straße" has the typed capital with ss read as ß; "strasse" has the typed letters but not
    // the capital, and comes second despite its higher score.
    QTest::newRow("sharp s typed as two letters")
        << "Strasse" << QStringList{u"de/Straße"_qs, "en/strasse"};
    // Blanks and the line break must be ignored when spellings are compared, not only when the key
    // is made.
    QTest::newRow("blanks around") << u" zählen\n"_qs << QStringList{u"de/zählen"_qs, "de/zahlen"};
    QTest::newRow("lower case prefers the verb")
        << "kaufen" << QStringList{"de/kaufen", "de/Kaufen"};
    QTest::newRow("capital prefers the noun") << "Kind" << QStringList{"de/Kind", "en/kind"};
    QTest::newRow("lower case prefers the adjective")
        << "kind" << QStringList{"en/kind", "de/Kind"};
    QTest::newRow("lower case prefers the English noun")
        << "hut" << QStringList{"en/hut", "de/Hut"};
    // The prefix tier regroups by beginning; each tier stays whole, so an exact match written
    // otherwise still comes before a prefix match written as typed.
    QTest::newRow("capital, with prefix matches")
        << "Bad" << QStringList{"de/Bad", "en/bad", "de/Badewanne", "en/badge", u"de/Bäder"_qs};
    // In the prefix tier badge with 80 passes Badewanne with 85, because it begins with a small b
    // as typed. Bäder begins as typed in neither case and stays last.
    QTest::newRow("lower case, with prefix matches")
        << "bad" << QStringList{"en/bad", "de/Bad", "en/badge", "de/Badewanne", u"de/Bäder"_qs};
    // No headword is written with these capitals, so nothing is moved: 90 and 50 in the exact
    // tier, then 85, 80 and 70 in the prefix tier.
    QTest::newRow("capitals only keep the scores' order")
        << "BAD" << QStringList{"en/bad", "de/Bad", "de/Badewanne", "en/badge", u"de/Bäder"_qs};
}

void DictionaryStoreTest::writtenFormComesFirst()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // One dictionary serves all the queries. Words added here must not contain the key of another
    // query, or they would appear in its expected list.
    ObservedStore fixture(dictionarySql({
        {"de", "schon", "already", 90},
        {"de", u"schön"_qs, "beautiful", 50},
        {"de", "zahlen", "to pay", 90},
        {"de", u"zählen"_qs, "to count", 50},
        {"de", u"drücken"_qs, "to press", 90},
        {"de", "drucken", "to print", 50},
        {"de", "Kaufen", "buying", 90},
        {"de", "kaufen", "to buy", 50},
        {"en", "kind", "freundlich", 90},
        {"de", "Kind", "child", 50},
        {"de", "Hut", "hat", 90},
        {"en", "hut", u"Hütte"_qs, 50},
        {"en", "bad", "schlecht", 90},
        {"de", "Bad", "bath", 50},
        {"de", "Badewanne", "bathtub", 85},
        {"en", "badge", "Abzeichen", 80},
        {"de", u"Bäder"_qs, "baths", 70},
        {"de", u"Müller"_qs, "miller", 90},
        {"de", "Mueller", "x", 50},
        {"en", "strasse", "x", 90},
        {"de", u"Straße"_qs, "street", 50},
    }));
    QCOMPARE(headwords(fixture.lookup(query)), expected);
}

void DictionaryStoreTest::writtenFormKeepsWhatTheScoresChose()
{
    // Rare words that begin as typed must not crowd common ones out of a full list.
    ObservedStore fixture(dictionarySql({
                              {"de", "Hand", "hand", 90},
                              {"de", "Haus", "house", 80},
                              {"en", "hab", "x", 10},
                              {"en", "hag", "x", 5},
                              {"en", "hake", "x", 4},
                          }),
                          3, 0);
    // The scores choose Hand with 90, Haus with 80 and hab with 10. Only then is hab moved to the
    // front for its small h; hag and hake also begin as typed but were not chosen.
    QCOMPARE(headwords(fixture.lookup(QStringLiteral("ha"))),
             (QStringList{"en/hab", "de/Hand", "de/Haus"}));
}

void DictionaryStoreTest::foldingMakesSpellingsAgree_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("as written") << u"Straße"_qs;
    // Folding has to turn both ß and the capitals into the same key, "strasse".
    QTest::newRow("capitals") << "STRASSE";
    // The leading blank is a no-break space, which must be trimmed like an ordinary one.
    QTest::newRow("surrounding blanks") << u"\u00A0 strasse \n"_qs;
}

void DictionaryStoreTest::foldingMakesSpellingsAgree()
{
    QFETCH(QString, query);
    ObservedStore fixture(dictionarySql({{"de", u"Straße"_qs, "street"}}));
    QCOMPARE(headwords(fixture.lookup(query)), QStringList{u"de/Straße"_qs});
}

void DictionaryStoreTest::hostileQueriesAlwaysAnswer_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("100,000 characters") << QString(100000, 'a');
    // Each of these characters is special in a LIKE pattern.
    QTest::newRow("100,000 pattern characters") << QString(100000, '%');
    // Joined from pieces, because a string literal converted to QString would end at the NUL.
    QTest::newRow("NUL") << QString("Ha") + QChar(0) + "us";
    // A low surrogate first and a high one last: neither forms a pair, so the text is not valid
    // UTF-16.
    QTest::newRow("unpaired surrogates") << QString(QChar(0xDC00)) + "Haus" + QChar(0xD800);
    QTest::newRow("control characters") << "\x01\x02Haus\x1b[0m";
    QTest::newRow("right-to-left") << u"\u202Eבית Haus"_qs;
    QTest::newRow("emoji") << u"🏠👨‍👩‍👧"_qs;
    QTest::newRow("SQL") << "'; DROP TABLE lookup; --";
}

void DictionaryStoreTest::hostileQueriesAlwaysAnswer()
{
    QFETCH(QString, query);
    ObservedStore fixture(dictionarySql({{"de", "Haus", "house"}}));

    // Calls waitForLookup() directly, because the fixture's lookup() ends the whole run when no
    // reply comes; here a missing reply fails just this row.
    const std::optional<LookupReply> reply = waitForLookup(fixture.store, query);
    QVERIFY(reply);
    // Results may be present or not; the query must merely not make the store count as
    // unavailable.
    QVERIFY(reply->outcome.kind() != LookupOutcome::Kind::unavailable);
    // The dictionary is intact afterwards.
    QCOMPARE(headwords(fixture.lookup(QStringLiteral("Haus"))), QStringList{"de/Haus"});
}

void DictionaryStoreTest::limitsAreClamped()
{
    // The limit is raised from 0 to 1 and the threshold from -3 to 0. The path cannot be opened,
    // but the limits are kept and can be read all the same.
    const DictionaryStore store(0, -3, QStringLiteral("/nonexistent/x"));
    QCOMPARE(store.resultLimit(), 1);
    QCOMPARE(store.substringFallbackThreshold(), 0);
}

// Provides the event loop through which replies reach the main thread, without a GUI.
QTEST_GUILESS_MAIN(DictionaryStoreTest)
#include "tst_DictionaryStore.moc"
