/*
 * Tests how text in the Ding word-list format becomes ranked dictionary entries, first step by
 * step and then as a whole. Data tables feed single synonyms to headwordOf() and
 * translationText(), and single lines to parseDingLine(). The later tests mostly pass a short
 * excerpt through one of the convert() helpers, which fill a DictionaryBuilder and return its
 * entries, and then inspect headwords, translations, scores or keys. The tests share no state:
 * each builds its own entries, with or without word frequency tables.
 */
#include "core/SearchKeys.h"
#include "tools/DictionaryBuilder.h"
#include "tools/DingLine.h"
#include "tools/EntryText.h"

#include <QTest>
#include <limits>
#include <optional>

using namespace vellumora;
using namespace vellumora::dictionary;

// Lets the test data columns and QFETCH carry these two types. The macro specialises a template,
// so it has to stand outside any namespace.
Q_DECLARE_METATYPE(vellumora::DictionaryLanguage)
Q_DECLARE_METATYPE(vellumora::dictionary::LineKind)

namespace {

// Compares the headword exactly, case included, and returns null if there is none. The pointer
// leads into `entries`, so the caller has to keep that vector in a variable; the result of
// convert() passed in directly would be gone before the pointer is used.
const DictionaryEntry* findEntry(const std::vector<DictionaryEntry>& entries,
                                 DictionaryLanguage language, const QString& headword)
{
    for (const DictionaryEntry& entry : entries) {
        if (entry.language == language && entry.headword == headword) {
            return &entry;
        }
    }
    return nullptr;
}

// Converts without frequency tables, so that the order and scores of the entries rest on the
// excerpt alone.
std::vector<DictionaryEntry> convert(const QString& excerpt, int maxTranslations = 8)
{
    DictionaryBuilder builder({}, maxTranslations);
    builder.addText(excerpt);
    return builder.entries();
}

// Frequency tables listing `words`, most frequent first, from rank `firstRank` on: the words
// before it are filler, so that the listed words are not among the most frequent ones, whose
// differences the ranking ignores.
FrequencyTable frequencies(const QStringList& words, int firstRank = 1000)
{
    // The count in the first line covers filler and listed words together: two words from rank
    // 1000 on make 999 + 2 = 1001.
    QString text = QStringLiteral("words: %1\n").arg(firstRank - 1 + words.size());
    // Stops one short of firstRank, which leaves that rank to the first listed word.
    for (int rank = 1; rank < firstRank; ++rank) {
        text += QStringLiteral("filler%1\n").arg(rank);
    }
    for (const QString& word : words) {
        text += word + u'\n';
    }
    return FrequencyTable::parse(text, u"fixture"_qs);
}

std::vector<DictionaryEntry> convert(const QString& excerpt, const QStringList& germanWords,
                                     const QStringList& englishWords)
{
    // The German table comes first, the English one second. An empty word list still gives a
    // table, one that holds nothing but filler.
    DictionaryBuilder builder({frequencies(germanWords), frequencies(englishWords)});
    builder.addText(excerpt);
    return builder.entries();
}

// Keeps the order of `entries`, so the expected lists in the tests check the sorting of the
// headwords too.
QStringList headwordsOf(const std::vector<DictionaryEntry>& entries, DictionaryLanguage language)
{
    QStringList headwords;
    for (const DictionaryEntry& entry : entries) {
        if (entry.language == language) {
            headwords.append(entry.headword);
        }
    }
    return headwords;
}

} // namespace

class DingConversionTest : public QObject {
    Q_OBJECT

private slots:
    void headword_data();
    void headword();
    void translation_data();
    void translation();
    void lineKind_data();
    void lineKind();
    void malformedLinesAreCountedAndSkipped();
    void synonymsSplitOutsideBrackets();
    void translationsMergeAcrossLinesMainSenseFirst();
    void englishVerbsMergeWithNounsUnderTheBareVerb();
    void laterSensesMakeNoHeadwordsButAddTranslations();
    void translationsAreCapped();
    void everydayWordsOutscoreRareOnes();
    void translationRanking_data();
    void translationRanking();
    void scoresFollowFrequencyAcrossLanguages();
    void entriesCarryTheirSearchKeyInKeyOrder();
};

