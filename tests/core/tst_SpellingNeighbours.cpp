/*
 * Checks three spelling helpers with Qt Test tables: an edit distance that counts a swap of
 * neighbouring letters as one edit, the list of strings one edit away from a key, and the rule for
 * which keys deserve suggestions. Qt Test runs a slot once per row of the _data function that
 * shares its name, and the slot fetches the row's columns by name. The variant test measures its
 * results with the edit distance, so a fault in the distance can fail both tests.
 */
#include "core/SpellingNeighbours.h"

#include <QTest>

using namespace vellumora;

class SpellingNeighboursTest : public QObject {
    Q_OBJECT

private slots:
    void editDistanceCountsSwapsAsOneEdit_data();
    void editDistanceCountsSwapsAsOneEdit();
    void oneEditVariantsReachTheMeantWord_data();
    void oneEditVariantsReachTheMeantWord();
    void onlyWordLikeKeysGetSuggestions_data();
    void onlyWordLikeKeysGetSuggestions();
};

void SpellingNeighboursTest::editDistanceCountsSwapsAsOneEdit_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expected");

    QTest::newRow("same") << "haus"
                          << "haus" << 2 << 0;
    // Swapping "ei" to "ie" costs one edit. Counted as two replacements it would cost 2.
    QTest::newRow("swapped neighbours") << "freind"
                                        << "friend" << 2 << 1;
    QTest::newRow("swap at the start") << "shcule"
                                       << "schule" << 2 << 1;
    QTest::newRow("letter left out") << "accomodation"
                                     << "accommodation" << 2 << 1;
    // Replace the a by i, then insert e before "ly": two edits, exactly at the limit.
    QTest::newRow("replacement and insertion") << "definatly"
                                               << "definitely" << 2 << 2;
    // Insert t before the s to get "geburtstga", then swap the last two letters.
    QTest::newRow("swap and insertion") << "geburstga"
                                        << "geburtstag" << 2 << 2;
    QTest::newRow("past the limit") << "kitten"
                                    << "sitting" << 2 << 3;
    // The true distance is four insertions, but whatever exceeds the limit is reported as limit +
    // 1, here 3.
    QTest::newRow("lengths too far apart") << "ab"
                                           << "abcdef" << 2 << 3;
    QTest::newRow("from nothing") << ""
                                  << "ab" << 2 << 2;
}

void SpellingNeighboursTest::editDistanceCountsSwapsAsOneEdit()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, limit);
    QFETCH(int, expected);

    QCOMPARE(spelling::editDistance(left, right, limit), expected);
    // The distance must not depend on the order of the words. The reversed call also turns the
    // rows with insertions into deletions.
    QCOMPARE(spelling::editDistance(right, left, limit), expected);
}

void SpellingNeighboursTest::oneEditVariantsReachTheMeantWord_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("meant");

    QTest::newRow("swap") << "recieve"
                          << "receive";
    QTest::newRow("insertion") << "fahrad"
                               << "fahrrad";
    QTest::newRow("deletion") << "untill"
                              << "until";
    QTest::newRow("replacement") << "hqus"
                                 << "haus";
    QTest::newRow("first letter") << "xhild"
                                  << "child";
    // The new letter goes behind the last one, a position equal to the key's length.
    QTest::newRow("after the last") << "chil"
                                    << "child";
}

void SpellingNeighboursTest::oneEditVariantsReachTheMeantWord()
{
    QFETCH(QString, key);
    QFETCH(QString, meant);

    const QStringList variants = spelling::oneEditVariants(key);
    QVERIFY(variants.contains(meant));
    // Swapping the two l of "untill" gives the key back, so such edits have to be left out.
    QVERIFY(!variants.contains(key));
    for (const QString& variant : variants) {
        QCOMPARE(spelling::editDistance(key, variant, 1), 1);
    }
    // Different edits can meet in one string: dropping either l of "untill" gives "until". The set
    // merges equal strings, so the sizes agree only without duplicates.
    QCOMPARE(QSet<QString>(variants.begin(), variants.end()).size(), variants.size());
}

void SpellingNeighboursTest::onlyWordLikeKeysGetSuggestions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expected");

    QTest::newRow("word") << "freind" << true;
    QTest::newRow("three letters") << "hus" << true;
    // Three letters are the shortest length accepted here; two are refused.
    QTest::newRow("two letters") << "hu" << false;
    QTest::newRow("punctuation only") << "?!%_" << false;
    QTest::newRow("digits only") << "1234" << false;
    QTest::newRow("phrase") << "zu hasue" << false;
    QTest::newRow("forty characters") << QString(40, u'a') << true;
    // The upper bound is inclusive: 40 characters pass and 41 do not.
    QTest::newRow("pasted text") << QString(41, u'a') << false;
}

void SpellingNeighboursTest::onlyWordLikeKeysGetSuggestions()
{
    QFETCH(QString, key);
    QFETCH(bool, expected);

    QCOMPARE(spelling::isSuggestible(key), expected);
}

QTEST_GUILESS_MAIN(SpellingNeighboursTest)

#include "tst_SpellingNeighbours.moc"
