/*
 * Drives a lookup model through the object that feeds it the user's selected text, with a fake
 * selection source and a clock the test moves by hand. Showing the panel opens a wait, and a
 * selection offered during it becomes the query. Time, typing, hiding, an explicit lookup or
 * switching the feature off closes that wait. The tests watch the model's query and the recorded
 * lookup requests, and posted work is run after each step so that its effects can be compared at
 * once.
 */
#include "lookup/LookupViewModel.h"
#include "lookup/SelectionLookup.h"
#include "tests/support/FakeSelectionSource.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/PostedWork.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellumora;
using namespace std::chrono_literals;
using test::FakeSelectionSource;
using test::LookupModelHarness;

namespace {

// The lookup model with the selection feeding it, as the application wires them.
struct Fixture {
    // The raw allocation is owned through the unique_ptr handed to `lookup`; `source` is only a
    // reference to it, so a test can still offer text after giving up ownership.
    Fixture()
        : source(*new FakeSelectionSource)
        , lookup(harness.model, std::unique_ptr<FakeSelectionSource>(&source),
                 harness.clock.sleepOperation())
    {
    }

    // Shows the panel, as the controller reports it, and dismisses it.
    void show()
    {
        lookup.panelShown();
        test::runPostedWork();
    }
    void hide()
    {
        // Empties the query, which sameSelectionIsNotTakenAgain counts on: "Wasser" left over from
        // the first showing would look like a selection taken twice.
        harness.model.reset();
        lookup.panelHidden();
    }
    void offer(const QString& text, bool isOurs = false)
    {
        source.offer({text, isOurs});
        test::runPostedWork();
    }

    // The order matters: `lookup` is built from the two members above it and, being last, is
    // destroyed before the model it was given.
    LookupModelHarness harness;
    FakeSelectionSource& source;
    SelectionLookup lookup;
};

} // namespace

class SelectionLookupTest : public QObject {
    Q_OBJECT

private slots:
    void freshSelectionIsLookedUpAtOnce();
    void selectionIsTakenOnlyWhileWaiting_data();
    void selectionIsTakenOnlyWhileWaiting();
    void sameSelectionIsNotTakenAgain();
    void ourOwnSelectionLeavesTheWaitOpen();
};

void SelectionLookupTest::freshSelectionIsLookedUpAtOnce()
{
    Fixture fixture;
    const QSignalSpy replaced(&fixture.harness.model, &LookupViewModel::queryReplaced);

    fixture.show();
    fixture.offer(QStringLiteral("  Wasser\n"));

    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Wasser"));
    QCOMPARE(replaced.count(), 1);
    // No debounce: the lookup is asked for before any time has passed.
    QCOMPARE(fixture.harness.lookups.requestedQueries(), QStringList{QStringLiteral("Wasser")});
    QVERIFY(!fixture.lookup.isWaiting());
}

void SelectionLookupTest::selectionIsTakenOnlyWhileWaiting_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("expected");

    QTest::newRow("just before the bound") << 149 << QString() << QStringLiteral("Wasser");
    // The wait excludes its end: with the clock 149 ms on the text is taken, at 150 ms it is not.
    QTest::newRow("at the bound") << 150 << QString() << QString();
    QTest::newRow("after typing") << 10 << QStringLiteral("typed") << QStringLiteral("W");
    QTest::newRow("after hiding") << 10 << QStringLiteral("hidden") << QString();
    // As `--lookup ""` asks: the empty panel, although the query was empty already.
    QTest::newRow("after an empty text looked up")
        << 10 << QStringLiteral("looked up") << QString();
    // No time passes here, so only the setting can be what refuses the text.
    QTest::newRow("setting off") << 0 << QStringLiteral("disabled") << QString();
}

void SelectionLookupTest::selectionIsTakenOnlyWhileWaiting()
{
    QFETCH(int, delay);
    QFETCH(QString, meanwhile);
    QFETCH(QString, expected);
    Fixture fixture;

    fixture.show();
    if (meanwhile == QLatin1String("typed")) {
        fixture.harness.type(QStringLiteral("W"));
    } else if (meanwhile == QLatin1String("hidden")) {
        fixture.hide();
    } else if (meanwhile == QLatin1String("looked up")) {
        fixture.harness.model.lookUpNow(QString());
    } else if (meanwhile == QLatin1String("disabled")) {
        fixture.lookup.setEnabled(false);
    }
    // The clock moves after the interruption and before the offer, so `delay` is the age of the
    // wait when the text arrives.
    fixture.harness.advance(std::chrono::milliseconds(delay));
    fixture.offer(QStringLiteral("Wasser"));

    QCOMPARE(fixture.harness.model.query(), expected);
    // Checked apart from the query, so that a refused text cannot reach the lookup unnoticed.
    QCOMPARE(fixture.harness.lookups.requestedQueries().contains(QStringLiteral("Wasser")),
             expected == QLatin1String("Wasser"));
}

void SelectionLookupTest::sameSelectionIsNotTakenAgain()
{
    Fixture fixture;
    fixture.show();
    fixture.offer(QStringLiteral("Wasser"));
    fixture.hide();

    fixture.show();
    fixture.offer(QStringLiteral("Wasser"));
    QCOMPARE(fixture.harness.model.query(), QString());

    // Refusing the repeat did not close the wait, so a different text is still taken in the same
    // showing.
    fixture.offer(QStringLiteral("Feuer"));
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Feuer"));
}

void SelectionLookupTest::ourOwnSelectionLeavesTheWaitOpen()
{
    // A compositor may first offer the selection our field made, then the user's.
    Fixture fixture;
    fixture.show();

    fixture.offer(QStringLiteral("Feuer"), true);
    QCOMPARE(fixture.harness.model.query(), QString());

    fixture.offer(QStringLiteral("Wasser"));
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Wasser"));
}

QTEST_GUILESS_MAIN(SelectionLookupTest)

#include "tst_SelectionLookup.moc"