// An empty optional means that the synonym makes no headword. The rows come in pairs or groups
// that differ in one respect, so that each rule is shown from both sides.
void DingConversionTest::headword_data()
{
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<DictionaryLanguage>("language");
    QTest::addColumn<std::optional<QString>>("expected");

    const auto de = DictionaryLanguage::german;
    const auto en = DictionaryLanguage::english;
    // Typed like the column, since Qt Test checks the type of each value against that of its
    // column.
    const auto none = std::optional<QString>();
    QTest::newRow("gender") << "Haus {n}" << de << std::optional(u"Haus"_qs);
    QTest::newRow("usage and region")
        << "A und O [ugs.] [Br.]" << de << std::optional(u"A und O"_qs);
    QTest::newRow("explanation") << "Aalleiter {f} (Wasserbau)" << de
                                 << std::optional(u"Aalleiter"_qs);
    // The explanation goes before anything is judged, wherever it stands; the three words left
    // make a headword.
    QTest::newRow("leading explanation")
        << "(allein) im Haus bleiben" << de << std::optional(u"im Haus bleiben"_qs);
    QTest::newRow("search hint") << "Aalmolche {pl} <Aalmolch>" << de
                                 << std::optional(u"Aalmolche"_qs);
    // An abbreviation set off between slashes is dropped like a bracket, whereas a slash joining
    // two words, as in "Aufzug/Lift" below, rules the whole synonym out.
    QTest::newRow("abbreviation") << u"Straße {f} /Str./"_qs << de << std::optional(u"Straße"_qs);
    QTest::newRow("nested brackets")
        << "Ende {n} (des Weges [geogr.])" << de << std::optional(u"Ende"_qs);
    // A bracket that is never closed takes the rest of the text with it, here " (Fußball".
    QTest::newRow("unclosed bracket") << "Tor {n} (Fußball" << de << std::optional(u"Tor"_qs);
    QTest::newRow("slash between words") << "Haus {n} ohne Aufzug/Lift" << de << none;
    // The infinitive marker is stripped from English only; the German "zu" in a row below is part
    // of the expression.
    QTest::newRow("english verb") << "to walk" << en << std::optional(u"walk"_qs);
    QTest::newRow("irregular verb") << "to go {went; gone}" << en << std::optional(u"go"_qs);
    // Placeholders for objects go even when several stand in a row: "jdm. etw. geben" leaves
    // "geben". Where nothing else is left, as with "etw." alone, there is no headword.
    QTest::newRow("german object placeholders")
        << "jdm. etw. geben {vt}" << de << std::optional(u"geben"_qs);
    QTest::newRow("english object placeholder")
        << "to have sth. {had; had}" << en << std::optional(u"have"_qs);
    QTest::newRow("placeholder only") << "etw." << de << none;
    QTest::newRow("german zu stays") << "zu Hause" << de << std::optional(u"zu Hause"_qs);
    // Three words are still an expression; the row "long phrase" with its six words is not.
    QTest::newRow("expression of three words")
        << "in spite of" << en << std::optional(u"in spite of"_qs);
    QTest::newRow("sentence") << "Ich komm nicht viel aus dem Haus." << de << none;
    // Two words with a full stop already count as a sentence, while the single word "usw." further
    // down keeps its full stop and stays a headword.
    QTest::newRow("short sentence") << "Gehen wir." << de << none;
    QTest::newRow("exclamation") << "Hold my hand!" << en << none;
    QTest::newRow("question") << "Wie geht's?" << de << none;
    QTest::newRow("quoted speech") << u"„Geh“"_qs << de << none;
    QTest::newRow("long phrase") << "ein Haus auf 10 Jahre pachten" << de << none;
    QTest::newRow("alternatives") << "er/sie geht" << de << none;
    QTest::newRow("abbreviation with full stop") << "usw." << de << std::optional(u"usw."_qs);
    QTest::newRow("only annotations") << "{n} [ugs.]" << de << none;
    // What is left after cleaning has to contain a letter.
    QTest::newRow("no letter") << "42" << en << none;
}

void DingConversionTest::headword()
{
    QFETCH(QString, synonym);
    QFETCH(DictionaryLanguage, language);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(headwordOf(synonym, language), expected);
}

