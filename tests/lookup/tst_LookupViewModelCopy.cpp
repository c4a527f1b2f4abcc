/*
 * Checks copying in LookupViewModel: which text reaches the pasteboard, which CopyTarget is kept
 * as the last copy, and how long that mark lasts. The tests copy with confirmSelection, copyResult
 * or copyTranslation and then move a manual clock, since the mark goes 1500 ms after the latest
 * copy. A CopyTarget joins a result's ID with a translation index, or with no index when the copy
 * was not of a single translation. The mark and its timer are separate: a failed write clears the
 * mark and lets the timer run on, while reset ends both.
 */
#include "lookup/LookupViewModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/PostedWork.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellumora;
using namespace std::chrono_literals;
using test::englishResult;
using test::germanResult;
using test::LogCapture;
using test::LookupModelHarness;

namespace {

// With two translations the valid indexes are 0 ("house") and 1 ("home"); the ID is "de/Haus".
const LookupResult haus = germanResult("Haus", {"house", "home"});

} // namespace

class LookupViewModelCopyTest : public QObject {
    Q_OBJECT

private slots:
    void returnCopiesNothingWithoutResults_data();
    void returnCopiesNothingWithoutResults();
    void returnCopiesFromTheSelectedResult_data();
    void returnCopiesFromTheSelectedResult();
    void copyPutsTextOnThePasteboard_data();
    void copyPutsTextOnThePasteboard();
    void translationOutsideTheListIsOnlyLogged_data();
    void translationOutsideTheListIsOnlyLogged();
    void confirmationLastsFromTheLatestCopy_data();
    void confirmationLastsFromTheLatestCopy();
    void failedWriteEndsConfirmationAtOnce();
    void resetStopsTheConfirmationTimer_data();
    void resetStopsTheConfirmationTimer();
    void confirmationWaitFailureKeepsTheMark();
};

void LookupViewModelCopyTest::returnCopiesNothingWithoutResults_data()
{
    QTest::addColumn<std::optional<LookupReply>>("reply");
    // An empty optional means that no search is made at all, so the model is still in its first
    // state.
    QTest::newRow("idle") << std::optional<LookupReply>();
    QTest::newRow("no match") << std::optional(LookupReply{{}, LookupOutcome::noMatch()});
    QTest::newRow("dictionary unavailable") << std::optional(
        LookupReply{{}, LookupOutcome::unavailable("Dictionary.sqlite3 is gone.")});
}

void LookupViewModelCopyTest::returnCopiesNothingWithoutResults()
{
    QFETCH(std::optional<LookupReply>, reply);
    LookupModelHarness harness;
    // Known contents from elsewhere make it visible if the model clears the pasteboard before it
    // notices that there is nothing to copy.
    harness.pasteboard.setContents(QStringLiteral("copied elsewhere"));
    if (reply) {
        harness.search(QStringLiteral("Haus"), *reply);
    }

    harness.model.confirmSelection();
    QCOMPARE(harness.pasteboard.contents(), QStringLiteral("copied elsewhere"));
    QCOMPARE(harness.pasteboard.clearCount(), 0);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QVERIFY(!harness.model.confirmationTask());
}

void LookupViewModelCopyTest::returnCopiesFromTheSelectedResult_data()
{
    QTest::addColumn<QList<LookupResult>>("results");
    QTest::addColumn<int>("stepsDown");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<CopyTarget>("expectedTarget");
    QTest::newRow("first translation") << QList{haus} << 0 << "house" << CopyTarget{"de/Haus", 0};
    // Without translations the headword itself is copied, and the target has no index.
    QTest::newRow("bare headword")
        << QList{germanResult("Haus")} << 0 << "Haus" << CopyTarget{"de/Haus", std::nullopt};
    QTest::newRow("selection moved down")
        << QList{haus, germanResult("Hausboot", {"houseboat", "boathouse"})} << 1 << "houseboat"
        << CopyTarget{"de/Hausboot", 0};
    // The text that is copied is cut down from "to give sth. (to sb.)" to "to give", but the
    // target still names translation 0.
    QTest::newRow("first translation without its annotations")
        << QList{englishResult("give", {"to give sth. (to sb.)"})} << 0 << "to give"
        << CopyTarget{"en/give", 0};
}

void LookupViewModelCopyTest::returnCopiesFromTheSelectedResult()
{
    QFETCH(QList<LookupResult>, results);
    QFETCH(int, stepsDown);
    QFETCH(QString, expectedText);
    QFETCH(CopyTarget, expectedTarget);
    LookupModelHarness harness;
    harness.search(QStringLiteral("Haus"), {results, LookupOutcome::matched()});
    for (int step = 0; step < stepsDown; ++step) {
        harness.model.moveSelectionDown();
    }

    harness.model.confirmSelection();
    // A copy clears the pasteboard exactly once, and moving the selection does not touch it.
    QCOMPARE(harness.pasteboard.clearCount(), 1);
    QCOMPARE(harness.pasteboard.contents(), expectedText);
    QCOMPARE(harness.model.lastCopied(), expectedTarget);

    // A new query leaves the confirmation alone.
    harness.type(QStringLiteral("Hausb"));
    QCOMPARE(harness.model.lastCopied(), expectedTarget);
}

