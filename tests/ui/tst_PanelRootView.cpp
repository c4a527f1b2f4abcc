/*
 * Drives the panel's root view with simulated keys and clicks and checks what it shows, what it
 * signals and what reaches the model, the history and the pasteboard. Two fixtures join a view to
 * a model held in a test harness, and one of them adds a word history. Tests answer lookups
 * themselves, either through the harness's search or by typing, advancing its clock by the
 * debounce interval and answering the oldest request. Where the view's work may be posted, they
 * run the posted work before looking at its effects. Widgets are shown, so a full QApplication is
 * used.
 */
#include "lookup/LookupHistory.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/PostedWork.h"
#include "ui/panel/EmptyStateView.h"
#include "ui/panel/GearButton.h"
#include "ui/panel/PanelRootView.h"
#include "ui/panel/ResultsList.h"
#include "ui/panel/ResultsModel.h"
#include "ui/panel/SearchField.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace vellumora;
using namespace vellumora::panel;
using test::LookupModelHarness;

namespace {

QList<LookupResult> resultsWith(const QList<int>& translationCounts)
{
    QList<LookupResult> results;
    for (const int count : translationCounts) {
        QStringList translations;
        for (int line = 0; line < count; ++line) {
            translations.push_back(QStringLiteral("meaning %1").arg(line));
        }
        // The number is the list's size before the push, so the headwords start at "word 0" and
        // match the row indexes.
        results.push_back(
            test::germanResult(QStringLiteral("word %1").arg(results.size()), translations));
    }
    return results;
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 42));
    palette.setColor(QPalette::WindowText, QColor(236, 236, 236));
    palette.setColor(QPalette::Text, QColor(236, 236, 236));
    return palette;
}

// A root view on a harnessed model, shown at the panel's size, recording what it reports.
struct RootFixture {
    // Connects before the view is shown, so that the very first height report is recorded. The
    // lambdas capture the fixture's address, so it has to stay where it was built.
    RootFixture()
        : view(harness.model)
    {
        QObject::connect(&view, &PanelRootView::escapePressed, [this] { ++escapes; });
        QObject::connect(&view, &PanelRootView::settingsRequested, [this] { ++settingsRequests; });
        QObject::connect(&view, &PanelRootView::contentHeightChanged,
                         [this](qreal height) { heights.push_back(height); });
        view.resize(480, 420);
    }

    // Runs the posted work as well, so that whatever the view put off when it was shown has
    // happened before the caller compares anything.
    void show()
    {
        view.show();
        test::runPostedWork();
    }

    // Declared before the view, so that the model exists when the view is built on it and outlives
    // it on destruction.
    LookupModelHarness harness;
    PanelRootView view;
    // Heights in the order they were reported. Tests compare the whole list, so a repeated or
    // passing height fails them just as a wrong one does.
    QList<qreal> heights;
    int escapes = 0;
    int settingsRequests = 0;
};

// A root view with the user's history beside its model.
struct HistoryFixture {
    HistoryFixture()
        : view(harness.model, &lookupHistory)
    {
        QObject::connect(&view, &PanelRootView::wordListRequested, [this] { ++wordListRequests; });
        view.resize(480, 420);
        view.show();
        test::runPostedWork();
    }

    LookupModelHarness harness;
    test::FakeWordHistory history;
    // Built from the harness's model and clock and the fake history, and handed to the view as a
    // pointer. The members are constructed in the order they are declared, so these four must keep
    // theirs.
    LookupHistory lookupHistory{harness.model, history, harness.clock.sleepOperation()};
    PanelRootView view;
    int wordListRequests = 0;
};

// The colour of the card away from every text and line.
QColor cardColour(PanelRootView& view)
{
    // The position counts image pixels, which match the view's own coordinates at a device pixel
    // ratio of 1.
    return view.grab().toImage().pixelColor(300, 8);
}

} // namespace

Q_DECLARE_METATYPE(LookupReply)

class PanelRootViewTest : public QObject {
    Q_OBJECT

private slots:
    void firstShowReportsTheSearchRow();
    void reportsEachNewHeightOnce_data();
    void reportsEachNewHeightOnce();
    void replacingResultsByNoMatchReportsOnlyTheEnd();
    void unchangedHeightIsNotReportedAgain();
    void contentShowsOnlyAfterALookup();
    void suggestionsShowTheirLineAboveTheList();
    void keysReachTheModel();
    void escapeAndSettingsCommands();
    void gearOpensTheSettings();
    void ctrlSStarsTheSelectedRow();
    void downInTheEmptyPanelRecallsRecentLookups();
    void ctrlLAsksForTheWordList();
    void fieldTakesTheFocusWhenShown();
    void selectAllWithTheFieldUnfocused();
    void tintFollowsTheAppearance();
};