// A translation is text to be shown, so it keeps most of the annotations that a headword loses.
// Where nothing is left the result is an empty string, not an empty optional.
void DingConversionTest::translation_data()
{
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("expected");

    QTest::newRow("gender and field stay") << "Hand {f} [anat.]"
                                           << "Hand {f} [anat.]";
    QTest::newRow("region stays") << "terraced house [Br.]"
                                  << "terraced house [Br.]";
    QTest::newRow("explanation stays") << "to prove (dough)"
                                       << "to prove (dough)";
    // Only the forms in braces go. The "to" stays here, though headwordOf() strips it from the
    // same synonym.
    QTest::newRow("irregular forms go") << "to go {went; gone}"
                                        << "to go";
    // Square brackets are judged by their content: the short "[Br.]" and "[anat.]" above stay,
    // this long one goes.
    QTest::newRow("long label goes") << "list [Jägersprache]"
                                     << "list";
    QTest::newRow("search hint goes") << "eel smokery <eelsmoking business>"
                                      << "eel smokery";
    QTest::newRow("white space collapses") << "  a   b  "
                                           << "a b";
    QTest::newRow("only a hint") << "<Aalmolch>"
                                 << "";
    // The two unclosed brackets are treated differently: an open brace is cut off with what
    // follows, an open parenthesis stays with its text, since explanations are kept.
    QTest::newRow("unclosed label goes") << "gate {"
                                         << "gate";
    QTest::newRow("unclosed explanation stays") << "gate (football"
                                                << "gate (football";
}

void DingConversionTest::translation()
{
    QFETCH(QString, synonym);
    QFETCH(QString, expected);

    QCOMPARE(translationText(synonym), expected);
}

void DingConversionTest::lineKind_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineKind>("expected");

    QTest::newRow("entry") << "Haus {n} | Häuser {pl} :: house | houses" << LineKind::entry;
    QTest::newRow("comment") << "# Version :: devel" << LineKind::ignorable;
    QTest::newRow("blank") << "   " << LineKind::ignorable;
    QTest::newRow("no separator") << "Haus {n} house" << LineKind::missingSeparator;
    QTest::newRow("single colon") << "Haus {n} : house" << LineKind::missingSeparator;
    // A line must have exactly one separator, so a second one is reported under the same kind as
    // none at all.
    QTest::newRow("two separators") << "Haus :: house :: maison" << LineKind::missingSeparator;
    // The senses between the bars correspond by position, so both sides need the same number of
    // them: here two stand against one.
    QTest::newRow("more senses left") << "Haus | Häuser :: house" << LineKind::unequalSenses;
    QTest::newRow("more senses right") << "Haus :: house | houses" << LineKind::unequalSenses;
    QTest::newRow("empty left") << " :: house" << LineKind::emptySide;
    QTest::newRow("empty right") << "Haus ::" << LineKind::emptySide;
    // Both sides have two senses, so the numbers agree; the line fails because all of them are
    // empty.
    QTest::newRow("only separators") << "| :: |" << LineKind::emptySide;
    QTest::newRow("only separator") << "::" << LineKind::emptySide;
}

void DingConversionTest::lineKind()
{
    QFETCH(QString, line);
    QFETCH(LineKind, expected);

    QCOMPARE(parseDingLine(line).kind, expected);
}

// Mixes good and bad lines to show that a bad one is counted under its kind and does not stop the
// lines after it from being read.
void DingConversionTest::malformedLinesAreCountedAndSkipped()
{
    DictionaryBuilder builder;
    builder.addText(u"# Version :: devel\n"
                    "Haus {n} :: house\n"
                    "Haus {n} house\n"
                    "Haus | Häuser :: house\n"
                    " :: house\n"
                    "Baum {m} :: tree\n"
                    "\n"
                    "Katze {f} :: cat :: chat\n"_qs);

    const LineCounts& counts = builder.lineCounts();
    QCOMPARE(counts.entries, qint64(2));
    // This is the comment line alone. The empty line near the end of the excerpt is not counted,
    // although parseDingLine() calls a line of blanks ignorable.
    QCOMPARE(counts.ignorable, qint64(1));
    // One line has no separator ("Haus {n} house") and one has two ("Katze {f} :: cat :: chat").
    QCOMPARE(counts.missingSeparator, qint64(2));
    QCOMPARE(counts.unequalSenses, qint64(1));
    QCOMPARE(counts.emptySide, qint64(1));
    // Adds up the three faulty kinds, 2 + 1 + 1; ignorable lines are not malformed.
    QCOMPARE(counts.malformed(), qint64(4));
    // Baum comes before Haus although its line comes later, as entries are sorted. Katze is
    // missing because its line was skipped.
    QCOMPARE(headwordsOf(builder.entries(), DictionaryLanguage::german),
             (QStringList{u"Baum"_qs, u"Haus"_qs}));
}

