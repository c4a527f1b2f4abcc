/*
 * Exports word list entries and reads the bytes back with a small parser of its own, so that a
 * quoting mistake shows as a changed field or an extra row. The data rows run through both
 * formats: for Anki the fixed header lines are checked and cut off first, for CSV the byte order
 * mark, and then the same parser reads what is left. Two further tests pin what reading back would
 * hide: the exact bytes of an Anki file, and the whole CSV table with its header row. The tests
 * share constants but no changing state, so their order does not matter.
 */
#include "history/CardExport.h"

#include <QTest>

using namespace vellumora;

namespace {

// The fields of a delimited text as RFC 4180 reads them, and as Anki's importer reads a file of
// its own with quoted fields: a field in double quotes may hold the separator, line breaks and
// doubled quotes. A line break is LF or CR LF.
QList<QStringList> parseDelimited(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    // True once the current field has begun, even if it has no text yet. A quoted empty field at
    // the very end of the text is therefore still returned, and a quote in the middle of an
    // unquoted field, as in a"b, is ordinary text.
    bool fieldStarted = false;
    const auto endField = [&] {
        row.append(field);
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // The doubled quote has to be tested before the closing one. In "a""b" the second and
            // third quotes are read as a pair, which adds one quote and skips the other, and the
            // field becomes a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                // fieldStarted stays true here, so text between a closing quote and the next
                // separator still joins the same field.
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
        } else if (c == separator) {
            // Also ends an empty field: a,,b gives three fields with the middle one empty.
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            // A carriage return without a line feed after it falls through and is kept as text of
            // the field.
            if (c == u'\r') {
                // Skips to the line feed of the pair; left in place it would end a second row
                // holding one empty field.
                ++i;
            }
            endField();
            rows.append(row);
            row.clear();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Takes in a last row without a line break. After a final line break the row is empty and no
    // field has begun, so no extra row appears, while "a," still gives two fields because the row
    // already holds "a".
    if (fieldStarted || !row.isEmpty()) {
        endField();
        rows.append(row);
    }
    return rows;
}

// UTF-8's byte order mark, which tells spreadsheets the encoding.
const QByteArray byteOrderMark("\xef\xbb\xbf");

// The order counts, since ankiCards compares the lines by position. The line breaks are left out,
// and the test of an empty export adds them when it joins the list.
const QStringList ankiHeaders{QStringLiteral("#separator:tab"), QStringLiteral("#html:false"),
                              QStringLiteral("#columns:Front\tBack"),
                              QStringLiteral("#tags:vellumora")};

// The cards of an Anki file: its header lines checked, then the rows after them.
QList<QStringList> ankiCards(const QByteArray& file)
{
    const QString text = QString::fromUtf8(file);
    qsizetype start = 0;
    for (const QString& header : ankiHeaders) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // On a mismatch the empty list makes the caller's comparison fail, and the warning names
        // the header that was expected.
        if (text.mid(start, end - start) != header) {
            qWarning("header line %s missing", qPrintable(header));
            return {};
        }
        // Steps over the line break, so that after the last header start is the first character of
        // the first card.
        start = end + 1;
    }
    return parseDelimited(text.mid(start), QLatin1Char('\t'));
}

// Leaves the lookup count, the dates and the star at their defaults; a test that needs them sets
// them on the returned entry.
WordListEntry entry(DictionaryLanguage lang, const QString& headword,
                    const QList<QString>& translations)
{
    WordListEntry entry;
    entry.lang = lang;
    entry.headword = headword;
    entry.translations = translations;
    return entry;
}

} // namespace

class CardExportTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the data by the _data suffix, so the two names have to change together.
    void cardsReadBack_data();
    void cardsReadBack();
    void ankiFileStartsWithItsHeaders();
    void csvHasHeaderRowAndOneRowPerEntry();
};

