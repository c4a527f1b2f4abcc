/*
 * Checks when a lookup enters the word history, how recent lookups are listed in the empty panel,
 * and how entries are starred. A lookup is recorded when a result is copied or when matches stay
 * in view for dwellDuration, and at most once for both. The tests put a reply into the model
 * through the harness, move its clock by hand with advance(), and read what arrived in the fake
 * history. Recent lookups come back as posted work, so a test must call runPostedWork() before it
 * can see them.
 */
#include "lookup/LookupHistory.h"
#include "lookup/LookupViewModel.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/PostedWork.h"

#include <QTest>
#include <functional>

using namespace vellumora;
using namespace std::chrono_literals;
using test::englishResult;
using test::entryFor;
using test::FakeWordHistory;
using test::germanResult;
using test::LookupModelHarness;
using test::matchedReply;

namespace {

// The tests tell these apart by IDs made of language and headword: "de/Haus", "de/Hausboot" and
// "en/house".
const LookupResult haus = germanResult("Haus", {"house", "home"});
const LookupResult hausboot = germanResult("Hausboot", {"houseboat"});
const LookupResult house = englishResult("house", {"Haus"});

// A lookup model with a history beside it, as the panel has them.
struct Fixture {
    // The body runs once the members exist, so work posted while they were being built is done
    // before a test begins.
    Fixture() { runPostedWork(); }

    LookupModelHarness harness;
    FakeWordHistory history;
    // Must stay below harness and history: members are built in order of declaration, and this one
    // takes references to parts of both. It is also destroyed before them.
    LookupHistory lookupHistory{harness.model, history, harness.clock.sleepOperation()};

    static void runPostedWork() { test::runPostedWork(); }
};

using Action = std::function<void(LookupViewModel&)>;

} // namespace

// Lets QTest keep an Action in a table column. The macro has to stand at global scope, outside the
// namespace above.
Q_DECLARE_METATYPE(Action)

class LookupHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void copyRecordsTheCopiedEntryOnce_data();
    void copyRecordsTheCopiedEntryOnce();
    void resultsLeftInViewAreRecordedOnce();
    void typingRecordsOnlyWhereTheUserStopped();
    void onlyMatchesAreRecordedByWaiting_data();
    void onlyMatchesAreRecordedByWaiting();
    void settingOffRecordsNothing_data();
    void settingOffRecordsNothing();
    void downInTheEmptyPanelListsRecentLookups();
    void returnLooksARecentLookupUpAgain();
    void typingReplacesTheRecentLookups();
    void recentLookupsArrivingLateAreDropped();
    void starOfTheSelectionToggles();
};

void LookupHistoryTest::copyRecordsTheCopiedEntryOnce_data()
{
    QTest::addColumn<Action>("copy");
    QTest::addColumn<QString>("expectedID");
    QTest::newRow("Return") << Action([](LookupViewModel& model) { model.confirmSelection(); })
                            << "de/Haus";
    // Up on the first row stays there. If it wrapped round the three rows, it would reach house,
    // and Down would return to Haus instead of Hausboot.
    QTest::newRow("Return on the second row") << Action([](LookupViewModel& model) {
        model.moveSelectionUp();
        model.moveSelectionDown();
        model.confirmSelection();
    }) << "de/Hausboot";
    // The first row, Haus, is selected at this point, yet house is expected: a click records the
    // result it was made on and not the selection.
    QTest::newRow("click on a translation")
        << Action([](LookupViewModel& model) { model.copyTranslation(0, house); }) << "en/house";
    QTest::newRow("click on Copy")
        << Action([](LookupViewModel& model) { model.copyResult(haus); }) << "de/Haus";
}

void LookupHistoryTest::copyRecordsTheCopiedEntryOnce()
{
    QFETCH(Action, copy);
    QFETCH(QString, expectedID);
    Fixture fixture;
    // The spaces are there on purpose, as the recorded query is expected without them.
    fixture.harness.search(QStringLiteral(" Haus "), matchedReply({haus, hausboot, house}));

    copy(fixture.harness.model);
    // The clock has not moved since the reply, so copying records at once and does not wait for
    // dwellDuration.
    QCOMPARE(fixture.history.recordedIDs(), QStringList{expectedID});
    QCOMPARE(fixture.history.records().front().query, QStringLiteral("Haus"));
    QVERIFY(fixture.history.records().front().when.isValid());

    // Copying again, and then leaving the results in view, is the same lookup.
    copy(fixture.harness.model);
    fixture.harness.advance(LookupHistory::dwellDuration * 3);
    QCOMPARE(fixture.history.recordedIDs(), QStringList{expectedID});
}