void DingConversionTest::synonymsSplitOutsideBrackets()
{
    // Semicolons part synonyms, but those in "{went; gone}" and "(on foot; slowly)" lie within
    // brackets and must not split anything. The annotations are still in place at this stage; they
    // are removed later, when headwords and translations are made.
    const DingLine line =
        parseDingLine(u"gehen; laufen {vi} :: to go {went; gone}; to walk (on foot; slowly)"_qs);

    QCOMPARE(line.kind, LineKind::entry);
    QCOMPARE(line.senses.size(), std::size_t(1));
    QCOMPARE(line.senses[0].german, (QStringList{u"gehen"_qs, u"laufen {vi}"_qs}));
    QCOMPARE(line.senses[0].english,
             (QStringList{u"to go {went; gone}"_qs, u"to walk (on foot; slowly)"_qs}));
}

// Haus meets "house" on three of the four lines and "home" and "building" on one each. The
// translation is listed once and moves to the front, although "home" was read first.
void DingConversionTest::translationsMergeAcrossLinesMainSenseFirst()
{
    const auto entries = convert(u"Haus {n}; Zuhause {n} :: home\n"
                                 "Haus {n} | Häuser {pl} :: house | houses\n"
                                 "Haus {n} [astrol.] :: house\n"
                                 "Gebäude {n}; Haus {n} :: building; house\n"_qs);

    const DictionaryEntry* haus = findEntry(entries, DictionaryLanguage::german, u"Haus"_qs);
    QVERIFY(haus != nullptr);
    QCOMPARE(haus->translations, (QStringList{u"house"_qs, u"home"_qs, u"building"_qs}));
    const DictionaryEntry* house = findEntry(entries, DictionaryLanguage::english, u"house"_qs);
    QVERIFY(house != nullptr);
    QCOMPARE(house->translations.front(), u"Haus {n}"_qs);
    // Two lines give exactly this text as a translation of "house"; it must not be listed twice.
    QCOMPARE(house->translations.count(u"Haus {n}"_qs), 1);
}

// The entry is filed under "walk", where verb and noun meet, but as a translation the verb keeps
// its "to".
void DingConversionTest::englishVerbsMergeWithNounsUnderTheBareVerb()
{
    const auto entries = convert(u"gehen; laufen {vi} :: to walk\n"
                                 "Spaziergang {m} :: walk\n"_qs);

    QVERIFY(findEntry(entries, DictionaryLanguage::english, u"to walk"_qs) == nullptr);
    const DictionaryEntry* walk = findEntry(entries, DictionaryLanguage::english, u"walk"_qs);
    QVERIFY(walk != nullptr);
    // laufen is the second synonym on its line, so it ranks after Spaziergang, the first one on a
    // later line.
    QCOMPARE(walk->translations,
             (QStringList{u"gehen"_qs, u"Spaziergang {m}"_qs, u"laufen {vi}"_qs}));
    const DictionaryEntry* gehen = findEntry(entries, DictionaryLanguage::german, u"gehen"_qs);
    QVERIFY(gehen != nullptr);
    QCOMPARE(gehen->translations, QStringList{u"to walk"_qs});
}

// Only the first sense of a line makes headwords. "ein Haus bauen" has three words, just like "im
// Haus bleiben", which headwordOf() accepts, so it is its place in the line that keeps it out, not
// its form.
void DingConversionTest::laterSensesMakeNoHeadwordsButAddTranslations()
{
    const auto entries = convert(u"Haus {n} | Häuser {pl} | ein Haus bauen | Ich bin zu Hause. :: "
                                 "house | houses | to build a house | I am at home.\n"
                                 "Heim {n} :: home\n"_qs);

    QCOMPARE(headwordsOf(entries, DictionaryLanguage::german),
             (QStringList{u"Haus"_qs, u"Heim"_qs}));
    QCOMPARE(headwordsOf(entries, DictionaryLanguage::english),
             (QStringList{u"home"_qs, u"house"_qs}));
}

