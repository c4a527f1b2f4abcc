/*
 * Checks, row by row, the function that turns a selection into the text to look up, or into
 * nothing. Each row gives the selected text, whether it is our own and the text taken last; the
 * single test passes these on and compares the optional result.
 */
#include "lookup/SelectionRule.h"

#include <QTest>
#include <optional>

using namespace vellumora;

// Lets QVariant carry the type, which the test table needs for its columns; it has to precede
// their use.
Q_DECLARE_METATYPE(std::optional<QString>)

class SelectionRuleTest : public QObject {
    Q_OBJECT

private slots:
    void decidesWhatIsLookedUp_data();
    void decidesWhatIsLookedUp();
};

void SelectionRuleTest::decidesWhatIsLookedUp_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("madeByUs");
    QTest::addColumn<std::optional<QString>>("lastTaken");
    QTest::addColumn<std::optional<QString>>("expected");

    // Stands for "nothing taken yet" in the third column and for "nothing to look up" in the
    // fourth.
    const std::optional<QString> none;
    const QString hundred = QString(99, QLatin1Char('a')) + QStringLiteral("b");
    // "a" with a combining diaeresis is one character of two code units.
    const QString combined = QStringLiteral("a\u0308");

    QTest::newRow("word") << QStringLiteral("Wasser") << false << none
                          << std::optional(QStringLiteral("Wasser"));
    // The no-break space is trimmed as well, and a line break at the end does no harm, unlike one
    // between words.
    QTest::newRow("trimmed") << QStringLiteral("\t Wasser \u00a0\n") << false << none
                             << std::optional(QStringLiteral("Wasser"));
    QTest::newRow("phrase") << QStringLiteral("in der Tat") << false << none
                            << std::optional(QStringLiteral("in der Tat"));
    QTest::newRow("empty") << QString() << false << none << none;
    QTest::newRow("white space only") << QStringLiteral(" \t\u2003\n ") << false << none << none;
    QTest::newRow("two lines") << QStringLiteral("Wasser\nFeuer") << false << none << none;
    QTest::newRow("two lines, CRLF") << QStringLiteral("Wasser\r\nFeuer") << false << none << none;
    QTest::newRow("two paragraphs") << QStringLiteral("Wasser\u2029Feuer") << false << none << none;
    QTest::newRow("100 characters") << hundred << false << none << std::optional(hundred);
    QTest::newRow("101 characters") << hundred + QLatin1Char('c') << false << none << none;
    // These are 200 code units yet count as 100 characters, so a limit on QString::size() would
    // wrongly refuse them.
    QTest::newRow("100 characters of two code units")
        << combined.repeated(100) << false << none << std::optional(combined.repeated(100));
    QTest::newRow("101 characters of two code units")
        << combined.repeated(101) << false << none << none;
    QTest::newRow("10 MB") << QString(10'000'000, QLatin1Char('a')) << false << none << none;
    QTest::newRow("no letter") << QStringLiteral("12.50 €") << false << none << none;
    // One letter stored as a surrogate pair; neither half is a letter by itself, so the search has
    // to go by code points.
    QTest::newRow("letter beyond the basic plane") << QStringLiteral("\U0001D400") << false << none
                                                   << std::optional(QStringLiteral("\U0001D400"));
    QTest::newRow("control character") << QStringLiteral("Was\u0007ser") << false << none << none;
    // The comparison with the last text comes after trimming, as " Wasser " counts as "Wasser".
    QTest::newRow("same as last time")
        << QStringLiteral(" Wasser ") << false << std::optional(QStringLiteral("Wasser")) << none;
    // Six code units against five for the same word, so a plain string comparison would miss the
    // repeat.
    QTest::newRow("same as last time, decomposed")
        << QStringLiteral("Ta\u0308ter") << false << std::optional(QStringLiteral("Täter")) << none;
    QTest::newRow("other than last time")
        << QStringLiteral("Feuer") << false << std::optional(QStringLiteral("Wasser"))
        << std::optional(QStringLiteral("Feuer"));
    // "Feuer" is acceptable in the row above, so the flag alone refuses it here.
    QTest::newRow("our own selection") << QStringLiteral("Feuer") << true << none << none;
}

void SelectionRuleTest::decidesWhatIsLookedUp()
{
    QFETCH(QString, selection);
    QFETCH(bool, madeByUs);
    QFETCH(std::optional<QString>, lastTaken);
    QFETCH(std::optional<QString>, expected);

    // An optional holding an empty string differs from an empty optional, so a refusal must carry
    // no value at all.
    QCOMPARE(selectionToLookUp(selection, madeByUs, lastTaken), expected);
}

QTEST_GUILESS_MAIN(SelectionRuleTest)

#include "tst_SelectionRule.moc"
