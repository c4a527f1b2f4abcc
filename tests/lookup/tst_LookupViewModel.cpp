/*
 * Drives LookupViewModel with a clock that moves only when told to, a fake lookup service that
 * holds each request until it is answered, and a fake pasteboard. Most tests use
 * LookupModelHarness: they type a query, advance past the debounce, answer the waiting request and
 * then read phase, results and selection from the model. The order matters, because a request
 * reaches the service only once the debounce has run out. Two tests build the model by hand
 * instead, one to put the real DictionaryStore behind it and one to control when the model is
 * destroyed.
 */
#include "core/DictionaryStore.h"
#include "lookup/LookupViewModel.h"
#include "tests/support/FakePasteboard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PostedWork.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace vellumora;
using namespace std::chrono_literals;
using test::englishResult;
using test::germanResult;
using test::LogCapture;
using test::LookupModelHarness;
using test::matchedReply;

namespace {

// Several tests rely on the order and size of this list: "de/Haus" comes first, the last index is
// 2, and the second entry has a translation, "houseboat", that is copied unchanged.
const LookupReply threeResults =
    matchedReply({germanResult("Haus", {"house"}), germanResult("Hausboot", {"houseboat"}),
                  englishResult("house")});

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class LookupViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void editsWithinTheDebounceRunOneLookup();
    void equalTextChangesNothing_data();
    void equalTextChangesNothing();
    void blankQueryReturnsToIdleAtOnce_data();
    void blankQueryReturnsToIdleAtOnce();
    void replyAfterClearingIsDropped();
    void trailingSpaceSearchesAgainFromTheTop();
    void outcomeDecidesPhase_data();
    void outcomeDecidesPhase();
    void unusableDictionaryEndsEverySearchUnavailable();
    void debounceFailureIsLoggedAndKeepsResults();
    void cancelledSearchStopsAfterItsWait();
    void selectionStaysWithinResults_data();
    void selectionStaysWithinResults();
    void selectedResultIDNamesLanguageAndHeadword();
    void unchangedValuesNotifyNobody_data();
    void unchangedValuesNotifyNobody();
    void resetDuringSearchAndConfirmation();
    void destroyedModelEndsItsTasksQuietly();
    void rapidEditsNeverApplyAStaleReply();
    void lookUpNowSkipsTheDebounce_data();
    void lookUpNowSkipsTheDebounce();
};

// The edits fall at 0, 20 and 40 ms, and each restarts the 50 ms wait. At 89 ms nothing has been
// requested; at 90 ms the last text goes out alone. The further second shows that the two replaced
// waits add no request later.
void LookupViewModelTest::editsWithinTheDebounceRunOneLookup()
{
    LookupModelHarness harness;

    harness.type(QStringLiteral("H"));
    harness.advance(20ms);
    harness.type(QStringLiteral("Ha"));
    harness.advance(20ms);
    harness.type(QStringLiteral("Hau"));
    harness.advance(49ms);
    QVERIFY(harness.lookups.requestedQueries().isEmpty());

    harness.advance(1ms);
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Hau"});
    harness.advance(1s);
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Hau"});
}

void LookupViewModelTest::equalTextChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("equalText");
    QTest::newRow("same code units") << "Haus"
                                     << "Haus";
    // The first text holds one precomposed character, the second a plain letter followed by a
    // combining mark. They differ in length, three code units against four, yet count as the same
    // query.
    QTest::newRow("canonically equivalent") << u"B\u00E4r"_qs << u"Ba\u0308r"_qs;
}

void LookupViewModelTest::equalTextChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, equalText);
    LookupModelHarness harness;
    harness.type(text);
    // The handle is kept so that the task after the second edit can be compared with it: the
    // pending search must be the same one, not an equal replacement.
    const std::optional<TaskHandle> pending = harness.model.searchTask();
    QSignalSpy queryChanges(&harness.model, &LookupViewModel::queryChanged);
    QSignalSpy taskChanges(&harness.model, &LookupViewModel::searchTaskChanged);

    harness.type(equalText);
    QCOMPARE(queryChanges.count(), 0);
    QCOMPARE(taskChanges.count(), 0);
    QVERIFY(harness.model.searchTask() == pending);
    QVERIFY(!pending->isCancelled());

    // One request shows that the equal text neither dropped the pending search nor added a second
    // one.
    harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(harness.lookups.requestedQueries().size(), 1);
}

