/*
 * Checks which inflected forms InflectionCollector finds for a headword in a line of the word
 * list. Each data row holds a line, a language, a headword and the expected forms in order; the
 * test function feeds the line to a collector and compares its answer. In a line, "::" divides
 * German from English, "|" divides the parts and ";" the synonyms within a part, so the place of a
 * form decides which headword it belongs to.
 */
#include "tools/InflectedForms.h"

#include <QTest>

using namespace vellumora;
using namespace vellumora::dictionary;

// Lets the test table store the enum as a column. The macro has to stand outside any namespace,
// hence the full name.
Q_DECLARE_METATYPE(vellumora::DictionaryLanguage)

// Which forms the lines of the word list give for which headword.
class InflectedFormsTest : public QObject {
    Q_OBJECT

private slots:
    void linesGiveTheirForms_data();
    void linesGiveTheirForms();
};

void InflectedFormsTest::linesGiveTheirForms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<DictionaryLanguage>("language");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QStringList>("forms");

    const QString gehen = u"gehen {vi} | gehend | gegangen | er/sie geht | ich/er/sie ging | "
                          "er/sie ist/war gegangen | ich/er/sie ginge | Gehen wir!; Lass uns "
                          "gehen! | Ich ging nach Hause. :: to go {went; gone} | going | gone | "
                          "he/she goes | I/he/she went | he/she has/had gone | I/he/she would go "
                          "| Let's go!; Let us go! | I went home."_qs;
    // Pronouns are dropped, so "er/sie geht" gives "geht". The perfect adds nothing beyond
    // "gegangen", and the calls and the example sentence give no forms.
    QTest::newRow("German verb, up to the examples")
        << gehen << DictionaryLanguage::german << "gehen"
        << QStringList{"gehend", "gegangen", "geht", "ging", "ginge"};
    // The forms in braces come first. "gone" appears again as a part of its own but is listed
    // once.
    QTest::newRow("English verb, braces and senses")
        << gehen << DictionaryLanguage::english << "go"
        << QStringList{"went", "gone", "going", "goes"};

    const QString sehen = u"sehen; blicken {vi} | sehend; blickend | gesehen; geblickt | "
                          "er/sie sieht; er/sie blickt :: to see; to look | seeing; looking | "
                          "seen; looked | he/she sees; he/she looks"_qs;
    // "blicken" is the second synonym and takes the second entry of each part, such as "blickend"
    // from "sehend; blickend".
    QTest::newRow("synonyms keep their own forms")
        << sehen << DictionaryLanguage::german << "blicken"
        << QStringList{"blickend", "geblickt", "blickt"};
    QTest::newRow("synonyms keep their own forms, English")
        << sehen << DictionaryLanguage::english << "look"
        << QStringList{"looking", "looked", "looks"};

    const QString haus = u"Haus {n} | Häuser {pl} | Reihenhaus {n} | Reihenhäuser {pl} :: house "
                         "| houses | terraced house | terraced houses"_qs;
    QTest::newRow("German plural, next sense only")
        << haus << DictionaryLanguage::german << "Haus" << QStringList{"Häuser"};
    // The English side has no {pl} mark; "houses" stands in the same place as "Häuser {pl}".
    QTest::newRow("English plural beside it")
        << haus << DictionaryLanguage::english << "house" << QStringList{"houses"};
    // The list is empty although "Reihenhäuser {pl}" follows.
    QTest::newRow("a later word is no form of the first")
        << haus << DictionaryLanguage::german << "Reihenhaus" << QStringList{};

    QTest::newRow("no plural without {pl}")
        << u"Bank {f} | Bankkonto {n} :: bench | bank account"_qs << DictionaryLanguage::german
        << "Bank" << QStringList{};
    // "am schönsten" is kept without "am", and "sehr schön" is no form.
    QTest::newRow("comparative and superlative")
        << u"schön {adj} | schöner | am schönsten | sehr schön :: beautiful | more beautiful | "
           "most beautiful | very beautiful"_qs
        << DictionaryLanguage::german << "schön" << QStringList{"schöner", "schönsten"};
    QTest::newRow("English phrase forms are none")
        << u"schön {adj} | schöner :: beautiful | more beautiful"_qs << DictionaryLanguage::english
        << "beautiful" << QStringList{};
    QTest::newRow("not a verb, noun or adjective")
        << u"Guten Morgen! | Morgen! :: Good morning! | Morning!"_qs << DictionaryLanguage::german
        << "Guten Morgen!" << QStringList{};
}

void InflectedFormsTest::linesGiveTheirForms()
{
    QFETCH(QString, line);
    QFETCH(DictionaryLanguage, language);
    QFETCH(QString, headword);
    QFETCH(QStringList, forms);

    // A new collector for each row keeps the forms of one line out of the next.
    InflectionCollector collector;
    collector.addLine(line);
    QCOMPARE(collector.forms(language, headword), forms);
}

QTEST_GUILESS_MAIN(InflectedFormsTest)

#include "tst_InflectedForms.moc"
