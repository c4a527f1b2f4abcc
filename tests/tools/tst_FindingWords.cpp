/*
 * Measures how well a DictionaryStore on the built dictionary brings up the headword meant by an
 * inflected or misspelled word. Two tables of query and expected result id feed one data-driven
 * test, which looks up each query and checks whether the id stands among the leading results.
 * Misses are gathered instead of failing at once, so a run reports the whole tally, and each table
 * passes on its own at nine hits in ten. The store opened in initTestCase serves both tables.
 */
#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"

#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace vellumora;

namespace {

// Both pointers refer to string literals, which live as long as the program, so copies of a Case
// in a QList stay valid.
struct Case {
    const char16_t* query;
    const char16_t* meant; // the result id a reader means: "de/gehen"
};

// Forms a reader meets in a text, each with the headword the reader means.
const Case inflectedForms[] = {
    // German verbs, strong and weak
    {u"ging", u"de/gehen"},
    {u"gegangen", u"de/gehen"},
    {u"geht", u"de/gehen"},
    {u"genommen", u"de/nehmen"},
    {u"nahm", u"de/nehmen"},
    {u"nimmt", u"de/nehmen"},
    {u"sah", u"de/sehen"},
    {u"gesehen", u"de/sehen"},
    {u"kam", u"de/kommen"},
    {u"gekommen", u"de/kommen"},
    {u"fand", u"de/finden"},
    {u"gefunden", u"de/finden"},
    {u"sprach", u"de/sprechen"},
    {u"gesprochen", u"de/sprechen"},
    {u"schrieb", u"de/schreiben"},
    {u"geschrieben", u"de/schreiben"},
    {u"trank", u"de/trinken"},
    {u"getrunken", u"de/trinken"},
    {u"aß", u"de/essen"},
    {u"gegessen", u"de/essen"},
    {u"lief", u"de/laufen"},
    {u"gelaufen", u"de/laufen"},
    {u"fuhr", u"de/fahren"},
    {u"gefahren", u"de/fahren"},
    {u"gab", u"de/geben"},
    {u"gegeben", u"de/geben"},
    {u"blieb", u"de/bleiben"},
    {u"gemacht", u"de/machen"},
    {u"machte", u"de/machen"},
    {u"gespielt", u"de/spielen"},
    {u"kaufte", u"de/kaufen"},
    {u"gekauft", u"de/kaufen"},
    {u"gearbeitet", u"de/arbeiten"},
    // German plurals, with umlaut
    {u"Häuser", u"de/Haus"},
    {u"Kinder", u"de/Kind"},
    {u"Bäume", u"de/Baum"},
    {u"Männer", u"de/Mann"},
    {u"Frauen", u"de/Frau"},
    {u"Bücher", u"de/Buch"},
    {u"Äpfel", u"de/Apfel"},
    {u"Mütter", u"de/Mutter"},
    {u"Hände", u"de/Hand"},
    {u"Städte", u"de/Stadt"},
    {u"Länder", u"de/Land"},
    {u"Wörter", u"de/Wort"},
    // English irregular verbs
    {u"went", u"en/go"},
    {u"gone", u"en/go"},
    {u"took", u"en/take"},
    {u"taken", u"en/take"},
    {u"saw", u"en/see"},
    {u"seen", u"en/see"},
    {u"ate", u"en/eat"},
    {u"eaten", u"en/eat"},
    {u"wrote", u"en/write"},
    {u"written", u"en/write"},
    {u"bought", u"en/buy"},
    {u"thought", u"en/think"},
    {u"brought", u"en/bring"},
    {u"ran", u"en/run"},
    {u"spoke", u"en/speak"},
    {u"drove", u"en/drive"},
    {u"began", u"en/begin"},
    {u"found", u"en/find"},
    // English plurals
    {u"children", u"en/child"},
    {u"mice", u"en/mouse"},
    {u"women", u"en/woman"},
    {u"feet", u"en/foot"},
    {u"teeth", u"en/tooth"},
    {u"houses", u"en/house"},
};

// Common misspellings, each with the headword meant.
const Case misspellings[] = {
    {u"freind", u"en/friend"},
    {u"recieve", u"en/receive"},
    {u"accomodation", u"en/accommodation"},
    {u"Shcule", u"de/Schule"},
    {u"Entschludigung", u"de/Entschuldigung"},
    {u"goverment", u"en/government"},
    {u"Geburstag", u"de/Geburtstag"},
    {u"definately", u"en/definitely"},
    {u"beleive", u"en/believe"},
    {u"Fahrad", u"de/Fahrrad"},
    {u"seperate", u"en/separate"},
    {u"occured", u"en/occur"},
    {u"neccessary", u"en/necessary"},
    {u"tommorow", u"en/tomorrow"},
    {u"wierd", u"en/weird"},
    {u"begining", u"en/beginning"},
    {u"enviroment", u"en/environment"},
    {u"calender", u"en/calendar"},
    {u"adress", u"en/address"},
    {u"libary", u"en/library"},
    {u"knowlege", u"en/knowledge"},
    {u"embarass", u"en/embarrass"},
    {u"wether", u"en/weather"},
    {u"beautifull", u"en/beautiful"},
    {u"Wohung", u"de/Wohnung"},
    {u"Frühstük", u"de/Frühstück"},
    {u"Bahnhoff", u"de/Bahnhof"},
    {u"Krankenhuas", u"de/Krankenhaus"},
    {u"Schmetterlnig", u"de/Schmetterling"},
    {u"Zeitpukt", u"de/Zeitpunkt"},
    {u"Flugzueg", u"de/Flugzeug"},
    {u"Fenser", u"de/Fenster"},
    {u"Kühlschank", u"de/Kühlschrank"},
    {u"Wissenschat", u"de/Wissenschaft"},
    {u"Gesundheti", u"de/Gesundheit"},
    {u"Verantwortnug", u"de/Verantwortung"},
    {u"Erfarung", u"de/Erfahrung"},
    {u"Rechnugn", u"de/Rechnung"},
    {u"Entwicklng", u"de/Entwicklung"},
    {u"Zusammenhnag", u"de/Zusammenhang"},
    {u"Regenschrim", u"de/Regenschirm"},
    {u"Schlüsel", u"de/Schlüssel"},
};

// How far down the results the word meant may stand and still count, here positions 0 to 2. A
// larger value makes the pass mark easier to reach.
constexpr qsizetype firstResults = 3;

} // namespace

