// Renders the word list window, in light and dark appearance, on the real X platform of a
// private Xvfb server, into PNG files for the documentation: a few words a learner might have
// looked up and starred.

#include "tests/support/FakeWordHistory.h"
#include "tests/support/LookupResults.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/ScreenshotPalettes.h"
#include "ui/wordlist/WordListView.h"
#include "ui/wordlist/WordListWindowController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace vellumora;
using namespace vellumora::wordlist;

namespace {

struct Appearance {
    // The file's name in the output folder.
    const char* fileName;
    // Held as the plain palette; render() applies the stronger secondary text.
    QPalette palette;
};

// Builds an entry whose dates count back from one fixed moment, so the pictures don't change with
// the day they are made on.
WordListEntry word(const LookupResult& result, int lookups, bool starred, int daysAgo)
{
    WordListEntry entry = test::entryFor(result, lookups, starred);
    const QDateTime when(QDate(2026, 12, 17), QTime(9, 12));
    // Each day back also takes off 3917 seconds (1 h 5 min 17 s), so that the times of day differ.
    // With daysAgo 1, 17 December 09:12 becomes 16 December 08:06:43; with 9 the shift passes
    // midnight, to 7 December 23:24:27.
    entry.lastLookedUp = when.addDays(-daysAgo).addSecs(-daysAgo * 3917);
    entry.firstLookedUp = entry.lastLookedUp.addDays(-20);
    return entry;
}

QList<WordListEntry> learnersWords()
{
    using test::englishResult;
    using test::germanResult;
    return {
        word(germanResult("Zusammenhang {m}", {"context", "connection", "coherence"}), 6, true, 0),
        word(germanResult("Gelegenheit {f}", {"opportunity", "occasion"}), 4, true, 1),
        word(englishResult("to acknowledge", {"anerkennen", "bestätigen", "zugeben"}), 3, false, 1),
        word(germanResult("ausgerechnet", {"of all things", "of all people"}), 2, true, 2),
        word(englishResult("reluctant", {"widerwillig", "zögerlich"}), 2, false, 3),
        word(germanResult("Haus {n}", {"house", "home"}), 1, false, 4),
        word(germanResult("überzeugen", {"to convince", "to persuade"}), 1, false, 6),
        word(englishResult("thorough", {"gründlich", "sorgfältig"}), 1, true, 9),
    };
}

bool render(const Appearance& appearance, const QDir& output)
{
    // Set before the window is built, for the whole application, so the second appearance replaces
    // the first.
    QApplication::setPalette(test::withStrongerSecondaryText(appearance.palette));
    test::FakeWordHistory history;
    history.setEntries(learnersWords());
    WordListWindowController controller(history, [](QWidget&) { return std::nullopt; });
    controller.show();
    // The spy starts listening after show(), so it sees just a reload that finishes later in the
    // event loop. The wait must come before the grab, or the table could be pictured without its
    // words.
    QSignalSpy reloaded(controller.view(), &WordListView::reloaded);
    if (!reloaded.wait(2000) || !QTest::qWaitForWindowExposed(controller.window())) {
        return false;
    }
    // Selects the second row, so the picture shows a selection too; the short wait runs the event
    // loop to let the window repaint before it is grabbed.
    controller.view()->table().selectRow(1);
    QTest::qWait(50);
    return controller.window()->grab().toImage().save(
        output.filePath(QLatin1String(appearance.fileName)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    // Started before the application, which connects to its display at construction.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {});
    if (!skipReason.isEmpty()) {
        // Without a usable session the run fails instead of skipping, so a caller does not take
        // missing pictures for success.
        std::fprintf(stderr, "%s\n", qPrintable(skipReason));
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The dates as an English reader writes them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    const QDir output(QString::fromLocal8Bit(argv[1]));
    // mkpath() also creates missing parent folders.
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const Appearance appearances[] = {
        {"word-list-window-light.png", test::lightScreenshotPalette()},
        {"word-list-window-dark.png", test::darkScreenshotPalette()}};
    for (const Appearance& appearance : appearances) {
        // The first failure ends the run; a picture saved before it stays in the folder.
        if (!render(appearance, output)) {
            std::fprintf(stderr, "could not render %s\n", appearance.fileName);
            return 1;
        }
    }
    return 0;
}