// Four synonyms meet a limit of three, so the last one in the ranking, "settle", is dropped.
void DingConversionTest::translationsAreCapped()
{
    const auto entries = convert(u"Bank {f} :: bench; bank; pew; settle\n"_qs, 3);

    const DictionaryEntry* bank = findEntry(entries, DictionaryLanguage::german, u"Bank"_qs);
    QVERIFY(bank != nullptr);
    QCOMPARE(bank->translations, (QStringList{u"bench"_qs, u"bank"_qs, u"pew"_qs}));
}

// There are no frequency tables here, so the scores come from the excerpt. Hand has two lines of
// its own and stands in three phrases; Habilitationsschrift occurs once.
void DingConversionTest::everydayWordsOutscoreRareOnes()
{
    const auto entries =
        convert(u"Hand {f} | Hände {pl} | mit der Hand | in der Hand halten :: "
                "hand | hands | by hand | to hold in the hand\n"
                "Hand {f} (Spielkarten) :: hand (cards)\n"
                "Handschrift {f} | von Hand geschrieben :: handwriting | handwritten\n"
                "Habilitationsschrift {f} :: habilitation thesis\n"_qs);

    const DictionaryEntry* hand = findEntry(entries, DictionaryLanguage::german, u"Hand"_qs);
    const DictionaryEntry* thesis =
        findEntry(entries, DictionaryLanguage::german, u"Habilitationsschrift"_qs);
    QVERIFY(hand != nullptr && thesis != nullptr);
    QVERIFY(hand->score > thesis->score);
    // relImportance puts the scores on a scale from 0.0 to 1.0. These two words have to mark its
    // ends, and the loop below checks that no entry of either language falls outside.
    QCOMPARE(hand->relImportance, 1.0);
    QCOMPARE(thesis->relImportance, 0.0);
    for (const DictionaryEntry& entry : entries) {
        QVERIFY(entry.relImportance >= 0.0 && entry.relImportance <= 1.0);
    }
}