void LookupViewModelTest::blankQueryReturnsToIdleAtOnce_data()
{
    QTest::addColumn<QString>("blank");
    QTest::newRow("last character deleted") << "";
    QTest::newRow("spaces") << "   ";
    // Blank means more than ASCII spaces: this row mixes a line feed, an ideographic space, a tab
    // and a line separator.
    QTest::newRow("line breaks and wide spaces") << u"\n\u3000\t\u2028"_qs;
}

void LookupViewModelTest::blankQueryReturnsToIdleAtOnce()
{
    QFETCH(QString, blank);
    LookupModelHarness harness;
    // The setup leaves three results on show, index 1 selected and a search for "Hausb" still in
    // its debounce, so clearing has something to undo in each place.
    harness.search(QStringLiteral("Haus"), threeResults);
    harness.model.moveSelectionDown();
    harness.type(QStringLiteral("Hausb"));
    const std::optional<TaskHandle> pending = harness.model.searchTask();

    // The model is called directly and checked with no clock step in between, so the return to
    // idle must be complete when setQuery returns.
    harness.model.setQuery(blank);
    QVERIFY(harness.model.results().isEmpty());
    QCOMPARE(harness.model.phase(), Phase::idle());
    // Clearing leaves the index at 1 although the list is empty. Code that reads the index must
    // therefore check it against the results; the selected ID does so and is empty.
    QCOMPARE(harness.model.selectedIndex(), 1);
    QCOMPARE(harness.model.selectedResultID(), std::nullopt);
    QVERIFY(pending->isCancelled());
    QVERIFY(!harness.model.searchTask());

    // The cancelled "Hausb" would have been due within this second, so the list still holding only
    // "Haus" shows that it never reached the service.
    harness.advance(1s);
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Haus"});
}

void LookupViewModelTest::replyAfterClearingIsDropped()
{
    LookupModelHarness harness;
    harness.type(QStringLiteral("Haus"));
    // The debounce has to run out first, so that the request is already with the service when the
    // query is cleared. Cancelling the wait alone would not cover this case.
    harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(harness.lookups.pendingCount(), 1);

    harness.type(QString());
    // The store sees the cancellation while it works.
    QVERIFY(harness.lookups.isPendingCancelled(0));
    // The service answers in spite of the cancellation. The model must discard the reply itself,
    // or three results would appear under an empty query.
    harness.answerOldest(threeResults);
    QCOMPARE(harness.model.phase(), Phase::idle());
    QVERIFY(harness.model.results().isEmpty());
}

void LookupViewModelTest::trailingSpaceSearchesAgainFromTheTop()
{
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), threeResults);
    harness.model.moveSelectionDown();
    harness.model.moveSelectionDown();

    // The text goes to the service as typed, including the space, so this is a new query and not
    // an equal one.
    harness.type(QStringLiteral("Haus "));
    const std::optional<TaskHandle> search = harness.model.searchTask();
    harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(harness.lookups.requestedQueries(), (QStringList{"Haus", "Haus "}));
    // The selection moves back to the top when the reply is applied, not when the query changes.
    // Until then index 2 still points into the old list.
    QCOMPARE(harness.model.selectedIndex(), 2);

    harness.answerOldest(threeResults);
    QCOMPARE(harness.model.selectedIndex(), 0);
    QCOMPARE(harness.model.selectedResultID(), QStringLiteral("de/Haus"));
    // A finished search keeps its place until the next change of the query.
    QVERIFY(harness.model.searchTask() == search);
}

void LookupViewModelTest::outcomeDecidesPhase_data()
{
    QTest::addColumn<LookupReply>("reply");
    QTest::addColumn<Phase>("expectedPhase");
    QTest::newRow("matched") << threeResults << Phase::results();
    QTest::newRow("no match") << LookupReply{{}, LookupOutcome::noMatch()} << Phase::noMatch();
    QTest::newRow("unavailable")
        << LookupReply{{}, LookupOutcome::unavailable("Dictionary.sqlite3 is damaged.")}
        << Phase::databaseUnavailable("Dictionary.sqlite3 is damaged.");
    // Suggestions are the one outcome besides a match that carries results here; the phase takes
    // over the word given with the outcome.
    QTest::newRow("suggestions") << LookupReply{threeResults.results,
                                                LookupOutcome::suggestions("Hous")}
                                 << Phase::suggestions("Hous");
}