void LookupHistoryTest::resultsLeftInViewAreRecordedOnce()
{
    Fixture fixture;
    fixture.harness.search(QStringLiteral("Haus"), matchedReply({haus, hausboot}));
    // Moves off the first result, so that the record made by waiting shows which one counts: the
    // selected one, Hausboot.
    fixture.harness.model.moveSelectionDown();

    // One millisecond short of the limit nothing may be recorded; the next step reaches
    // dwellDuration exactly, and that is enough.
    fixture.harness.advance(LookupHistory::dwellDuration - 1ms);
    QVERIFY(fixture.history.records().isEmpty());
    fixture.harness.advance(1ms);
    QCOMPARE(fixture.history.recordedIDs(), QStringList{QStringLiteral("de/Hausboot")});

    fixture.harness.advance(LookupHistory::dwellDuration * 5);
    // Copying after the wait has already recorded the lookup must not add a second record.
    fixture.harness.model.confirmSelection();
    QCOMPARE(fixture.history.records().size(), 1);
}

void LookupHistoryTest::typingRecordsOnlyWhereTheUserStopped()
{
    Fixture fixture;
    const QList<std::pair<QString, LookupResult>> steps{{QStringLiteral("H"), house},
                                                        {QStringLiteral("Ha"), hausboot},
                                                        {QStringLiteral("Hau"), hausboot}};
    for (const auto& [query, first] : steps) {
        fixture.harness.search(query, matchedReply({first}));
        // Each pause is half of dwellDuration, and three of them add up to one and a half. A wait
        // that ran on from the first lookup would have recorded something by now, so each new
        // lookup has to start it afresh.
        fixture.harness.advance(LookupHistory::dwellDuration / 2);
    }
    QVERIFY(fixture.history.records().isEmpty());

    fixture.harness.search(QStringLiteral("Haus"), matchedReply({haus}));
    fixture.harness.advance(LookupHistory::dwellDuration);
    // The words passed on the way leave no trace, although each of them had a match in view.
    QCOMPARE(fixture.history.recordedIDs(), QStringList{QStringLiteral("de/Haus")});
    QCOMPARE(fixture.history.records().front().query, QStringLiteral("Haus"));
}

void LookupHistoryTest::onlyMatchesAreRecordedByWaiting_data()
{
    QTest::addColumn<LookupReply>("reply");
    QTest::addColumn<int>("expectedRecords");
    QTest::newRow("matches") << matchedReply({haus}) << 1;
    // This reply does hold a result, so something is in view. It is the outcome, suggestions
    // instead of a match, that keeps it out of the history.
    QTest::newRow("spelling suggestions")
        << LookupReply{{haus}, LookupOutcome::suggestions(QStringLiteral("Hause"))} << 0;
    QTest::newRow("no match") << test::noMatchReply() << 0;
    QTest::newRow("dictionary unavailable") << test::unavailableReply(QStringLiteral("gone")) << 0;
}

void LookupHistoryTest::onlyMatchesAreRecordedByWaiting()
{
    QFETCH(LookupReply, reply);
    QFETCH(int, expectedRecords);
    Fixture fixture;
    fixture.harness.search(QStringLiteral("Hause"), reply);

    // Twice the needed time, so a count of 0 cannot come from waiting too briefly.
    fixture.harness.advance(LookupHistory::dwellDuration * 2);
    QCOMPARE(fixture.history.records().size(), expectedRecords);
}

void LookupHistoryTest::settingOffRecordsNothing_data()
{
    QTest::addColumn<Action>("act");
    QTest::newRow("copy") << Action([](LookupViewModel& model) { model.confirmSelection(); });
    QTest::newRow("wait") << Action([](LookupViewModel&) {});
}

void LookupHistoryTest::settingOffRecordsNothing()
{
    QFETCH(Action, act);
    Fixture fixture;
    // One entry is kept from the start, so that the empty list at the end follows from the setting
    // and not from an empty history.
    fixture.history.setEntries({entryFor(hausboot)});
    fixture.harness.search(QStringLiteral("Haus"), matchedReply({haus}));
    // Turned off while the wait for this lookup runs.
    fixture.lookupHistory.setRecording(false);

    act(fixture.harness.model);
    fixture.harness.advance(LookupHistory::dwellDuration * 2);
    QVERIFY(fixture.history.records().isEmpty());

    // Nor are the lookups kept before listed.
    fixture.harness.model.reset();
    // With recording on, this call in an empty panel would list the kept entry.
    fixture.lookupHistory.showRecent();
    // Gives a late answer the chance to arrive before the checks below.
    fixture.runPostedWork();
    QVERIFY(!fixture.harness.model.showsRecent());
    QCOMPARE(fixture.harness.model.phase(), Phase::idle());
}