// Each row gives an excerpt, the words listed in the two frequency tables, and the complete
// translations expected for one headword, in order. In most rows the translation that should win
// is read last or is at a disadvantage in some other way, so that plain reading order would fail.
void DingConversionTest::translationRanking_data()
{
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<QStringList>("germanWords");
    QTest::addColumn<QStringList>("englishWords");
    QTest::addColumn<DictionaryLanguage>("language");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QStringList>("expected");

    const auto de = DictionaryLanguage::german;
    const auto en = DictionaryLanguage::english;
    const QStringList none;
    QTest::newRow("colloquial after plain")
        << u"machen :: to fix [coll.]; to do\n"_qs << none << none << de << u"machen"_qs
        << QStringList{u"to do"_qs, u"to fix [coll.]"_qs};
    // The label stands on "machen" and not on "to hurry", yet it holds for the pair and so moves
    // the translation back.
    QTest::newRow("colloquial on the headword's side")
        << u"machen [ugs.] :: to hurry\nmachen :: to do\n"_qs << none << none << de << u"machen"_qs
        << QStringList{u"to do"_qs, u"to hurry"_qs};
    // The two regional words keep the order in which they were read.
    QTest::newRow("regional after plain")
        << u"Junge {m} [Norddt.] :: boy\nBub {m} [Süddt.] :: boy\nKnabe {m} :: boy\n"_qs << none
        << none << en << u"boy"_qs
        << QStringList{u"Knabe {m}"_qs, u"Junge {m} [Norddt.]"_qs, u"Bub {m} [Süddt.]"_qs};
    // Four lines give three translations: "Haupt {n} [obs.]" is the same word as "Haupt {n}
    // [geh.]", and the text read first stands for both.
    QTest::newRow("elevated, dated and slang after plain")
        << u"Haupt {n} [geh.] :: head\nBirne {f} [slang] :: head\nHaupt {n} [obs.] :: head\n"
           "Kopf {m} :: head\n"_qs
        << none << none << en << u"head"_qs
        << QStringList{u"Kopf {m}"_qs, u"Haupt {n} [geh.]"_qs, u"Birne {f} [slang]"_qs};
    QTest::newRow("subject after plain")
        << u"Bank {f} [geol.] :: bank\nBank {f} :: bench\n"_qs << none << none << de << u"Bank"_qs
        << QStringList{u"bench"_qs, u"bank"_qs};
    // Both pairs carry a label, but "[Br.]" weighs less than the subject label "[techn.]".
    QTest::newRow("national variety before subject")
        << u"Aufzug {m} [techn.] :: hoist\nAufzug {m} :: lift [Br.]\n"_qs << none << none << de
        << u"Aufzug"_qs << QStringList{u"lift [Br.]"_qs, u"hoist"_qs};
    QTest::newRow("phrase after word")
        << u"nehmen :: to take hold of sth.\nnehmen :: to take sth.\n"_qs << none << none << de
        << u"nehmen"_qs << QStringList{u"to take sth."_qs, u"to take hold of sth."_qs};
    // Without placeholder and explanation both texts come down to "to give", so the first stands
    // for both and only "to deal" is added.
    QTest::newRow("variants of one word are one translation")
        << u"geben :: to give sth. (to sb.)\ngeben :: to give; to deal\n"_qs << none << none << de
        << u"geben"_qs << QStringList{u"to give sth. (to sb.)"_qs, u"to deal"_qs};
    // The tables decide here: "car" is at rank 1000 and "carriage" at 1001, while the excerpt has
    // them the other way round.
    QTest::newRow("commoner translation first")
        << u"Wagen {m} :: carriage\nWagen {m} :: car\n"_qs << none
        << QStringList{u"car"_qs, u"carriage"_qs} << de << u"Wagen"_qs
        << QStringList{u"car"_qs, u"carriage"_qs};
    // A word that the table lacks counts as rarer than one it lists.
    QTest::newRow("unlisted translation last")
        << u"Wagen {m} :: carriage\nWagen {m} :: car\n"_qs << none << QStringList{u"car"_qs} << de
        << u"Wagen"_qs << QStringList{u"car"_qs, u"carriage"_qs};
    // "sticky" is far commoner than "muggy", but as good as never means schwül.
    QStringList stickyThenMuggy{u"sticky"_qs};
    // Puts 20000 words between the two: "sticky" is at rank 1000, "muggy" at 21001.
    for (int rank = 0; rank < 20000; ++rank) {
        stickyThenMuggy.append(QStringLiteral("rarer%1").arg(rank));
    }
    stickyThenMuggy.append(u"muggy"_qs);
    // "sticky" belongs to klebrig on three lines and to schwül on one, whereas "muggy" belongs to
    // schwül alone. That outweighs the large gap in frequency.
    QTest::newRow("common word in a rare sense after a rarer word in its main one")
        << u"schwül {adj} :: sticky\nschwül {adj} :: muggy\n"_qs +
               u"klebrig {adj} :: sticky\n"_qs.repeated(3)
        << QStringList{u"klebrig"_qs} << stickyThenMuggy << de << u"schwül"_qs
        << QStringList{u"muggy"_qs, u"sticky"_qs};
    // Geschlecht is read first but spreads over three translations; Haus has "house" as its only
    // one and therefore goes first.
    QTest::newRow("translation whose first sense points back")
        << u"Geschlecht {n} :: house\nHaus {n} :: house\nGeschlecht {n} :: sex\n"
           "Geschlecht {n} :: gender\n"_qs
        << none << none << en << u"house"_qs << QStringList{u"Haus {n}"_qs, u"Geschlecht {n}"_qs};
    // An English verb or adjective that is a noun too: the German verb or adjective goes before
    // the noun made of it where the list pairs both about equally and German uses it no less.
    QTest::newRow("verb before the noun made of its stem")
        << u"Spiel {n} :: play\nSpiel {n} :: game; play\nspielen {vt} :: to play\n"_qs
        << QStringList{u"spielen"_qs, u"spiel"_qs} << none << en << u"play"_qs
        << QStringList{u"spielen {vt}"_qs, u"Spiel {n}"_qs};
    // The noun is paired with "green" on two lines and the adjective on one, which still counts as
    // about equal. Rasen comes last, as its line gives "lawn" first.
    QTest::newRow("adjective before the noun written with its capital")
        << u"Grün {n} :: green\ngrün {adj} :: green\nRasen {m}; Grün {n} :: lawn; green\n"_qs
        << QStringList{u"grün"_qs} << none << en << u"green"_qs
        << QStringList{u"grün {adj}"_qs, u"Grün {n}"_qs, u"Rasen {m}"_qs};
    // Two lines against one again, as for Spiel above, but here the table puts the noun before the
    // verb, so the verb gets no preference.
    QTest::newRow("noun first where the verb is rarer")
        << u"Schule {f} :: school\nSchule {f} :: school\nschulen {vt} :: to school\n"_qs
        << QStringList{u"schule"_qs, u"schulen"_qs} << none << en << u"school"_qs
        << QStringList{u"Schule {f}"_qs, u"schulen {vt}"_qs};
    // "wellen" is the commoner form in the table, but it is also the plural of Welle, so its rank
    // says nothing about how common the verb is.
    QTest::newRow("noun first where the verb is spelt as its plural")
        << u"Welle {f} :: wave\nWelle {f} :: wave\nwellen {vt} :: to wave\n"_qs
        << QStringList{u"wellen"_qs, u"welle"_qs} << none << en << u"wave"_qs
        << QStringList{u"Welle {f}"_qs, u"wellen {vt}"_qs};
    // Three lines against one is no longer about equal, so the noun keeps its lead.
    QTest::newRow("noun first where the verb is hardly paired")
        << u"Bett {n} :: bed\nBett {n} :: bed\nBett {n} :: bed\nbetten {vt} :: to bed\n"_qs << none
        << none << en << u"bed"_qs << QStringList{u"Bett {n}"_qs, u"betten {vt}"_qs};
    // An English word whose verb is in everyday use (its -ing form about as common as itself)
    // lists the German verb before a noun paired as strongly, whatever the noun is made of.
    QTest::newRow("verb first where the English verb is in everyday use")
        << u"Weg {m} :: walk\nWeg {m} :: walk\ngehen {vi} :: to walk\n"_qs
        << QStringList{u"gehen"_qs, u"weg"_qs} << QStringList{u"walk"_qs, u"walking"_qs} << en
        << u"walk"_qs << QStringList{u"gehen {vi}"_qs, u"Weg {m}"_qs};
    // The counterpart of the row above: the pairing is again two lines to one and the verb again
    // ranks higher in German, but without "screening" in the English table it gets no preference.
    QTest::newRow("noun first where the English verb is rare (no -ing form in the tables)")
        << u"Bildschirm {m} :: screen\nBildschirm {m} :: screen\nsieben {vt} :: to screen\n"_qs
        << QStringList{u"sieben"_qs, u"bildschirm"_qs} << QStringList{u"screen"_qs} << en
        << u"screen"_qs << QStringList{u"Bildschirm {m}"_qs, u"sieben {vt}"_qs};
    // "lange" is both read first and listed as commoner, and still has to give way to the basic
    // form.
    QTest::newRow("adjective before its form in -e")
        << u"lange {adv} :: long\nlang {adj} :: long\n"_qs << QStringList{u"lange"_qs, u"lang"_qs}
        << none << en << u"long"_qs << QStringList{u"lang {adj}"_qs, u"lange {adv}"_qs};
    // The ten phrases pair "lange" with "long" as well, but there it is only the inflected
    // adjective, so they must not lift the adverb.
    QTest::newRow("adjective before its form in -e, which the phrases use as its inflection")
        << u"lange {adv} :: long\nlang {adj} :: long\n"_qs +
               u"eine lange Nacht :: a long night\n"_qs.repeated(10)
        << QStringList{u"lange"_qs, u"lang"_qs} << none << en << u"long"_qs
        << QStringList{u"lang {adj}"_qs, u"lange {adv}"_qs};
    // Where the lines pair two translations alike, the one that the list's phrases and examples
    // pair with the headword is the everyday sense.
    QTest::newRow("translation the phrases pair with an English headword first")
        << u"unternehmen {vt} :: to make\nmachen {vt} :: to make\n"
           "Jeder kann Fehler machen. :: Anyone can make mistakes.\n"_qs
        << none << none << en << u"make"_qs
        << QStringList{u"machen {vt}"_qs, u"unternehmen {vt}"_qs};
    // "to pin" is read first and each translation has one pairing of its own. The example
    // sentence, a later sense on its line, pairs drücken with "press" once more and decides.
    QTest::newRow("translation the examples pair with a German headword first")
        << u"drücken {vt} :: to pin\ndrücken {vt} | Bitte den Knopf drücken. :: to press | "
           "Please press the button.\nauf die Tube drücken :: to step on it\n"_qs
        << none << none << de << u"drücken"_qs << QStringList{u"to press"_qs, u"to pin"_qs};
    // The verbs that phrases are made of pair too, where no line pairs the two words alone.
    QTest::newRow("verb paired through its phrases")
        << u"treiben {vt} :: to drive\nfahren {vi} :: to go\n"_qs +
               u"ein Auto fahren :: to drive a car\nBus fahren :: to drive a bus\n"_qs.repeated(10)
        << none << none << en << u"drive"_qs << QStringList{u"fahren"_qs, u"treiben {vt}"_qs};
    // "hungrig sein" and "to be hungry" would otherwise make sein a translation of "be", and the
    // line with "to have to" shows the same for other auxiliaries. Only the pair that a line
    // states directly remains.
    QTest::newRow("auxiliaries make no pairing")
        << u"existieren {vi} :: to be\nsein {vi} :: to exist\nhungrig sein :: to be hungry\n"
           "etw. tun müssen :: to have to do sth.\nmüssen {v} :: must\n"_qs
        << none << none << en << u"be"_qs << QStringList{u"existieren {vi}"_qs};
    // An adjective spelt like the noun would go first, as grün does above; the subject label takes
    // that preference away.
    QTest::newRow("noun first where the adjective is a special sense")
        << u"Buch {n} :: book\nbuch {adj} [comp.] :: book\n"_qs << none << none << en << u"book"_qs
        << QStringList{u"Buch {n}"_qs, u"buch {adj} [comp.]"_qs};
}