// What a reader finds on the dictionary the build made from the full word list, for the forms
// and misspellings met in real texts.
class FindingWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readersFindTheWordTheyMean_data();
    void readersFindTheWordTheyMean();

private:
    // Null until initTestCase has checked the path and built the store; the test dereferences it
    // without a check.
    std::unique_ptr<DictionaryStore> m_store;
};

void FindingWordsTest::initTestCase()
{
    const QString path = QStringLiteral(VELLUMORA_DEFAULT_DICTIONARY);
    // A failure here returns before the store is made, and Qt Test then skips the test functions,
    // so a missing dictionary gives this one message.
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" was not built")));
    // The result limit of 50 lies well above firstResults, so it cannot cut off the positions
    // looked at.
    m_store = std::make_unique<DictionaryStore>(50, 10, path);
}

void FindingWordsTest::readersFindTheWordTheyMean_data()
{
    // A row carries a whole table, so good results for inflected forms cannot make up for poor
    // ones on misspellings.
    QTest::addColumn<QList<Case>>("cases");
    QTest::newRow("inflected forms")
        << QList<Case>(std::begin(inflectedForms), std::end(inflectedForms));
    QTest::newRow("misspellings") << QList<Case>(std::begin(misspellings), std::end(misspellings));
}

void FindingWordsTest::readersFindTheWordTheyMean()
{
    QFETCH(QList<Case>, cases);

    QStringList misses;
    for (const Case& testCase : cases) {
        const QString query = QString::fromUtf16(testCase.query);
        const QString meant = QString::fromUtf16(testCase.meant);
        const std::optional<LookupReply> reply = test::waitForLookup(*m_store, query);
        // A lookup without an answer is no miss: it ends the row here, before any tally is
        // printed.
        QVERIFY(reply);
        QStringList first;
        // The smaller bound covers replies with fewer than three results. An empty reply leaves
        // the list empty and so counts as a miss.
        for (qsizetype i = 0; i < std::min(firstResults, reply->results.size()); ++i) {
            first.append(reply->results[i].id());
        }
        // The whole id must match, language and capitals included: "en/house" does not count for
        // "de/Haus".
        if (!first.contains(meant)) {
            misses.append(QStringLiteral("%1 → %2, found %3")
                              .arg(query, meant, first.join(QStringLiteral(", "))));
        }
    }
    const qsizetype found = cases.size() - misses.size();
    // Printed before the check below, so the tally and the missed words appear in the log whether
    // the row passes or fails.
    qInfo("%lld of %lld find the word meant among the first %lld results%s%s", qlonglong(found),
          qlonglong(cases.size()), qlonglong(firstResults), misses.isEmpty() ? "" : "; missed:\n",
          qPrintable(misses.join(u'\n')));
    // Whole-number form of "at least 90 percent", with no rounding. For the 42 misspellings 38
    // hits pass (380 against 378) and 37 fail (370). For the 69 inflected forms 63 pass (630
    // against 621) and 62 fail.
    QVERIFY(found * 10 >= cases.size() * 9);
}

QTEST_GUILESS_MAIN(FindingWordsTest)

#include "tst_FindingWords.moc"
