/*
 * Checks the panel height computed from a phase and its results against a table of expected pixel
 * values. A table row gives a phase and one translation count per result; the counts become
 * made-up results, and the height function is called on them without a window or a GUI
 * application. The table covers the collapsed panel, growing lists, the cap and the message
 * phases.
 */
#include "tests/support/LookupResults.h"
#include "ui/panel/PanelHeight.h"

#include <QTest>

using namespace vellumora;
using namespace vellumora::panel;

namespace {

QList<LookupResult> resultsWith(const QList<int>& translationCounts)
{
    QList<LookupResult> results;
    for (const int count : translationCounts) {
        QStringList translations(count, QStringLiteral("meaning"));
        results.push_back(
            test::germanResult(QStringLiteral("word %1").arg(results.size()), translations));
    }
    return results;
}

} // namespace

class PanelHeightTest : public QObject {
    Q_OBJECT

private slots:
    void desiredHeight_data();
    void desiredHeight();
};

void PanelHeightTest::desiredHeight_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QList<int>>("translationCounts");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("idle") << Phase::idle() << QList<int>{} << qreal(56);
    QTest::newRow("results phase without results") << Phase::results() << QList<int>{} << qreal(56);
    // A list row is 34 pixels plus 17 per translation, with 2 between rows, 6 above and below the
    // list and 1 more, all under a 56-pixel search row: 56 + 1 + 12 + 51 = 120 here, and 56 + 1 +
    // 12 + 85 + 2 + 51 = 207 for the next.
    QTest::newRow("one result, one translation") << Phase::results() << QList<int>{1} << qreal(120);
    QTest::newRow("two results, 3 and 1 translations")
        << Phase::results() << QList<int>{3, 1} << qreal(207);
    QTest::newRow("four results, 1, 2, 3 and 1 translations")
        << Phase::results() << QList<int>{1, 2, 3, 1} << qreal(330);
    QTest::newRow("a result without translations")
        << Phase::results() << QList<int>{0} << qreal(103);
    // Thirty rows of 51 with 29 gaps of 2 would need 1657. The parentheses make thirty ones;
    // braces would list just 30 and 1.
    QTest::newRow("30 results: capped, not 1657")
        << Phase::results() << QList<int>(30, 1) << qreal(420);
    QTest::newRow("suggestions: their line above one result")
        << Phase::suggestions("freind") << QList<int>{1} << qreal(148);
    QTest::newRow("no match") << Phase::noMatch() << QList<int>{} << qreal(109);
    QTest::newRow("unavailable, short reason")
        << Phase::databaseUnavailable(QStringLiteral("Missing.")) << QList<int>{} << qreal(165);
    QTest::newRow("unavailable, long reason")
        << Phase::databaseUnavailable(QString(500, QLatin1Char('x'))) << QList<int>{} << qreal(165);
}

void PanelHeightTest::desiredHeight()
{
    QFETCH(Phase, phase);
    QFETCH(QList<int>, translationCounts);
    QFETCH(qreal, expected);

    QCOMPARE(panel::desiredHeight(phase, resultsWith(translationCounts)), expected);
}

QTEST_GUILESS_MAIN(PanelHeightTest)
#include "tst_PanelHeight.moc"