void PanelRootViewTest::firstShowReportsTheSearchRow()
{
    RootFixture fixture;
    QVERIFY(fixture.heights.isEmpty());

    fixture.show();
    // Showing the panel again with unchanged content must not repeat the report, so the list below
    // still holds a single 56.
    fixture.view.hide();
    fixture.show();

    QCOMPARE(fixture.heights, QList<qreal>{56});
}

void PanelRootViewTest::reportsEachNewHeightOnce_data()
{
    QTest::addColumn<LookupReply>("reply");
    QTest::addColumn<qreal>("expected");

    // These are the heights the plain height function gives for the same counts, here arriving
    // through the view's signal. They are written as 120.0 because a column accepts only its
    // declared type, and an int is not a qreal.
    QTest::newRow("one result, one translation") << test::matchedReply(resultsWith({1})) << 120.0;
    QTest::newRow("two results, 3 and 1 translations")
        << test::matchedReply(resultsWith({3, 1})) << 207.0;
    QTest::newRow("four results") << test::matchedReply(resultsWith({1, 2, 3, 1})) << 330.0;
    QTest::newRow("30 results") << test::matchedReply(resultsWith(QList<int>(30, 1))) << 420.0;
    QTest::newRow("no match") << test::noMatchReply() << 109.0;
    QTest::newRow("unavailable") << test::unavailableReply(
                                        QStringLiteral("The database is damaged."))
                                 << 165.0;
}

void PanelRootViewTest::reportsEachNewHeightOnce()
{
    QFETCH(LookupReply, reply);
    QFETCH(qreal, expected);
    RootFixture fixture;
    fixture.show();

    fixture.harness.search(QStringLiteral("Haus"), reply);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    QCOMPARE(fixture.heights, (QList<qreal>{56, expected}));

    // Clearing the query returns to the search row alone.
    fixture.harness.type(QString());
    QCOMPARE(fixture.heights, (QList<qreal>{56, expected, 56}));
}

void PanelRootViewTest::replacingResultsByNoMatchReportsOnlyTheEnd()
{
    RootFixture fixture;
    fixture.show();
    fixture.harness.search(QStringLiteral("Haus"), test::matchedReply(resultsWith({1})));

    // The results empty before the phase changes; only the final height counts.
    fixture.harness.search(QStringLiteral("Hausx"), test::noMatchReply());

    // An empty list in the results phase is 56 high, so a report sent between the two changes
    // would show up as an extra 56 between 120 and 109.
    QCOMPARE(fixture.heights, (QList<qreal>{56, 120, 109}));
}

void PanelRootViewTest::unchangedHeightIsNotReportedAgain()
{
    RootFixture fixture;
    fixture.show();
    fixture.harness.search(QStringLiteral("Haus"), test::matchedReply(resultsWith({3, 1})));

    // Moving the selection changes which row is marked but not how much room the rows need.
    fixture.harness.model.moveSelectionDown();
    fixture.harness.search(QStringLiteral("Haus "), test::matchedReply(resultsWith({3, 1})));
    // Different results, same height.
    fixture.harness.search(QStringLiteral("Hau"), test::matchedReply(resultsWith({1, 3})));
    // Gives a report that is still pending the chance to arrive, so that it would fail the
    // comparison.
    test::runPostedWork();

    // Rows of 85 and 51 pixels add up to the same height in either order, so 207 stands for all
    // three searches.
    QCOMPARE(fixture.heights, (QList<qreal>{56, 207}));
}

void PanelRootViewTest::contentShowsOnlyAfterALookup()
{
    RootFixture fixture;
    fixture.show();
    // A child's isVisible is true only while its ancestors are shown too, so these checks tell
    // something only once the view itself has been shown.
    QVERIFY(!fixture.view.resultsList().isVisible());
    QVERIFY(!fixture.view.emptyStateView().isVisible());

    fixture.harness.search(QStringLiteral("Haus"), test::noMatchReply());
    QVERIFY(fixture.view.emptyStateView().isVisible());
    QVERIFY(!fixture.view.resultsList().isVisible());

    fixture.harness.search(QStringLiteral("Hau"), test::matchedReply(resultsWith({1})));
    QVERIFY(fixture.view.resultsList().isVisible());
    QVERIFY(!fixture.view.emptyStateView().isVisible());

    // Resetting the model has to hide both kinds of content and bring the height back to the
    // search row.
    fixture.harness.model.reset();
    test::runPostedWork();
    QVERIFY(!fixture.view.resultsList().isVisible());
    QVERIFY(!fixture.view.emptyStateView().isVisible());
    QCOMPARE(fixture.heights.last(), 56.0);
}