void LookupViewModelTest::outcomeDecidesPhase()
{
    QFETCH(LookupReply, reply);
    QFETCH(Phase, expectedPhase);
    LookupModelHarness harness;
    // Earlier results stay on show while the next search waits and runs.
    harness.search(QStringLiteral("Hau"), matchedReply({germanResult("Haus")}));
    harness.type(QStringLiteral("Haus"));
    harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(harness.model.results(), QList{germanResult("Haus")});

    harness.answerOldest(reply);
    QCOMPARE(harness.model.phase(), expectedPhase);
    QCOMPARE(harness.model.results(), reply.results);

    // Suggestions are chosen and copied as results are.
    harness.model.moveSelectionDown();
    harness.model.confirmSelection();
    // One step down selects index 1, so the matched and suggestions rows copy "houseboat". With an
    // empty reply nothing is written and the pasteboard never receives any contents.
    const bool listsResults = !reply.results.isEmpty();
    QCOMPARE(harness.pasteboard.contents(),
             listsResults ? std::optional<QString>(reply.results[1].translations.front())
                          : std::nullopt);
}

void LookupViewModelTest::unusableDictionaryEndsEverySearchUnavailable()
{
    test::ManualClock clock;
    // The store is given a path that cannot be opened, and the model takes ownership of it. Only
    // the debounce runs on the manual clock; the lookup itself is real work.
    LookupViewModel model(std::make_unique<DictionaryStore>(50, 10, QStringLiteral("/nonexistent")),
                          std::make_unique<test::FakePasteboard>(), 50ms, clock.sleepOperation());
    std::optional<QString> firstReason;

    // The third query repeats the first with another in between, so a repeated lookup must fail in
    // the same way as a new one.
    for (const QString& query :
         {QStringLiteral("Haus"), QStringLiteral("x"), QStringLiteral("Haus")}) {
        model.setQuery(query);
        test::runPostedWork();
        clock.advance(50ms);
        // The real store answers from its own thread.
        QVERIFY(QTest::qWaitFor([&] { return model.phase() != Phase::idle(); }));
        QCOMPARE(model.phase().kind(), Phase::Kind::databaseUnavailable);
        QVERIFY(!model.phase().reason().isEmpty());
        // On the first pass there is no earlier reason and the value is compared with itself. From
        // the second pass on it must equal the reason of the pass before.
        QCOMPARE(model.phase().reason(), firstReason.value_or(model.phase().reason()));
        QVERIFY(model.results().isEmpty());
        firstReason = model.phase().reason();
        // Clearing brings the phase back to idle. Without it the wait in the next pass would end
        // at once on the old phase and check nothing new.
        model.setQuery(QString());
    }
}

void LookupViewModelTest::debounceFailureIsLoggedAndKeepsResults()
{
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), threeResults);
    // Capture starts after the first search, so the single expected line can only come from the
    // failed wait.
    const LogCapture log;

    harness.type(QStringLiteral("Hausb"));
    // A wait that fails is not a cancelled one: the model logs the error and gives up this search.
    // The results of "Haus" stay on show although the query is now "Hausb", and the extra second
    // shows that nothing is retried.
    harness.clock.failPendingSleeps(QStringLiteral("timer refused"));
    test::runPostedWork();
    harness.advance(1s);

    QCOMPARE(log.lines(),
             QStringList{"LookupViewModel|error|Debounce scheduler failed: timer refused"});
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Haus"});
    QCOMPARE(harness.model.results(), threeResults.results);
    QCOMPARE(harness.model.phase(), Phase::results());
}

void LookupViewModelTest::cancelledSearchStopsAfterItsWait()
{
    LookupModelHarness harness;
    // A scheduler that lets every wait run its full time: the check after the wait must stop
    // a superseded search on its own.
    harness.clock.setIgnoresCancellation(true);

    // "Ha" is due at 50 ms and "Hau" at 70 ms. At 50 ms the first wait really ends, yet no request
    // may follow; at 70 ms only "Hau" is sent.
    harness.type(QStringLiteral("Ha"));
    harness.advance(20ms);
    harness.type(QStringLiteral("Hau"));
    harness.advance(30ms);
    QVERIFY(harness.lookups.requestedQueries().isEmpty());

    harness.advance(20ms);
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Hau"});
}

