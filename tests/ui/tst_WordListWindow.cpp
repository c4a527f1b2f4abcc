/*
 * Drives the word list window through its public widgets and checks rows, messages, files and
 * focus. In most tests a WindowFixture puts three fixed entries into an in-memory history, shows
 * the window and waits for the first load; the test then types, clicks or sorts and reads the rows
 * back through the table's model. Exports go to the destination that the fixture holds at the
 * moment of the export, so a test sets it first. Changes to the history arrive through a reload
 * and need waitForRows before the rows are read, while filtering and sorting are checked at once.
 * The last test runs the same window over a real SQLite history.
 */
#include "history/CardExport.h"
#include "history/SqliteWordHistory.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/support/LookupResults.h"
#include "tests/support/PostedWork.h"
#include "ui/wordlist/WordListModel.h"
#include "ui/wordlist/WordListView.h"
#include "ui/wordlist/WordListWindowController.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumora;
using namespace vellumora::wordlist;
using test::entryFor;
using test::germanResult;

namespace {

// The three lookup counts, 3, 7 and 1, differ, so sorting by lookups has exactly one right order.
// Haus is the one starred entry, and "haus" occurs in both German headwords but nowhere in garden.
const WordListEntry haus = entryFor(germanResult("Haus {n}", {"house", "home"}), 3, true);
const WordListEntry hausboot = entryFor(germanResult("Hausboot {n}", {"houseboat"}), 7);
const WordListEntry garden = entryFor(test::englishResult("garden", {"Garten {m}"}), 1);

// The word list window over a history in memory, exporting wherever the test says.
struct WindowFixture {
    // The callback captures the fixture and reads `destination` when it is called, so a test may
    // set it after construction. The entries go in before show(), so that the first load already
    // finds them.
    WindowFixture()
        : controller(history, [this](QWidget&) { return destination; })
    {
        history.setEntries({haus, hausboot, garden});
        controller.show();
        QVERIFY(view().isVisible());
        waitForRows();
    }

    [[nodiscard]] WordListView& view() const { return *controller.view(); }
    [[nodiscard]] QTableView& table() const { return view().table(); }

    // Call this after the change whose reload is awaited. The spy exists before the posted work
    // runs, so a reload emitted during runPostedWork() counts; waiting again in that case would
    // miss it and time out. Otherwise the reload gets one more second to arrive.
    void waitForRows() const
    {
        QSignalSpy reloaded(&view(), &WordListView::reloaded);
        test::runPostedWork();
        if (reloaded.isEmpty()) {
            QVERIFY(reloaded.wait(1000));
        }
    }

    // The words of the rows shown, top to bottom.
    [[nodiscard]] QStringList shownWords() const
    {
        // Reads the model that the table itself shows, so the filter and the sort order are
        // reflected in the result.
        QStringList words;
        for (int row = 0; row < table().model()->rowCount(); ++row) {
            words.append(table().model()->index(row, WordListModel::word).data().toString());
        }
        return words;
    }