// The front and back columns hold the text as a reader of the file gets it, not as it is written,
// so one expectation serves both formats.
void CardExportTest::cardsReadBack_data()
{
    QTest::addColumn<WordListEntry>("entry");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back");

    const auto en = DictionaryLanguage::english;
    const auto de = DictionaryLanguage::german;
    // Four translations go in and three come out. {n} and {f} turn into "das" and "die", the verb
    // marked {vt} is left out, and the rest is joined with a semicolon and a space.
    QTest::newRow("German nouns on the back get their articles")
        << entry(en, QStringLiteral("house"),
                 {QStringLiteral("Haus {n}"), QStringLiteral("Familie {f}"),
                  QStringLiteral("Geschlecht {n}"), QStringLiteral("beherbergen {vt}")})
        << QStringLiteral("house") << QStringLiteral("das Haus; die Familie; das Geschlecht");
    QTest::newRow("German headword without a gender mark gets no guessed article")
        << entry(de, QStringLiteral("Haus"), {QStringLiteral("house"), QStringLiteral("home")})
        << QStringLiteral("Haus") << QStringLiteral("house; home");
    QTest::newRow("German headword with a gender mark")
        << entry(de, QStringLiteral("Zug {m}"), {QStringLiteral("train")})
        << QStringLiteral("der Zug") << QStringLiteral("train");
    // {pl} gives "die" as {f} does. The mark itself disappears, but the label in square brackets
    // after it stays.
    QTest::newRow("plural and usage label")
        << entry(en, QStringLiteral("people"),
                 {QStringLiteral("Leute {pl}"), QStringLiteral("House {f} [mus.]")})
        << QStringLiteral("people") << QStringLiteral("die Leute; die House [mus.]");
    QTest::newRow("umlauts") << entry(de, QStringLiteral("Bär"), {QStringLiteral("bear")})
                             << QStringLiteral("Bär") << QStringLiteral("bear");
    // The tab is Anki's separator: written without quotes, this headword would come back as two
    // fields and the card as three.
    QTest::newRow("tab in the headword")
        << entry(en, QStringLiteral("tab\there"), {QStringLiteral("Tab {m}")})
        << QStringLiteral("tab\there") << QStringLiteral("der Tab");
    // Both kinds of line break must come back unchanged; without quotes they would cut the card
    // into several rows.
    QTest::newRow("line breaks in headword and translation")
        << entry(en, QStringLiteral("two\nlines"), {QStringLiteral("zwei\r\nZeilen")})
        << QStringLiteral("two\nlines") << QStringLiteral("zwei\r\nZeilen");
    // The back begins with a quote, which a reader takes for the start of a quoted field, so it
    // comes back whole only if the field is quoted and its own quotes are doubled.
    QTest::newRow("quotes") << entry(en, QStringLiteral("say \"cheese\""),
                                     {QStringLiteral("\"Käse\" sagen")})
                            << QStringLiteral("say \"cheese\"") << QStringLiteral("\"Käse\" sagen");
    // The comma would split the CSV field. The semicolon belongs to a single translation and stays
    // as it is, although the same character joins several translations.
    QTest::newRow("comma and semicolon")
        << entry(en, QStringLiteral("well, then"), {QStringLiteral("na; dann")})
        << QStringLiteral("well, then") << QStringLiteral("na; dann");
    QTest::newRow("hash at the start, read as a comment unless quoted")
        << entry(en, QStringLiteral("#tags:evil"), {QStringLiteral("#Raute")})
        << QStringLiteral("#tags:evil") << QStringLiteral("#Raute");
    // The card still needs its second field, an empty one. QString() equals any empty string, so
    // the comparison does not depend on null or empty.
    QTest::newRow("no translations")
        << entry(de, QStringLiteral("Quatsch"), {}) << QStringLiteral("Quatsch") << QString();
}

