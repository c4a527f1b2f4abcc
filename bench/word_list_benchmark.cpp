// How long the word list window takes to open on a history of 10,000 words (by default), until
// its table shows them, and to filter them as the user types; offscreen, in a temporary folder.

#include "bench/HistoryFixture.h"
#include "bench/LatencyStats.h"
#include "history/SqliteWordHistory.h"
#include "ui/wordlist/WordListView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace vellumora;
using bench::Clock;
using bench::millisecondsSince;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int words = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    constexpr int repetitions = 20;
    QTemporaryDir folder;
    SqliteWordHistory history(folder.filePath(QStringLiteral("history.sqlite3")));
    static_cast<void>(bench::fillHistory(history, words));
    // The worker answers after the writes queued before.
    bench::timeAnswer([&history](auto completion) { history.entries(std::move(completion)); });

    // What the user types into the filter, letter by letter, then the field cleared.
    const QStringList typed{
        QStringLiteral("W"),      QStringLiteral("Wo"),    QStringLiteral("Wor"),
        QStringLiteral("Wort"),   QStringLiteral("Wort1"), QStringLiteral("Wort12"),
        QStringLiteral("word 9"), QStringLiteral("xyz"),   QString()};
    std::vector<double> opens;
    std::vector<double> filters;
    qsizetype shown = 0;
    for (int run = 0; run < repetitions; ++run) {
        const Clock::time_point open = Clock::now();
        wordlist::WordListView view(history);
        QEventLoop loaded;
        QObject::connect(&view, &wordlist::WordListView::reloaded, &loaded, &QEventLoop::quit);
        view.show();
        loaded.exec();
        QCoreApplication::processEvents();
        opens.push_back(millisecondsSince(open));
        shown = view.table().model()->rowCount();
        for (const QString& text : typed) {
            const Clock::time_point typing = Clock::now();
            view.filterField().setText(text);
            QCoreApplication::processEvents();
            filters.push_back(millisecondsSince(typing));
        }
    }

    std::printf("Word list window over %d words (%lld shown), %d runs; milliseconds\n\n", words,
                static_cast<long long>(shown), repetitions);
    bench::printMeasureHeader();
    bench::printMeasureRow("open: construction to the table shown", opens);
    bench::printMeasureRow("filter: a letter typed to the table shown", filters);
    return 0;
}