    // The order of these members matters: the controller is built from `history` and its callback
    // reads `destination`, so both are declared first and outlive it on destruction.
    test::FakeWordHistory history;
    // Empty stands for a cancelled choice, which is also the state every fixture starts in.
    std::optional<ExportDestination> destination;
    WordListWindowController controller;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot named before the suffix, which then runs once per row.
class WordListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheHistoryWithCountsAndStars();
    void filterKeepsMatchingRows_data();
    void filterKeepsMatchingRows();
    void columnsSort_data();
    void columnsSort();
    void exportWritesTheRowsShown_data();
    void exportWritesTheRowsShown();
    void exportToAPlaceThatCannotBeWrittenSaysWhy();
    void deleteRemovesTheSelectedWord();
    void keyboardReachesEverything();
    void unavailableHistoryIsSaid();
    void storedLookupsAreListedAndExported();
};

void WordListWindowTest::showsTheHistoryWithCountsAndStars()
{
    WindowFixture fixture;
    QCOMPARE(fixture.view().window()->windowTitle(), QStringLiteral("Vellumora Word List"));
    QCOMPARE(fixture.table().model()->rowCount(), 3);
    QAbstractItemModel& rows = *fixture.table().model();
    // The fixed row numbers below rest on this sort: garden is row 0, Haus row 1 and Hausboot row
    // 2. It also shows that case is ignored, since by character code the capital H would come
    // before the small g.
    fixture.table().sortByColumn(WordListModel::word, Qt::AscendingOrder);
    QCOMPARE(fixture.shownWords(), (QStringList{"garden", "Haus {n}", "Hausboot {n}"}));
    QCOMPARE(rows.index(1, WordListModel::starred).data().toString(), QStringLiteral("★"));
    QCOMPARE(rows.index(2, WordListModel::starred).data().toString(), QString());
    QCOMPARE(rows.index(2, WordListModel::lookups).data().toInt(), 7);
    QCOMPARE(rows.index(1, WordListModel::translations).data().toString(),
             QStringLiteral("house; home"));
    QCOMPARE(rows.index(0, WordListModel::direction).data().toString(),
             QStringLiteral("English to German"));
    QVERIFY(!rows.index(0, WordListModel::lastLookedUp).data().toString().isEmpty());

    // A change of the history reaches the open window.
    fixture.history.setEntries({garden});
    // The new entries show up after a reload, so reading the rows without this wait could still
    // see the old three.
    fixture.waitForRows();
    QCOMPARE(fixture.shownWords(), QStringList{"garden"});
}

void WordListWindowTest::filterKeepsMatchingRows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("starredOnly");
    QTest::addColumn<QStringList>("expected");
    // Expected words stand in ascending order because the test sorts by word before it filters.
    QTest::newRow("everything") << QString() << false
                                << QStringList{"garden", "Haus {n}", "Hausboot {n}"};
    QTest::newRow("headword, any case")
        << "HAUS" << false << QStringList{"Haus {n}", "Hausboot {n}"};
    // Matches through the translation "houseboat"; the headword itself contains "boot", not
    // "boat".
    QTest::newRow("translation") << "boat" << false << QStringList{"Hausboot {n}"};
    // The spaces must be dropped and the case ignored for this to match "Garten {m}", the
    // translation of garden.
    QTest::newRow("white space around") << "  garten " << false << QStringList{"garden"};
    QTest::newRow("starred only") << QString() << true << QStringList{"Haus {n}"};
    // Both conditions must hold: "boot" leaves Hausboot, which has no star, so nothing remains.
    QTest::newRow("starred and filtered") << "boot" << true << QStringList{};
    QTest::newRow("nothing matches") << "xyz" << false << QStringList{};
}

void WordListWindowTest::filterKeepsMatchingRows()
{
    QFETCH(QString, filter);
    QFETCH(bool, starredOnly);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    fixture.table().sortByColumn(WordListModel::word, Qt::AscendingOrder);

    // An empty filter sends no key at all, so the "everything" row checks the untouched field.
    QTest::keyClicks(&fixture.view().filterField(), filter);
    fixture.view().starredOnlySwitch().setChecked(starredOnly);

    QCOMPARE(fixture.shownWords(), expected);
}

void WordListWindowTest::columnsSort_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("most looked up first") << int(WordListModel::lookups) << Qt::DescendingOrder
                                          << QStringList{"Hausboot {n}", "Haus {n}", "garden"};
    // Lists one word because garden and Hausboot are both unstarred and tie; their order after
    // Haus is left open.
    QTest::newRow("starred first")
        << int(WordListModel::starred) << Qt::DescendingOrder << QStringList{"Haus {n}"};
    QTest::newRow("word, ignoring case") << int(WordListModel::word) << Qt::DescendingOrder
                                         << QStringList{"Hausboot {n}", "Haus {n}", "garden"};
}