void LookupHistoryTest::downInTheEmptyPanelListsRecentLookups()
{
    Fixture fixture;
    fixture.history.setEntries({entryFor(house), entryFor(haus, 3)});

    fixture.lookupHistory.showRecent();
    // showRecent() merely asks for the entries. The model stays unchanged until the posted answer
    // is run.
    QVERIFY(!fixture.harness.model.showsRecent());
    fixture.runPostedWork();

    QCOMPARE(fixture.history.lastRecentLimit(), LookupHistory::recentLimit);
    QVERIFY(fixture.harness.model.showsRecent());
    QCOMPARE(fixture.harness.model.phase(), Phase::results());
    // resultIds() takes a whole reply, so the listed results are wrapped in one for the
    // comparison.
    QCOMPARE(
        test::resultIds(LookupReply{fixture.harness.model.results(), LookupOutcome::matched()}),
        (QStringList{"en/house", "de/Haus"}));
    QCOMPARE(fixture.harness.model.results().back().translations, haus.translations);
    // The first row is selected without a key press, so Return can act on the list straight away.
    QCOMPARE(fixture.harness.model.selectedResultID(), QStringLiteral("en/house"));
    // Listing them is no lookup: nothing is recorded however long they show.
    fixture.harness.advance(LookupHistory::dwellDuration * 2);
    QVERIFY(fixture.history.records().isEmpty());
}

void LookupHistoryTest::returnLooksARecentLookupUpAgain()
{
    Fixture fixture;
    fixture.history.setEntries({entryFor(house), entryFor(haus)});
    fixture.lookupHistory.showRecent();
    fixture.runPostedWork();

    // The list opens with house selected; one step down reaches Haus.
    fixture.harness.model.moveSelectionDown();
    fixture.harness.model.confirmSelection();
    fixture.runPostedWork();

    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Haus"));
    QVERIFY(!fixture.harness.model.showsRecent());
    // The clock was not moved, so choosing a recent word starts its lookup without the debounce
    // that typing goes through.
    QCOMPARE(fixture.harness.lookups.requestedQueries(), QStringList{QStringLiteral("Haus")});
    // Nothing was copied: Return chose the word.
    QCOMPARE(fixture.harness.pasteboard.contents(), std::nullopt);
    fixture.harness.answerOldest(matchedReply({haus}));
    // With real results in view, the same key now copies, and that is what records the word.
    fixture.harness.model.confirmSelection();
    QCOMPARE(fixture.history.recordedIDs(), QStringList{QStringLiteral("de/Haus")});
}

void LookupHistoryTest::typingReplacesTheRecentLookups()
{
    Fixture fixture;
    fixture.history.setEntries({entryFor(house)});
    fixture.lookupHistory.showRecent();
    fixture.runPostedWork();

    fixture.harness.type(QStringLiteral("b"));
    QVERIFY(!fixture.harness.model.showsRecent());
    // Checked before the debounce has run out: the first typed letter clears the recent rows at
    // once, not when its lookup starts.
    QCOMPARE(fixture.harness.model.phase(), Phase::idle());
    QVERIFY(fixture.harness.model.results().isEmpty());
    fixture.harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(fixture.harness.lookups.requestedQueries(), QStringList{QStringLiteral("b")});
}

void LookupHistoryTest::recentLookupsArrivingLateAreDropped()
{
    Fixture fixture;
    fixture.history.setEntries({entryFor(house)});
    fixture.lookupHistory.showRecent();
    // Typing and clearing leaves the panel as empty as it was at the request. A check for an empty
    // query on arrival would let the old answer through, so the change in between has to count.
    fixture.harness.model.setQuery(QStringLiteral("b"));
    fixture.harness.model.setQuery(QString());

    fixture.runPostedWork();
    QVERIFY(!fixture.harness.model.showsRecent());
    QCOMPARE(fixture.harness.model.phase(), Phase::idle());
}

void LookupHistoryTest::starOfTheSelectionToggles()
{
    Fixture fixture;
    // Nothing selected yet: nothing to star.
    fixture.lookupHistory.toggleStarOfSelection();
    // Starring without a selection must not leave a blank entry behind.
    QVERIFY(fixture.history.knownEntries().isEmpty());

    fixture.harness.search(QStringLiteral("Haus"), matchedReply({haus, hausboot}));
    fixture.harness.model.moveSelectionDown();
    // The word was neither copied nor left in view, so starring has to put it into the history by
    // itself, translations included.
    fixture.lookupHistory.toggleStarOfSelection();
    QVERIFY(fixture.lookupHistory.isStarred(hausboot));
    QVERIFY(!fixture.lookupHistory.isStarred(haus));
    QCOMPARE(fixture.history.knownEntries().front().translations, hausboot.translations);

    fixture.lookupHistory.toggleStarOfSelection();
    QVERIFY(!fixture.lookupHistory.isStarred(hausboot));
}

QTEST_GUILESS_MAIN(LookupHistoryTest)

#include "tst_LookupHistory.moc"