void LookupViewModelTest::selectionStaysWithinResults_data()
{
    QTest::addColumn<LookupReply>("reply");
    // The test takes stepsDown moves first and then one more move, up or down, which is the one
    // being judged.
    QTest::addColumn<int>("stepsDown");
    QTest::addColumn<bool>("up");
    QTest::addColumn<qint64>("expectedIndex");
    const LookupReply none{{}, LookupOutcome::noMatch()};
    QTest::newRow("down from the first") << threeResults << 0 << false << qint64(1);
    QTest::newRow("down on the last stays") << threeResults << 2 << false << qint64(2);
    // Five steps and the tested one all push against the end of a list of three, so the index
    // stops at 2.
    QTest::newRow("down past the end stays") << threeResults << 5 << false << qint64(2);
    QTest::newRow("up from the last") << threeResults << 2 << true << qint64(1);
    QTest::newRow("up on the first stays") << threeResults << 0 << true << qint64(0);
    QTest::newRow("down without results") << none << 0 << false << qint64(0);
    QTest::newRow("up without results") << none << 0 << true << qint64(0);
}

void LookupViewModelTest::selectionStaysWithinResults()
{
    QFETCH(LookupReply, reply);
    QFETCH(int, stepsDown);
    QFETCH(bool, up);
    QFETCH(qint64, expectedIndex);
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), reply);
    for (int step = 0; step < stepsDown; ++step) {
        harness.model.moveSelectionDown();
    }
    const qint64 before = harness.model.selectedIndex();
    // The spy is created after the preparing steps, so it counts the tested move alone.
    QSignalSpy indexChanges(&harness.model, &LookupViewModel::selectedIndexChanged);

    if (up) {
        harness.model.moveSelectionUp();
    } else {
        harness.model.moveSelectionDown();
    }
    QCOMPARE(harness.model.selectedIndex(), expectedIndex);
    // A move that is stopped at either end must stay silent: one signal if the index changed,
    // otherwise none.
    QCOMPARE(indexChanges.count(), expectedIndex == before ? 0 : 1);
}

void LookupViewModelTest::selectedResultIDNamesLanguageAndHeadword()
{
    LookupModelHarness harness;
    QSignalSpy idChanges(&harness.model, &LookupViewModel::selectedResultIDChanged);
    // The two headwords differ only in the case of the first letter. The ID keeps that case and
    // puts the language before it.
    harness.search(QStringLiteral("gift"),
                   matchedReply({englishResult("gift"), germanResult("Gift")}));
    QCOMPARE(harness.model.selectedResultID(), QStringLiteral("en/gift"));

    harness.model.moveSelectionDown();
    QCOMPARE(harness.model.selectedResultID(), QStringLiteral("de/Gift"));
    // One change came with the results, from no selection to "en/gift", and one with the move
    // down.
    QCOMPARE(idChanges.count(), 2);

    // Empty results with the index left at 1: nothing is selected.
    harness.type(QStringLiteral(" "));
    QCOMPARE(harness.model.selectedIndex(), 1);
    QCOMPARE(harness.model.selectedResultID(), std::nullopt);
    QCOMPARE(idChanges.count(), 3);
}

void LookupViewModelTest::unchangedValuesNotifyNobody_data()
{
    QTest::addColumn<LookupReply>("reply");
    QTest::newRow("identical results") << threeResults;
    QTest::newRow("no match again") << LookupReply{{}, LookupOutcome::noMatch()};
    QTest::newRow("same unavailability")
        << LookupReply{{}, LookupOutcome::unavailable("Dictionary.sqlite3 is damaged.")};
}