void WordListWindowTest::columnsSort()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    WindowFixture fixture;

    fixture.table().sortByColumn(column, order);

    // Compares just as many leading rows as the data row names. That number must not exceed the
    // three rows of the fixture, since first() requires it to fit.
    QCOMPARE(fixture.shownWords().first(expected.size()), expected);
}

void WordListWindowTest::exportWritesTheRowsShown_data()
{
    QTest::addColumn<CardExportFormat>("format");
    QTest::newRow("Anki") << CardExportFormat::anki;
    QTest::newRow("CSV") << CardExportFormat::csv;
}

void WordListWindowTest::exportWritesTheRowsShown()
{
    QFETCH(CardExportFormat, format);
    WindowFixture fixture;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("words.txt"));
    fixture.destination = ExportDestination{path, format};
    // Sorting by lookups and filtering by "haus" leaves Hausboot (7) above Haus (3) and drops
    // garden. The file must hold those two in that order, which differs from the order in which
    // the fixture set them.
    fixture.table().sortByColumn(WordListModel::lookups, Qt::DescendingOrder);
    QTest::keyClicks(&fixture.view().filterField(), QStringLiteral("haus"));

    QTest::mouseClick(&fixture.view().exportButton(), Qt::LeftButton);

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The expected bytes come from exportCards itself, so this checks which rows are written and
    // in what order, not the details of the format.
    QCOMPARE(written.readAll(), exportCards({hausboot, haus}, format));
    QVERIFY(fixture.view().messageLine().isVisible());
    QVERIFY(fixture.view().messageLine().text().contains(path));
}

void WordListWindowTest::exportToAPlaceThatCannotBeWrittenSaysWhy()
{
    WindowFixture fixture;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The parent folder is missing, so opening the file fails whatever rights the user running the
    // test has.
    const QString path = folder.filePath(QStringLiteral("no such folder/words.txt"));
    fixture.destination = ExportDestination{path, CardExportFormat::anki};

    fixture.view().exportShown();

    QVERIFY(!QFile::exists(path));
    const QString message = fixture.view().messageLine().text();
    // The second check asks for more than the fixed text: with an empty reason the message would
    // be exactly as long as "…: ." and fail.
    QVERIFY2(message.startsWith(QStringLiteral("Could not export to “%1”: ").arg(path)),
             qPrintable(message));
    // The reason follows, in the system's words.
    QVERIFY(message.size() > QStringLiteral("Could not export to “%1”: .").arg(path).size());
    QVERIFY(fixture.view().messageLine().isVisible());

    // Cancelling the choice writes nothing and says nothing new.
    fixture.destination.reset();
    fixture.view().exportShown();
    QCOMPARE(fixture.view().messageLine().text(), message);
}

void WordListWindowTest::deleteRemovesTheSelectedWord()
{
    WindowFixture fixture;
    fixture.table().sortByColumn(WordListModel::word, Qt::AscendingOrder);
    // Hausboot is the one row left after "boot", so Down from the field can land on no other word.
    QTest::keyClicks(&fixture.view().filterField(), QStringLiteral("boot"));
    QTest::keyClick(&fixture.view().filterField(), Qt::Key_Down);
    // Asks the view for its own focus child, which does not depend on the window being active.
    QCOMPARE(fixture.view().focusWidget(), &fixture.table());

    QTest::keyClick(&fixture.table(), Qt::Key_Delete);
    fixture.waitForRows();

    QCOMPARE(fixture.history.knownEntries().size(), 2);
    // Two entries left would also fit the loss of a wrong word, so the id, language code and
    // headword, is checked as well.
    QVERIFY(
        std::none_of(fixture.history.knownEntries().begin(), fixture.history.knownEntries().end(),
                     [](const WordListEntry& entry) { return entry.id() == "de/Hausboot {n}"; }));
    // The filter "boot" still applies, so no row is shown although two entries remain in the
    // history.
    QCOMPARE(fixture.shownWords(), QStringList{});
}