void LookupViewModelCopyTest::copyPutsTextOnThePasteboard_data()
{
    QTest::addColumn<LookupResult>("result");
    QTest::addColumn<std::optional<qint64>>("translationIndex");
    QTest::addColumn<QString>("expectedText");
    // Left empty on purpose: no index makes the test copy the whole entry with copyResult.
    const std::optional<qint64> whole;
    QTest::newRow("entry with two translations") << haus << whole << "Haus: house | home";
    QTest::newRow("entry with three translations")
        << germanResult("Bank", {"bank", "bench", "pew"}) << whole << "Bank: bank | bench | pew";
    QTest::newRow("entry without translations") << germanResult("Haus") << whole << "Haus";
    QTest::newRow("second translation") << haus << std::optional<qint64>(1) << "home";
    // The same entry serves both rows below. A single translation loses its annotations, so index
    // 1 gives "schenken", while the whole entry keeps them all and joins the translations with
    // bars.
    const LookupResult annotated =
        englishResult("give", {"geben {vt}", "jdm. etw. schenken", "Haus {n} /Hs./"});
    QTest::newRow("translation without its annotations")
        << annotated << std::optional<qint64>(1) << "schenken";
    QTest::newRow("entry with its annotations")
        << annotated << whole << "give: geben {vt} | jdm. etw. schenken | Haus {n} /Hs./";
}

void LookupViewModelCopyTest::copyPutsTextOnThePasteboard()
{
    QFETCH(LookupResult, result);
    QFETCH(std::optional<qint64>, translationIndex);
    QFETCH(QString, expectedText);
    LookupModelHarness harness;
    QSignalSpy copies(&harness.model, &LookupViewModel::lastCopiedChanged);

    if (translationIndex) {
        harness.model.copyTranslation(*translationIndex, result);
    } else {
        harness.model.copyResult(result);
    }
    // The list of offered texts shows that one copy makes one write, which the final contents
    // alone would not prove.
    QCOMPARE(harness.pasteboard.offeredTexts(), QStringList{expectedText});
    QCOMPARE(harness.pasteboard.contents(), expectedText);
    QCOMPARE(harness.model.lastCopied(), (CopyTarget{result.id(), translationIndex}));
    QCOMPARE(copies.count(), 1);
}

void LookupViewModelCopyTest::translationOutsideTheListIsOnlyLogged_data()
{
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("expectedLine");
    // The index equals the number of translations, the first value that is out of range.
    QTest::newRow("one past the end") << qint64(2)
                                      << "LookupViewModel|error|Copy requested for translation 2 "
                                         "of 'Haus' (2 translations).";
    QTest::newRow("negative") << qint64(-1)
                              << "LookupViewModel|error|Copy requested for translation -1 of "
                                 "'Haus' (2 translations).";
    // The low 32 bits of this value are all zero. Narrowed to 32 bits it would become index 0 and
    // copy "house", so the range check has to use the full width.
    QTest::newRow("beyond 32 bits")
        << (qint64(1) << 40)
        << "LookupViewModel|error|Copy requested for translation 1099511627776 of 'Haus' (2 "
           "translations).";
}

void LookupViewModelCopyTest::translationOutsideTheListIsOnlyLogged()
{
    QFETCH(qint64, index);
    QFETCH(QString, expectedLine);
    LookupModelHarness harness;
    // A good copy comes first, so that the rejected one has contents, a mark and a running timer
    // that it must leave alone.
    harness.model.copyTranslation(1, haus);
    const std::optional<TaskHandle> confirmation = harness.model.confirmationTask();
    const LogCapture log;
    QSignalSpy copies(&harness.model, &LookupViewModel::lastCopiedChanged);

    harness.model.copyTranslation(index, haus);
    QCOMPARE(log.lines(), QStringList{expectedLine});
    // The one clear belongs to the first copy: the index is checked before the pasteboard is
    // touched.
    QCOMPARE(harness.pasteboard.clearCount(), 1);
    QCOMPARE(harness.pasteboard.contents(), QStringLiteral("home"));
    QCOMPARE(harness.model.lastCopied(), (CopyTarget{"de/Haus", 1}));
    QVERIFY(harness.model.confirmationTask() == confirmation);
    QCOMPARE(copies.count(), 0);
}

