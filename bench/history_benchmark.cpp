// How long the word list takes to load and what recording a lookup costs its caller, on a history
// of 10,000 words (by default) in a temporary folder.

#include "bench/HistoryFixture.h"
#include "bench/LatencyStats.h"
#include "history/SqliteWordHistory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace vellumora;
using bench::Clock;
using bench::millisecondsSince;
using bench::timeAnswer;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int words = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    constexpr int repetitions = 20;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite3"));

    std::vector<double> recordCalls;
    double writeAll = 0;
    {
        SqliteWordHistory history(path);
        timeAnswer([&history](auto completion) { history.entries(std::move(completion)); });
        const Clock::time_point firstRecord = Clock::now();
        recordCalls = bench::fillHistory(history, words);
        // The worker answers after the writes queued before.
        timeAnswer([&history](auto completion) { history.entries(std::move(completion)); });
        writeAll = millisecondsSince(firstRecord);
    }

    std::vector<double> opens;
    std::vector<double> loads;
    std::vector<double> recents;
    qsizetype loaded = 0;
    for (int run = 0; run < repetitions; ++run) {
        const Clock::time_point open = Clock::now();
        SqliteWordHistory history(path);
        // The first answer waits for the opening: the database checked and the stars read.
        timeAnswer([&history](auto completion) { history.recent(1, std::move(completion)); });
        opens.push_back(millisecondsSince(open));
        loads.push_back(timeAnswer(
            [&history](auto completion) { history.entries(std::move(completion)); }, &loaded));
        recents.push_back(
            timeAnswer([&history](auto completion) { history.recent(20, std::move(completion)); }));
    }

    std::printf("History of %d words (%lld loaded), %d runs; milliseconds\n\n", words,
                static_cast<long long>(loaded), repetitions);
    bench::printMeasureHeader();
    bench::printMeasureRow("record() on the caller's thread", recordCalls);
    bench::printMeasureRow("open: construction to first answer", opens);
    bench::printMeasureRow("entries(): call to completion", loads);
    bench::printMeasureRow("recent(20): call to completion", recents);
    std::printf("\nWriting all %d lookups and %d stars, one transaction each: %.0f ms\n", words,
                (words + 4) / 5, writeAll);
    return 0;
}