void PanelRootViewTest::suggestionsShowTheirLineAboveTheList()
{
    RootFixture fixture;
    fixture.show();
    // Gathers the text of every visible label anywhere in the view, so comparing with a single
    // line also shows that no other message is on display.
    const auto shownLines = [&fixture] {
        QStringList texts;
        for (const QLabel* label : fixture.view.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts.append(label->text());
            }
        }
        return texts;
    };

    fixture.harness.search(QStringLiteral("freind "),
                           LookupReply{resultsWith({1}), LookupOutcome::suggestions("freind")});
    QVERIFY(fixture.view.resultsList().isVisible());
    // The line quotes the word as the outcome gives it, without the trailing space typed in the
    // query.
    QCOMPARE(shownLines(), QStringList{u"No entries for “freind”. Did you mean:"_qs});
    // One result with one translation takes 120; the line above the list adds 28.
    QCOMPARE(fixture.heights.last(), 148.0);

    fixture.harness.search(QStringLiteral("friend"), test::matchedReply(resultsWith({1})));
    QVERIFY(shownLines().isEmpty());
    QCOMPARE(fixture.heights.last(), 120.0);
}

void PanelRootViewTest::keysReachTheModel()
{
    RootFixture fixture;
    fixture.show();
    SearchField& field = fixture.view.searchField();

    QTest::keyClicks(&field, QStringLiteral("house"));
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("house"));
    // The harness clock has to pass the debounce interval before there is a request to answer.
    fixture.harness.advance(test::LookupModelHarness::debounceInterval);
    fixture.harness.answerOldest(
        test::matchedReply({test::germanResult(QStringLiteral("Haus"), {"house"}),
                            test::englishResult(QStringLiteral("house"), {"Haus", "Gebäude"})}));

    QTest::keyClick(&field, Qt::Key_Down);
    QCOMPARE(fixture.harness.model.selectedIndex(), 1);
    QTest::keyClick(&field, Qt::Key_Return);
    // Row 1 has "Haus" as its first translation, whereas row 0 would have given "house", so this
    // shows that Return acts on the moved selection.
    QCOMPARE(fixture.harness.pasteboard.contents(), QStringLiteral("Haus"));
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(fixture.harness.model.selectedIndex(), 0);
}

void PanelRootViewTest::escapeAndSettingsCommands()
{
    RootFixture fixture;
    fixture.show();
    SearchField& field = fixture.view.searchField();

    QTest::keyClick(&field, Qt::Key_Escape);
    QCOMPARE(fixture.escapes, 1);

    QTest::keyClick(&field, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(fixture.settingsRequests, 1);
    // The empty text shows that the comma was taken as a command and not typed into the field.
    QCOMPARE(field.text(), QString());

    // With the focus elsewhere in the panel the press reaches the view itself.
    QTest::keyClick(&fixture.view, Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier);
    // Shift was held along with Ctrl this time, so the command has to be recognised with it too.
    QCOMPARE(fixture.settingsRequests, 2);
    QCOMPARE(fixture.escapes, 1);
}

void PanelRootViewTest::gearOpensTheSettings()
{
    RootFixture fixture;
    fixture.show();
    GearButton& gear = fixture.view.gearButton();

    QTest::mouseClick(&gear, Qt::LeftButton);

    QCOMPARE(fixture.settingsRequests, 1);
    QCOMPARE(gear.toolTip(), QStringLiteral("Settings (Ctrl-Comma)"));
    QCOMPARE(gear.size(), QSize(24, 24));
    // With this policy a click on the button leaves the keyboard focus where it was, so typing can
    // go on in the field.
    QCOMPARE(gear.focusPolicy(), Qt::NoFocus);
}

void PanelRootViewTest::ctrlSStarsTheSelectedRow()
{
    HistoryFixture fixture;
    SearchField& field = fixture.view.searchField();
    QTest::keyClicks(&field, QStringLiteral("Haus"));
    fixture.harness.advance(LookupModelHarness::debounceInterval);
    fixture.harness.answerOldest(test::matchedReply(resultsWith({1, 1})));
    // Moves the selection off row 0, so that starring a fixed first row would be noticed.
    QTest::keyClick(&field, Qt::Key_Down);

    QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);

    // The history's key is the language and the headword. The helper builds German results, hence
    // "de/".
    QVERIFY(fixture.history.isStarred(QStringLiteral("de/word 1")));
    QVERIFY(!fixture.history.isStarred(QStringLiteral("de/word 0")));
    QCOMPARE(field.text(), QStringLiteral("Haus"));
    const ResultsList& list = fixture.view.resultsList();
    QVERIFY(list.resultsModel().row(1).isStarred);
    QVERIFY(!list.rowLayout(1).starRect.isEmpty());
    QVERIFY(list.rowLayout(0).starRect.isEmpty());
    // The star stands before the action and leaves the headword its room.
    QVERIFY(list.rowLayout(1).starRect.right() < list.rowLayout(1).actionRect.left());
    QVERIFY(list.rowLayout(1).headwordRect.right() < list.rowLayout(1).starRect.left());

    // The same keys take the star off again. The layout is read anew because an empty star
    // rectangle is how it tells that a row has no star.
    QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!fixture.history.isStarred(QStringLiteral("de/word 1")));
    QVERIFY(list.rowLayout(1).starRect.isEmpty());
}