void DingConversionTest::translationRanking()
{
    QFETCH(QString, excerpt);
    QFETCH(QStringList, germanWords);
    QFETCH(QStringList, englishWords);
    QFETCH(DictionaryLanguage, language);
    QFETCH(QString, headword);
    QFETCH(QStringList, expected);

    const auto entries = convert(excerpt, germanWords, englishWords);

    const DictionaryEntry* entry = findEntry(entries, language, headword);
    QVERIFY(entry != nullptr);
    // Compares the full texts, annotations included. A translation taken from a line of its own
    // keeps them, while one gained through phrases alone, such as "fahren" for "drive", comes
    // without.
    QCOMPARE(entry->translations, expected);
}

// Tag and Gift are words in both languages. Each must be scored by the table of its own language,
// or the same spelling would lend its frequency to the other word.
void DingConversionTest::scoresFollowFrequencyAcrossLanguages()
{
    const auto entries =
        convert(u"Tag {m} :: day\n"
                "Etikett {n} :: tag\n"
                "Gift {n} :: poison\n"
                "Geschenk {n} :: gift\n"_qs,
                {u"tag"_qs, u"geschenk"_qs}, {u"day"_qs, u"gift"_qs, u"poison"_qs});

    const auto score = [&entries](DictionaryLanguage language, const QString& headword) {
        const DictionaryEntry* entry = findEntry(entries, language, headword);
        // A missing entry gives NaN. Every comparison with NaN using > is false, so the checks
        // below fail instead of following a null pointer.
        return entry != nullptr ? entry->score : std::numeric_limits<double>::quiet_NaN();
    };
    // "tag" is in the German table only, so the English word of that spelling has to score lower.
    // With "gift" it is the other way round.
    QVERIFY(score(DictionaryLanguage::german, u"Tag"_qs) >
            score(DictionaryLanguage::english, u"tag"_qs));
    QVERIFY(score(DictionaryLanguage::english, u"gift"_qs) >
            score(DictionaryLanguage::german, u"Gift"_qs));
    // Within one language too, a listed word scores above an unlisted one.
    QVERIFY(score(DictionaryLanguage::german, u"Tag"_qs) >
            score(DictionaryLanguage::german, u"Etikett"_qs));
}

// The headwords hold letters beyond A to Z, whose raw order need not agree with that of their
// keys. German and English entries share one sequence, so the order is checked across both.
void DingConversionTest::entriesCarryTheirSearchKeyInKeyOrder()
{
    const auto entries = convert(u"Straße {f} :: street\n"
                                 "Ärger {m} :: anger\n"
                                 "Zebra {n} :: zebra\n"
                                 "Œuvre {n} :: oeuvre\n"_qs);

    QStringList keys;
    for (const DictionaryEntry& entry : entries) {
        QCOMPARE(entry.fold, foldKey(entry.headword));
        keys.append(entry.fold);
    }
    // Sorting a copy and comparing shows whether the entries already came in key order.
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
}

// No application object is needed, since the conversion runs straight through without an event
// loop.
QTEST_APPLESS_MAIN(DingConversionTest)

#include "tst_DingConversion.moc"