void LookupViewModelTest::unchangedValuesNotifyNobody()
{
    QFETCH(LookupReply, reply);
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), reply);
    QSignalSpy phaseChanges(&harness.model, &LookupViewModel::phaseChanged);
    QSignalSpy resultChanges(&harness.model, &LookupViewModel::resultsChanged);
    QSignalSpy indexChanges(&harness.model, &LookupViewModel::selectedIndexChanged);
    QSignalSpy idChanges(&harness.model, &LookupViewModel::selectedResultIDChanged);

    // Same reply for a text the store treats alike; the copy holds equal but separate values.
    LookupReply again = reply;
    // QList copies share their storage until one is detached. Detaching here makes the model
    // compare the entries by value rather than find the same storage again.
    again.results.detach();
    harness.search(QStringLiteral("Haus "), again);
    // The index is already 0, so moving up has no effect and must not notify anyone either.
    harness.model.moveSelectionUp();

    // Two requests prove that the second search really ran; otherwise the zero counts below would
    // hold without testing anything.
    QCOMPARE(harness.lookups.requestedQueries().size(), 2);
    QCOMPARE(phaseChanges.count(), 0);
    QCOMPARE(resultChanges.count(), 0);
    QCOMPARE(indexChanges.count(), 0);
    QCOMPARE(idChanges.count(), 0);
}

void LookupViewModelTest::resetDuringSearchAndConfirmation()
{
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), threeResults);
    harness.model.moveSelectionDown();
    harness.model.confirmSelection();
    // Typing leaves the confirmation of the copy alone, so a search and a confirmation are both
    // running when reset is called.
    harness.type(QStringLiteral("Hausb"));
    // Both handles are taken before the reset because the model gives them up there, and the
    // cancellation could not be checked afterwards.
    const std::optional<TaskHandle> search = harness.model.searchTask();
    const std::optional<TaskHandle> confirmation = harness.model.confirmationTask();
    QVERIFY(harness.model.lastCopied());

    harness.model.reset();
    QVERIFY(search->isCancelled());
    QVERIFY(confirmation->isCancelled());
    QVERIFY(!harness.model.searchTask());
    QVERIFY(!harness.model.confirmationTask());
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QCOMPARE(harness.model.query(), QString());
    QVERIFY(harness.model.results().isEmpty());
    QCOMPARE(harness.model.selectedIndex(), 0);
    QCOMPARE(harness.model.phase(), Phase::idle());

    // Five seconds outlast both the debounce and the confirmation, so a wait that survived the
    // reset would show itself here.
    harness.advance(5s);
    QCOMPARE(harness.lookups.requestedQueries(), QStringList{"Haus"});
    QCOMPARE(harness.model.phase(), Phase::idle());
}

void LookupViewModelTest::destroyedModelEndsItsTasksQuietly()
{
    test::ManualClock clock;
    // The clock and the log are declared outside the inner block so that they outlive the model
    // and can see what its tasks do after it is gone.
    const LogCapture log;
    {
        auto lookups = std::make_unique<test::FakeLookupService>();
        // Ownership moves to the model below, but the object stays where it is on the heap. The
        // reference is valid only until the block ends.
        test::FakeLookupService& service = *lookups;
        LookupViewModel model(std::move(lookups), std::make_unique<test::FakePasteboard>(), 50ms,
                              clock.sleepOperation());
        model.setQuery(QStringLiteral("Haus"));
        test::runPostedWork();
        clock.advance(50ms);
        test::runPostedWork();
        service.answer(0, threeResults);
        test::runPostedWork();
        model.confirmSelection();
        model.setQuery(QStringLiteral("Hausb"));
        test::runPostedWork();
        clock.advance(50ms);
        test::runPostedWork();
        QCOMPARE(service.pendingCount(), 1);
        // The debounce of "Hausb" has run out and its lookup is waiting, so the one sleep left
        // belongs to the confirmation.
        QCOMPARE(clock.pendingSleepCount(), 1u);
    }
    // The confirmation's wait ended with the model; the awaited lookup went with its service.
    QCOMPARE(clock.pendingSleepCount(), 0u);
    test::runPostedWork();
    clock.advance(5s);
    test::runPostedWork();
    // Ending because the model was destroyed is not an error, so neither task may log anything.
    QVERIFY(log.messages().empty());
}