void CardExportTest::cardsReadBack()
{
    QFETCH(WordListEntry, entry);
    QFETCH(QString, front);
    QFETCH(QString, back);

    const QList<QStringList> cards = ankiCards(exportCards({entry}, CardExportFormat::anki));
    // Comparing the whole list also catches surplus rows and fields, as a line break or tab
    // written without quotes would cause.
    QCOMPARE(cards, QList<QStringList>({{front, back}}));

    const QByteArray csv = exportCards({entry}, CardExportFormat::csv);
    QVERIFY(csv.startsWith(byteOrderMark));
    const QList<QStringList> rows =
        parseDelimited(QString::fromUtf8(csv.mid(byteOrderMark.size())), QLatin1Char(','));
    QCOMPARE(rows.size(), 2);
    // A comma written without quotes would make the row wider than the header. The columns after
    // the first two are checked in csvHasHeaderRowAndOneRowPerEntry.
    QCOMPARE(rows[1].size(), rows[0].size());
    QCOMPARE(rows[1].mid(0, 2), QStringList({front, back}));
}

void CardExportTest::ankiFileStartsWithItsHeaders()
{
    const QList<WordListEntry> entries{
        entry(DictionaryLanguage::german, QStringLiteral("Haus"), {QStringLiteral("house")}),
        entry(DictionaryLanguage::english, QStringLiteral("tree"), {QStringLiteral("Baum {m}")})};
    // Compared as bytes, because reading back would accept quotes around plain words and CR LF
    // line ends as well.
    const QByteArray file = exportCards(entries, CardExportFormat::anki);
    QCOMPARE(file, QByteArray("#separator:tab\n#html:false\n#columns:Front\tBack\n#tags:vellumora\n"
                              "Haus\thouse\ntree\tder Baum\n"));
    // Without entries the file is the header lines alone, the last one ended by a line break too.
    QCOMPARE(exportCards({}, CardExportFormat::anki),
             ankiHeaders.join(QLatin1Char('\n')).toUtf8() + '\n');
}

void CardExportTest::csvHasHeaderRowAndOneRowPerEntry()
{
    WordListEntry looked =
        entry(DictionaryLanguage::german, QStringLiteral("Haus"), {QStringLiteral("house")});
    looked.lookupCount = 3;
    // Given in UTC, so the expected text with its closing Z is the same in whatever time zone the
    // test runs.
    looked.firstLookedUp = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    looked.lastLookedUp = QDateTime(QDate(2026, 3, 2), QTime(18, 30), Qt::UTC);
    WordListEntry starred =
        entry(DictionaryLanguage::english, QStringLiteral("tree"), {QStringLiteral("Baum {m}")});
    starred.starred = true;

    const QByteArray file = exportCards({looked, starred}, CardExportFormat::csv);
    QVERIFY(file.startsWith(byteOrderMark));
    // CSV rows end in CR LF, where the Anki file has a bare line feed. The parser takes both, so
    // this has to be checked on the bytes.
    QVERIFY(file.endsWith("\r\n"));
    const QList<QStringList> rows =
        parseDelimited(QString::fromUtf8(file.mid(byteOrderMark.size())), QLatin1Char(','));
    // Pins the order of the columns as well. The second entry was never looked up: its count is 0
    // and both dates are empty fields.
    QCOMPARE(rows,
             QList<QStringList>(
                 {{QStringLiteral("Front"), QStringLiteral("Back"), QStringLiteral("Language"),
                   QStringLiteral("Lookups"), QStringLiteral("First lookup"),
                   QStringLiteral("Last lookup"), QStringLiteral("Starred")},
                  {QStringLiteral("Haus"), QStringLiteral("house"), QStringLiteral("de"),
                   QStringLiteral("3"), QStringLiteral("2026-03-01T09:00:00Z"),
                   QStringLiteral("2026-03-02T18:30:00Z"), QStringLiteral("no")},
                  {QStringLiteral("tree"), QStringLiteral("der Baum"), QStringLiteral("en"),
                   QStringLiteral("0"), QString(), QString(), QStringLiteral("yes")}}));
}

QTEST_GUILESS_MAIN(CardExportTest)

#include "tst_CardExport.moc"
