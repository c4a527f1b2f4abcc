/*
 * Checks the messages that EmptyStateView gives when a lookup has no results to show. A harness
 * feeds its lookup model a query with a prepared reply, and the view built on that model is then
 * asked for its texts. The view reports both a full sentence and the form that fits its width, and
 * the tests compare the two to see where text was cut.
 */
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "ui/panel/EmptyStateView.h"

#include <QTest>

using namespace vellumora;
using namespace vellumora::panel;
using test::LookupModelHarness;

namespace {

// Short enough to be shown whole.
const QString missingDatabase =
    QStringLiteral("Dictionary.sqlite3 was not found in the main bundle.");

// The view as wide as the panel and as tall as its content area for the unavailable message.
struct ViewFixture {
    // The harness is declared before the view, so the model exists when the view is built and
    // outlives it.
    ViewFixture()
        : view(harness.model)
    {
        view.resize(480, 108);
        view.show();
    }

    LookupModelHarness harness;
    EmptyStateView view;
};

} // namespace

class EmptyStateViewTest : public QObject {
    Q_OBJECT

private slots:
    void noMatchQuotesTheTrimmedQuery();
    void longQueryIsCutOnOneLine();
    void unavailableShowsTheReasonInFull();
    void longReasonIsCutAfterFourLines();
    void showsNothingWhileIdleOrWithResults();
};

void EmptyStateViewTest::noMatchQuotesTheTrimmedQuery()
{
    ViewFixture fixture;

    fixture.harness.search(QStringLiteral("  Haus  "), test::noMatchReply());

    QCOMPARE(fixture.view.noMatchSentence(), QStringLiteral("No matches for \u201CHaus\u201D"));
    // At this width a short query needs no cutting, so both forms are equal.
    QCOMPARE(fixture.view.displayedNoMatchSentence(), fixture.view.noMatchSentence());
    QVERIFY(fixture.view.unavailableHeading().isEmpty());
}

void EmptyStateViewTest::longQueryIsCutOnOneLine()
{
    ViewFixture fixture;
    const QString query =
        QStringLiteral("Rindfleischetikettierungsueberwachungsaufgabenuebertragung");

    fixture.harness.search(query, test::noMatchReply());

    const QString shown = fixture.view.displayedNoMatchSentence();
    // The cut sentence ends in an ellipsis and has lost its closing quotation mark. Without the
    // ellipsis, which chopped(1) removes, it must be the exact beginning of the full sentence.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(!shown.contains(QChar(0x201D)));
    QVERIFY(fixture.view.noMatchSentence().startsWith(shown.chopped(1)));
}

void EmptyStateViewTest::unavailableShowsTheReasonInFull()
{
    ViewFixture fixture;

    fixture.harness.search(QStringLiteral("Haus"), test::unavailableReply(missingDatabase));

    QCOMPARE(fixture.view.unavailableHeading(), QStringLiteral("Dictionary unavailable"));
    // Joining the wrapped lines with spaces gives the text back, wherever the font makes the lines
    // break.
    QCOMPARE(fixture.view.displayedExplanationLines().join(QLatin1Char(' ')),
             QStringLiteral("The dictionary database could not be opened. If this keeps "
                            "happening, reinstall the app."));
    QCOMPARE(fixture.view.displayedReasonLines().join(QLatin1Char(' ')), missingDatabase);
    QVERIFY(fixture.view.noMatchSentence().isEmpty());
}

void EmptyStateViewTest::longReasonIsCutAfterFourLines()
{
    ViewFixture fixture;
    // Twelve times 52 characters, less the last space, is 623: far more than the permitted lines
    // can hold.
    const QString reason = QStringLiteral("The file could not be read because the disk failed. ")
                               .repeated(12)
                               .trimmed();

    fixture.harness.search(QStringLiteral("Haus"), test::unavailableReply(reason));

    const QStringList lines = fixture.view.displayedReasonLines();
    QCOMPARE(lines.size(), EmptyStateView::reasonLineLimit);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    // The first line is uncut, so it must match the start of the reason.
    QVERIFY(reason.startsWith(lines.first()));
}

void EmptyStateViewTest::showsNothingWhileIdleOrWithResults()
{
    ViewFixture fixture;
    // Before any search the model is idle, and both messages must be empty.
    QVERIFY(fixture.view.noMatchSentence().isEmpty());
    QVERIFY(fixture.view.unavailableHeading().isEmpty());

    fixture.harness.search(QStringLiteral("Haus"),
                           test::matchedReply({test::germanResult(QStringLiteral("Haus"))}));

    QVERIFY(fixture.view.noMatchSentence().isEmpty());
    QVERIFY(fixture.view.displayedReasonLines().isEmpty());
}

QTEST_MAIN(EmptyStateViewTest)
#include "tst_EmptyStateView.moc"