void LookupViewModelTest::rapidEditsNeverApplyAStaleReply()
{
    LookupModelHarness harness;
    // The fixed seed gives the same sequence of waits and answers on every run, so a failure can
    // be repeated.
    QRandomGenerator random(20261216);
    // Every reply names its query, so an applied list shows which query it answered.
    const auto replyFor = [](const QString& query) {
        return matchedReply({germanResult(query, {query})});
    };
    int staleApplications = 0;
    int applications = 0;
    // The check runs inside the signal, at the moment a list is applied. Looking only after each
    // edit could miss a stale list that was soon replaced.
    connect(&harness.model, &LookupViewModel::resultsChanged, this, [&] {
        // Empty lists name no query, and front() needs at least one entry.
        if (harness.model.results().isEmpty()) {
            return;
        }
        ++applications;
        if (harness.model.results().front().headword != harness.model.query()) {
            ++staleApplications;
        }
    });
    const auto answerSome = [&] {
        // Each call gives at most two answers and sometimes none, so requests can pile up.
        for (int answers = random.bounded(3); answers > 0 && harness.lookups.pendingCount() > 0;
             --answers) {
            // Picking any waiting request lets replies arrive out of order. The loop condition
            // keeps the count above zero, which bounded() needs.
            const qsizetype index = random.bounded(int(harness.lookups.pendingCount()));
            harness.lookups.answer(index, replyFor(harness.lookups.pendingQuery(index)));
        }
        test::runPostedWork();
    };

    QString last;
    for (int edit = 0; edit < 10000; ++edit) {
        last = QStringLiteral("w%1").arg(edit);
        harness.type(last);
        // The pause is 0 to 79 ms against a debounce of 50 ms. Some edits are therefore replaced
        // while they wait, and others get as far as the service before the next one.
        harness.advance(std::chrono::milliseconds(random.bounded(80)));
        answerSome();
    }
    harness.advance(LookupModelHarness::debounceInterval);
    // A round may draw zero answers, so this repeats until no request is left.
    while (harness.lookups.pendingCount() > 0) {
        answerSome();
    }

    QCOMPARE(staleApplications, 0);
    // Without this the stale count could be zero simply because no reply was ever applied.
    QVERIFY(applications > 0);
    QCOMPARE(harness.model.results(), replyFor(last).results);
    QCOMPARE(harness.model.phase(), Phase::results());
}

void LookupViewModelTest::lookUpNowSkipsTheDebounce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("looked");
    // Counts only the change made by lookUpNow, since the typing happens before the spy exists.
    QTest::addColumn<int>("queryChanges");

    QTest::newRow("into an empty field") << ""
                                         << "Wasser" << QStringList{"Wasser"} << 1;
    QTest::newRow("over a typed word") << "Haus"
                                       << "Wasser" << QStringList{"Wasser"} << 1;
    // The typed word's search still waits out its debounce; it runs now instead, once.
    QTest::newRow("the typed word itself") << "Wasser"
                                           << "Wasser" << QStringList{"Wasser"} << 0;
    // An empty text looks nothing up, but it still replaces the typed word and must stop that
    // word's pending search.
    QTest::newRow("nothing, over a typed word") << "Haus"
                                                << "" << QStringList{} << 1;
}

void LookupViewModelTest::lookUpNowSkipsTheDebounce()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, looked);
    QFETCH(int, queryChanges);
    LookupModelHarness harness;
    harness.type(typed);
    const QSignalSpy changes(&harness.model, &LookupViewModel::queryChanged);
    const QSignalSpy replaced(&harness.model, &LookupViewModel::queryReplaced);

    harness.model.lookUpNow(text);
    // No time passes here, so a request seen now cannot have come from a debounce.
    harness.advance(0ms);

    QCOMPARE(harness.lookups.requestedQueries(), looked);
    QCOMPARE(changes.count(), queryChanges);
    // queryReplaced is emitted even when the text equals the typed word, where queryChanged stays
    // silent.
    QCOMPARE(replaced.count(), 1);
    // A full debounce later the list must be unchanged: the typed word's own wait may not send a
    // second request.
    harness.advance(LookupModelHarness::debounceInterval);
    QCOMPARE(harness.lookups.requestedQueries(), looked);
    if (looked.isEmpty()) {
        QCOMPARE(harness.model.phase(), Phase::idle());
    } else {
        harness.answerOldest(threeResults);
        QCOMPARE(harness.model.phase(), Phase::results());
    }
}

// The guiless main gives the tests an event loop without needing a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LookupViewModelTest)
#include "tst_LookupViewModel.moc"
