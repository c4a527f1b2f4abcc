// How long the word list takes to load and what recording a lookup costs its caller, on a history
// of 10,000 words (by default) in a temporary folder.

#include "bench/LatencyStats.h"
#include "history/SqliteWordHistory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace vellumora;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop until the completion has run; returns the milliseconds from the call on.
double timeAnswer(const std::function<void(WordHistory::EntriesCompletion)>& ask,
                  qsizetype* count = nullptr)
{
    QEventLoop loop;
    std::optional<qsizetype> answered;
    const Clock::time_point start = Clock::now();
    ask([&](QList<WordListEntry> entries) {
        answered = entries.size();
        loop.quit();
    });
    if (!answered) {
        loop.exec();
    }
    if (count != nullptr) {
        *count = *answered;
    }
    return millisecondsSince(start);
}

void printRow(const char* name, const std::vector<double>& milliseconds)
{
    const bench::LatencyStats stats = bench::summarize(milliseconds);
    std::printf("| %-42s | %6zu | %9.3f | %9.3f | %9.3f | %9.3f |\n", name, milliseconds.size(),
                stats.median, stats.p95, stats.p99, stats.max);
}

} // namespace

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
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
        const Clock::time_point firstRecord = Clock::now();
        for (int i = 0; i < words; ++i) {
            const bool german = i % 2 == 0;
            LookupResult result{german ? DictionaryLanguage::german : DictionaryLanguage::english,
                                QStringLiteral("Wort%1").arg(i),
                                {QStringLiteral("word %1").arg(i), QStringLiteral("term {n}"),
                                 QStringLiteral("expression")},
                                {},
                                {}};
            const LookupRecord record{result.headword.left(4), result, start.addSecs(i * 60)};
            const Clock::time_point call = Clock::now();
            history.record(record);
            recordCalls.push_back(millisecondsSince(call));
            if (i % 5 == 0) {
                history.setStarred(result, true);
            }
        }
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
    std::printf("| %-42s | %6s | %9s | %9s | %9s | %9s |\n", "measure", "n", "median", "p95", "p99",
                "max");
    std::printf("|--------------------------------------------|-------:|----------:|----------:|"
                "----------:|----------:|\n");
    printRow("record() on the caller's thread", recordCalls);
    printRow("open: construction to first answer", opens);
    printRow("entries(): call to completion", loads);
    printRow("recent(20): call to completion", recents);
    std::printf("\nWriting all %d lookups and %d stars, one transaction each: %.0f ms\n", words,
                (words + 4) / 5, writeAll);
    return 0;
}