void LookupViewModelCopyTest::confirmationLastsFromTheLatestCopy_data()
{
    QTest::addColumn<qint64>("secondIndex");
    QTest::addColumn<bool>("waitIgnoresCancellation");
    // Counted from before the first copy, so setting the mark is included.
    QTest::addColumn<int>("expectedChanges");
    // Set, replaced, cleared; or set and cleared when the same target is copied again.
    QTest::newRow("different targets") << qint64(1) << false << 3;
    QTest::newRow("same target") << qint64(0) << false << 2;
    // In the careless rows a cancelled wait still runs to its end, so the model itself must see
    // that the wait has been replaced.
    QTest::newRow("different targets, careless scheduler") << qint64(1) << true << 3;
    QTest::newRow("same target, careless scheduler") << qint64(0) << true << 2;
}

void LookupViewModelCopyTest::confirmationLastsFromTheLatestCopy()
{
    QFETCH(qint64, secondIndex);
    QFETCH(bool, waitIgnoresCancellation);
    QFETCH(int, expectedChanges);
    LookupModelHarness harness;
    harness.clock.setIgnoresCancellation(waitIgnoresCancellation);
    QSignalSpy changes(&harness.model, &LookupViewModel::lastCopiedChanged);
    const CopyTarget second{"de/Haus", secondIndex};

    // The first copy, at 0 ms, would end at 1500 ms. The second, at 1000 ms, moves the end to 2500
    // ms. The mark must hold at 2499 ms, past the end of the first wait, and be gone one
    // millisecond later.
    harness.model.copyTranslation(0, haus);
    harness.advance(1000ms);
    harness.model.copyTranslation(secondIndex, haus);
    QCOMPARE(harness.model.lastCopied(), second);

    harness.advance(1499ms);
    QCOMPARE(harness.model.lastCopied(), second);
    harness.advance(1ms);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QCOMPARE(changes.count(), expectedChanges);
}

void LookupViewModelCopyTest::failedWriteEndsConfirmationAtOnce()
{
    LookupModelHarness harness;
    harness.model.copyTranslation(0, haus);
    harness.advance(1000ms);
    const std::optional<TaskHandle> confirmation = harness.model.confirmationTask();
    const LogCapture log;
    // Created after the first copy, so it sees only the mark being cleared.
    QSignalSpy changes(&harness.model, &LookupViewModel::lastCopiedChanged);

    harness.pasteboard.setRefusesWrites(true);
    harness.model.copyResult(haus);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QCOMPARE(log.lines(), QStringList{"LookupViewModel|error|Could not write to the pasteboard."});
    // The refused write has still cost the earlier contents: "house" is gone and nothing has
    // replaced it.
    QCOMPARE(harness.pasteboard.contents(), std::nullopt);
    // A failed copy starts no new timer and does not cancel the old one.
    QVERIFY(harness.model.confirmationTask() == confirmation);
    QVERIFY(!confirmation->isCancelled());

    // The earlier timer still runs out, with nothing left to clear.
    harness.advance(500ms);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(log.lines().size(), 1);
}

void LookupViewModelCopyTest::resetStopsTheConfirmationTimer_data()
{
    QTest::addColumn<bool>("waitIgnoresCancellation");
    QTest::newRow("wait ends when cancelled") << false;
    QTest::newRow("careless scheduler") << true;
}

void LookupViewModelCopyTest::resetStopsTheConfirmationTimer()
{
    QFETCH(bool, waitIgnoresCancellation);
    LookupModelHarness harness;
    harness.clock.setIgnoresCancellation(waitIgnoresCancellation);
    // The first copy would end at 1500 ms. After the reset at 500 ms a second copy at 1000 ms
    // lasts until 2500 ms, so a first wait that ignores its cancellation ends in the middle of the
    // second.
    harness.model.copyTranslation(0, haus);
    harness.advance(500ms);

    harness.model.reset();
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
    QVERIFY(!harness.model.confirmationTask());

    // Copied again after the reset: the first timer's end must not cut this one short.
    harness.advance(500ms);
    harness.model.copyTranslation(1, haus);
    harness.advance(1499ms);
    QCOMPARE(harness.model.lastCopied(), (CopyTarget{"de/Haus", 1}));
    harness.advance(1ms);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
}

void LookupViewModelCopyTest::confirmationWaitFailureKeepsTheMark()
{
    LookupModelHarness harness;
    const LogCapture log;
    harness.model.copyTranslation(0, haus);
    // The confirmation has to be waiting on the clock before its wait can be made to fail.
    test::runPostedWork();

    harness.clock.failPendingSleeps(QStringLiteral("clock stopped"));
    test::runPostedWork();
    QCOMPARE(log.lines(),
             QStringList{"LookupViewModel|error|Confirmation scheduler failed: clock stopped"});
    // Nothing else clears the mark once the wait has failed, so it outlasts even an hour.
    harness.advance(1h);
    QCOMPARE(harness.model.lastCopied(), (CopyTarget{"de/Haus", 0}));

    // The next copy starts a working confirmation again.
    harness.model.copyResult(haus);
    harness.advance(1500ms);
    QCOMPARE(harness.model.lastCopied(), std::nullopt);
}

QTEST_GUILESS_MAIN(LookupViewModelCopyTest)
#include "tst_LookupViewModelCopy.moc"