void WordListWindowTest::keyboardReachesEverything()
{
    WindowFixture fixture;
    fixture.table().sortByColumn(WordListModel::word, Qt::AscendingOrder);
    QWidget& window = *fixture.view().window();
    // QApplication::focusWidget() is null unless a window of the application is active, and the
    // checks below depend on it.
    QApplication::setActiveWindow(&window);
    QCOMPARE(QApplication::focusWidget(), &fixture.view().filterField());

    // Ctrl+S on a row stars it, and again unstars it.
    QTest::keyClick(&fixture.view().filterField(), Qt::Key_Down);
    // Garden is the first row in this sort and starts without a star, so the shortcut must star
    // "en/garden".
    QTest::keyClick(&fixture.table(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fixture.history.isStarred(QStringLiteral("en/garden")));
    fixture.waitForRows();
    QCOMPARE(fixture.view().starButton().text(), QStringLiteral("Unstar"));

    // The Tab order starting from the table. Each key goes to the widget that has the focus at
    // that point, so one wrong step fails at once.
    const QList<QWidget*> chain{&fixture.view().starButton(), &fixture.view().removeButton(),
                                &fixture.view().exportButton()};
    for (QWidget* const expected : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &fixture.view().filterField());

    QTest::keyClick(&fixture.view().filterField(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void WordListWindowTest::unavailableHistoryIsSaid()
{
    WindowFixture fixture;
    fixture.history.setUnavailableReason(QStringLiteral("The folder cannot be written."));

    // Searches the labels at any depth, and requires visibility because a hidden label could carry
    // the text too.
    const QList<QLabel*> labels = fixture.view().findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->isVisible() &&
               label->text() == "History unavailable: The folder cannot be written.";
    }));
}

void WordListWindowTest::storedLookupsAreListedAndExported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Declared after the folder and before the controller, so on leaving the test the controller
    // goes first, then the history, and the folder is deleted last.
    SqliteWordHistory history(folder.filePath(QStringLiteral("history.sqlite3")));
    const LookupResult haus = germanResult("Haus {n}", {"house", "home"});
    const QDateTime when = QDateTime::currentDateTimeUtc();
    // Two spellings with the same result must count as one entry with two lookups, as the first
    // row checks below.
    history.record({QStringLiteral("Haus"), haus, when});
    history.record({QStringLiteral("haus"), haus, when.addSecs(60)});
    // Garden is starred without a recorded lookup and must be listed all the same, which makes the
    // second of the two rows.
    history.setStarred(test::englishResult("garden", {"Garten {m}"}), true);
    const QString path = folder.filePath(QStringLiteral("cards.txt"));
    WordListWindowController controller(history, [&path](QWidget&) {
        return ExportDestination{path, CardExportFormat::anki};
    });

    controller.show();
    QAbstractItemModel& rows = *controller.view()->table().model();
    // Keeps the event loop running until both rows have arrived; the sort and the row numbers
    // below need them.
    QTRY_COMPARE(rows.rowCount(), 2);
    controller.view()->table().sortByColumn(WordListModel::lookups, Qt::DescendingOrder);
    QCOMPARE(rows.index(0, WordListModel::word).data().toString(), QStringLiteral("Haus {n}"));
    QCOMPARE(rows.index(0, WordListModel::lookups).data().toInt(), 2);
    QCOMPARE(rows.index(1, WordListModel::starred).data().toString(), QStringLiteral("★"));

    controller.view()->exportShown();
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray cards = written.readAll();
    QVERIFY(cards.startsWith("#separator:tab\n"));
    // The gender mark of "Haus {n}" becomes the article "das" on the card, and a tab separates it
    // from the translations.
    QVERIFY2(cards.contains("das Haus\thouse"), cards.constData());
    // Also fails when garden is missing: indexOf then gives -1, which no position of "das Haus" is
    // below.
    QVERIFY(cards.indexOf("das Haus") < cards.indexOf("garden"));
}

QTEST_MAIN(WordListWindowTest)

#include "tst_WordListWindow.moc"
