/*
 * Checks two ways of reading a dictionary translation. plainTranslation drops annotations and
 * leaves the bare text, while translationPieces keeps them, splits the text into words and notes,
 * and turns a German gender mark into an article. Both tests are driven by tables whose expected
 * values are written out in full, with words and note building the expected pieces.
 */
#include "core/TranslationText.h"

#include <QTest>

using namespace vellumora;

// addColumn and QFETCH need these types registered with Qt's meta-type system. The macro belongs
// at global scope, hence the qualified names.
Q_DECLARE_METATYPE(vellumora::DictionaryLanguage)
Q_DECLARE_METATYPE(std::vector<vellumora::TranslationPiece>)

namespace {

// The literals hold UTF-8, so the ß of "Straße" has to be decoded as such to compare equal.
TranslationPiece words(const char* text)
{
    return {QString::fromUtf8(text), false};
}

TranslationPiece note(const char* text)
{
    return {QString::fromUtf8(text), true};
}

} // namespace

class TranslationTextTest : public QObject {
    Q_OBJECT

private slots:
    void plainTranslation_data();
    void plainTranslation();
    void pieces_data();
    void pieces();
};

void TranslationTextTest::plainTranslation_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("expected");

    QTest::newRow("gender") << u"Haus {n}"_qs << u"Haus"_qs;
    QTest::newRow("object and word class") << u"etw. schreiben {vt}"_qs << u"schreiben"_qs;
    QTest::newRow("abbreviation") << u"road /Rd/"_qs << u"road"_qs;
    QTest::newRow("object and explanation") << u"to give sth. (to sb.)"_qs << u"to give"_qs;
    QTest::newRow("usage label") << u"to shake a leg [coll.]"_qs << u"to shake a leg"_qs;
    QTest::newRow("persons") << u"jdm. jdn. vorstellen"_qs << u"vorstellen"_qs;
    QTest::newRow("choice of objects") << u"to believe sb./sth."_qs << u"to believe"_qs;
    // Only the objects joined by the slash go; the preposition before them stays.
    QTest::newRow("choice of German objects") << u"an jdn./etw. glauben"_qs << u"an glauben"_qs;
    QTest::newRow("possessive") << u"to take sb.'s place"_qs << u"to take place"_qs;
    // The inner closing bracket must not end the outer group, or a stray ")" would be left over.
    QTest::newRow("nested groups") << u"Bank {f} (Sitz (aus Holz))"_qs << u"Bank"_qs;
    // A group that is never closed reaches to the end of the text.
    QTest::newRow("unclosed group") << u"Kiefer {f} (Baum"_qs << u"Kiefer"_qs;
    // The slashes of "/Rd/" enclose a token and mark an abbreviation; this one stands between
    // letters.
    QTest::newRow("slash inside a word stays") << u"and/or"_qs << u"and/or"_qs;
    QTest::newRow("blanks collapse") << u"  ice   cream  "_qs << u"ice cream"_qs;
    // Dropping both groups would leave nothing, so the text comes back unchanged.
    QTest::newRow("only annotations stay whole") << u"(etw.) {vt}"_qs << u"(etw.) {vt}"_qs;
    QTest::newRow("plain stays") << u"house"_qs << u"house"_qs;
}

void TranslationTextTest::plainTranslation()
{
    QFETCH(QString, translation);
    QFETCH(QString, expected);

    // The qualified name is needed: inside this class the bare name means the test slot.
    QCOMPARE(vellumora::plainTranslation(translation), expected);
}

void TranslationTextTest::pieces_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<DictionaryLanguage>("language");
    QTest::addColumn<std::vector<TranslationPiece>>("expected");

    const auto de = DictionaryLanguage::german;
    const auto en = DictionaryLanguage::english;
    using Pieces = std::vector<TranslationPiece>;
    // The mark {n} becomes "das" in front and disappears from its old place.
    QTest::newRow("neuter noun gets its article")
        << u"Haus {n}"_qs << de << Pieces{note("das"), words("Haus")};
    QTest::newRow("feminine noun with abbreviation")
        << u"Straße {f} /Str./"_qs << de << Pieces{note("die"), words("Straße"), note("/Str./")};
    QTest::newRow("plural") << u"Leute {pl}"_qs << de << Pieces{note("die"), words("Leute")};
    // Two notes would otherwise stand side by side, so the article is put into the first one.
    QTest::newRow("article joins a leading annotation")
        << u"jds. Vater {m}"_qs << de << Pieces{note("der jds."), words("Vater")};
    // {vt} names no gender, so no article is added and the mark stays behind the word.
    QTest::newRow("verb keeps its marks in place")
        << u"etw. schreiben {vt}"_qs << de
        << Pieces{note("etw."), words("schreiben"), note("{vt}")};
    QTest::newRow("neighbouring annotations merge")
        << u"to give sth. (to sb.)"_qs << en << Pieces{words("to give"), note("sth. (to sb.)")};
    // The same {n} yields an article only for German.
    QTest::newRow("English keeps gender marks as written")
        << u"house {n}"_qs << en << Pieces{words("house"), note("{n}")};
    QTest::newRow("no annotation") << u"ice cream"_qs << en << Pieces{words("ice cream")};
    // No text gives no pieces, not one empty piece.
    QTest::newRow("empty") << QString() << en << Pieces{};
}

void TranslationTextTest::pieces()
{
    QFETCH(QString, translation);
    QFETCH(DictionaryLanguage, language);
    QFETCH(std::vector<TranslationPiece>, expected);

    const std::vector<TranslationPiece> actual = translationPieces(translation, language);
    // A failed comparison leaves the function, so expected[i] stays in range in the loop below.
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].text, expected[i].text);
        QCOMPARE(actual[i].isAnnotation, expected[i].isAnnotation);
    }
}

QTEST_APPLESS_MAIN(TranslationTextTest)

#include "tst_TranslationText.moc"