void PanelRootViewTest::downInTheEmptyPanelRecallsRecentLookups()
{
    HistoryFixture fixture;
    const QList<LookupResult> recent = resultsWith({1, 2});
    fixture.history.setEntries({test::entryFor(recent[0]), test::entryFor(recent[1])});
    SearchField& field = fixture.view.searchField();

    QTest::keyClick(&field, Qt::Key_Down);
    test::runPostedWork();
    QVERIFY(fixture.harness.model.showsRecent());
    QCOMPARE(fixture.view.resultsList().resultsModel().rowCount(), 2);

    // The recent list opens with its first row selected, so this second press moves on to "word
    // 1".
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Return);
    test::runPostedWork();

    QCOMPARE(field.text(), QStringLiteral("word 1"));
    QCOMPARE(field.selectedText(), QStringLiteral("word 1"));
    // Exactly one query: listing the recent entries requests nothing, and the recalled word is
    // looked up although the test never advances the harness clock.
    QCOMPARE(fixture.harness.lookups.requestedQueries(), QStringList{QStringLiteral("word 1")});
    // Return on a recent entry recalls it into the field and copies nothing.
    QCOMPARE(fixture.harness.pasteboard.contents(), std::nullopt);
}

void PanelRootViewTest::ctrlLAsksForTheWordList()
{
    HistoryFixture fixture;

    QTest::keyClick(&fixture.view.searchField(), Qt::Key_L, Qt::ControlModifier);

    QCOMPARE(fixture.wordListRequests, 1);
    QCOMPARE(fixture.view.searchField().text(), QString());
}

void PanelRootViewTest::fieldTakesTheFocusWhenShown()
{
    RootFixture fixture;
    fixture.show();
    fixture.view.searchField().clearFocus();
    fixture.view.hide();

    fixture.show();

    // focusWidget names the child that holds the focus within its window, even if the window is
    // not the active one, so the check does not depend on the desktop activating it.
    QCOMPARE(fixture.view.focusWidget(), &fixture.view.searchField());
}

void PanelRootViewTest::selectAllWithTheFieldUnfocused()
{
    RootFixture fixture;
    fixture.show();
    SearchField& field = fixture.view.searchField();
    QTest::keyClicks(&field, QStringLiteral("Haus"));
    field.deselect();
    field.clearFocus();

    // The press goes to the view and not to the field, which must still end up with its text
    // selected and with the focus.
    QTest::keyClick(&fixture.view, Qt::Key_A, Qt::ControlModifier);

    QCOMPARE(field.selectedText(), QStringLiteral("Haus"));
    QCOMPARE(fixture.view.focusWidget(), &field);
}

void PanelRootViewTest::tintFollowsTheAppearance()
{
    const QPalette original = QApplication::palette();
    RootFixture fixture;
    fixture.show();

    QApplication::setPalette(darkPalette());
    test::runPostedWork();
    const QColor dark = cardColour(fixture.view);
    // Put back before the checks, because a failing QVERIFY2 leaves the function at once and the
    // dark palette would carry over into later tests.
    QApplication::setPalette(original);
    test::runPostedWork();
    const QColor light = cardColour(fixture.view);

    // The dark window colour has a lightness of (40 + 42) / 2 = 41 on QColor's scale of 0 to 255.
    // The limit for the light card relies on the application having started with a light palette.
    QVERIFY2(dark.lightness() < 60, qPrintable(dark.name(QColor::HexArgb)));
    QVERIFY2(light.lightness() > 200, qPrintable(light.name(QColor::HexArgb)));
}

QTEST_MAIN(PanelRootViewTest)
#include "tst_PanelRootView.moc"
