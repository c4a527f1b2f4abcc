/*
 * Checks how text is turned into keys for looking up words. Folding lowers case, strips accents
 * and invisible marks, and spells out letters such as ß and œ. The search keys are then the folded
 * text and, if it differs, a second form in which ae, oe and ue lose their e. Both tests compare
 * exact results from tables, so the order of the keys counts as well.
 */
#include "core/SearchKeys.h"

#include <QTest>

using namespace vellumora;

class SearchKeysTest : public QObject {
    Q_OBJECT

private slots:
    void foldKey_data();
    void foldKey();
    void searchKeys_data();
    void searchKeys();
};

void SearchKeysTest::foldKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii upper") << "HAUS"
                                 << "haus";
    QTest::newRow("sharp s") << u"Straße"_qs << "strasse";
    QTest::newRow("capital sharp s") << u"STRAẞE"_qs << "strasse";
    // This row and the next spell the same word with one code point and with A plus a combining
    // mark; both must give the same key.
    QTest::newRow("umlaut") << u"Ärger"_qs << "arger";
    QTest::newRow("decomposed umlaut") << u"A\u0308rger"_qs << "arger";
    QTest::newRow("acute") << u"Café"_qs << "cafe";
    QTest::newRow("tilde, ring, cedilla") << u"Ñåç"_qs << "nac";
    QTest::newRow("oe ligature") << u"Œuvre"_qs << "oeuvre";
    QTest::newRow("ae ligature") << u"Æsir"_qs << "aesir";
    // Letters such as Ø, Ł and Đ have no Unicode decomposition into a base letter and a mark, so
    // removing marks alone would leave them unchanged.
    QTest::newRow("stroke letters") << u"ØŁĐÐðıſ"_qs << "oldddis";
    // Full Unicode lowercasing gives i plus a combining dot, and that dot has to go as well.
    QTest::newRow("dotted capital I") << u"İ"_qs << "i";
    QTest::newRow("no-break space") << u"zu\u00A0Hause"_qs << "zu hause";
    // The no-break space becomes a plain space, and runs of spaces are not merged.
    QTest::newRow("two spaces stay") << u"a\u00A0 b"_qs << "a  b";
    QTest::newRow("soft hyphen") << u"Haus\u00ADtür"_qs << "haustur";
    QTest::newRow("only invisible marks") << u"\u00AD\u200E\uFEFF"_qs << "";
    // Only the mark is dropped; the leading space is not trimmed.
    QTest::newRow("mark before space keeps space") << u"\u200E Haus"_qs << " haus";
    QTest::newRow("digits and punctuation") << "A-4, 5%_x\\"
                                            << "a-4, 5%_x\\";
    QTest::newRow("other scripts") << u"Москва ΑΘΉΝΑ"_qs << u"москва αθηνα"_qs;
    QTest::newRow("emoji") << u"🙂Haus"_qs << u"🙂haus"_qs;
    QTest::newRow("unpaired surrogate dropped") << QString(QChar(0xD800)) + "A"
                                                << "a";
    // The mark between two halves goes, the halves too: they must not pair into a character that
    // a second fold would change (U+115DD, a mark itself).
    QTest::newRow("halves around a mark")
        << QString(QChar(0xD805)) + QChar(0x0C00) + QChar(0xDDDD) + u'x' << "x";
    QTest::newRow("NUL kept") << QString("A") + QChar(0) + "B" << QString("a") + QChar(0) + "b";
    QTest::newRow("right-to-left") << u"שָׁלוֹם"_qs << u"שלום"_qs;
    QTest::newRow("empty") << ""
                           << "";
}

void SearchKeysTest::foldKey()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(vellumora::foldKey(text), expected);
}

void SearchKeysTest::searchKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Strasse") << u"Straße"_qs << QStringList{"strasse"};
    QTest::newRow("Aerger") << u"Ärger"_qs << QStringList{"arger"};
    // The unreduced key comes first, so "mueller" stands before "muller".
    QTest::newRow("Mueller") << "Mueller" << QStringList{"mueller", "muller"};
    QTest::newRow("Goethe") << "Goethe" << QStringList{"goethe", "gothe"};
    // Folding comes first: œ becomes oe, and only then does the reduction find a pair to shorten.
    QTest::newRow("Oeuvre") << u"Œuvre"_qs << QStringList{"oeuvre", "ouvre"};
    // The reduction goes by letters alone, so an English word can get a second key that is no
    // word.
    QTest::newRow("blue") << "blue" << QStringList{"blue", "blu"};
    QTest::newRow("ue alone") << "ue" << QStringList{"ue", "u"};
    // The text is scanned once: the leading ae becomes a, and the new ae formed with the last e is
    // not reduced again.
    QTest::newRow("aee reduced once") << "aee" << QStringList{"aee", "ae"};
    QTest::newRow("reductions in order") << "aoeue" << QStringList{"aoeue", "aou"};
    QTest::newRow("none of the pairs") << "haus" << QStringList{"haus"};
    // Text that folds to nothing gives no keys at all, not one empty key.
    QTest::newRow("invisible only") << u"\u00AD\u00AD"_qs << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void SearchKeysTest::searchKeys()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(vellumora::searchKeys(text), expected);
}

QTEST_APPLESS_MAIN(SearchKeysTest)
#include "tst_SearchKeys.moc"
