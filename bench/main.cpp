#include "bench/LatencyStats.h"
#include "bench/QueryMix.h"
#include "core/DictionaryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vellumora;

// Which statements a lookup ran, as "exact, prefix, substring" counts: "E2 P2 S1".
QString tierSummary(const QStringList& statements)
{
    int exact = 0;
    int prefix = 0;
    int substring = 0;
    for (const QString& sql : statements) {
        if (sql.contains(QStringLiteral("LIKE"))) {
            ++substring;
        } else if (sql.contains(QStringLiteral("fold >="))) {
            ++prefix;
        } else {
            ++exact;
        }
    }
    return QStringLiteral("E%1 P%2 S%3").arg(exact).arg(prefix).arg(substring);
}

void printHeader(const char* first)
{
    std::printf("| %-40s | %7s | %7s | %7s | %7s | %7s |\n", first, "lookups", "median", "p95",
                "p99", "max");
    const std::string rule(42, '-');
    std::printf("|%s|--------:|--------:|--------:|--------:|--------:|\n", rule.c_str());
}

void printRow(const QString& name, const std::vector<double>& latencies)
{
    const bench::LatencyStats stats = bench::summarize(latencies);
    std::printf("| %-40s | %7zu | %7.2f | %7.2f | %7.2f | %7.2f |\n", qPrintable(name),
                latencies.size(), stats.median, stats.p95, stats.p99, stats.max);
}

} // namespace

// Measures DictionaryStore::lookup on the full dictionary, as the application constructs it
// (50 results, substring tier below 10), over a fixed query mix.
//
//   vellumora_lookup_benchmark [--repetitions N] [Dictionary.sqlite3]
//
// Without a path it measures the dictionary in the build tree's resources. Every query runs
// once to warm the caches, then N times (default 20). The tables give, per class and overall and
// then per query, the median, 95th and 99th percentile and maximum of the time from the call
// until the completion, in milliseconds, and for each query the statements it ran.
int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    int repetitions = 20;
    if (arguments.size() >= 2 && arguments.front() == QStringLiteral("--repetitions")) {
        repetitions = std::max(1, arguments[1].toInt());
        arguments.remove(0, 2);
    }
    const QString path = arguments.isEmpty()
                             ? QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../resources/Dictionary.sqlite3"))
                             : arguments.front();
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "no dictionary at %s\n", qPrintable(path));
        return 1;
    }

    DictionaryStore store(50, 10, path);
    const auto statements = std::make_shared<QStringList>();
    store.setStatementObserver([statements](const QString& sql) { statements->append(sql); });
    const auto timedLookup = [&store, &statements](const QString& query) {
        statements->clear();
        std::promise<LookupReply> promise;
        std::future<LookupReply> reply = promise.get_future();
        const auto start = std::chrono::steady_clock::now();
        store.lookup(query, CancellationToken(),
                     [&promise](LookupReply value) { promise.set_value(std::move(value)); });
        const LookupReply result = reply.get();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        if (result.outcome.kind() == LookupOutcome::Kind::unavailable) {
            std::fprintf(stderr, "%s\n", qPrintable(result.outcome.reason()));
            std::exit(1);
        }
        return elapsed.count();
    };

    std::map<QString, QString> tiers;
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        for (const QString& query : queryClass.queries) {
            timedLookup(query);
            tiers[query] = tierSummary(*statements);
        }
    }

    std::map<QString, std::vector<double>> byQuery;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (const bench::QueryClass& queryClass : bench::queryMix()) {
            for (const QString& query : queryClass.queries) {
                byQuery[query].push_back(timedLookup(query));
            }
        }
    }

    std::printf("%s, %d repetitions\n\n", qPrintable(QFileInfo(path).canonicalFilePath()),
                repetitions);
    printHeader("class (ms)");
    std::vector<double> all;
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        std::vector<double> latencies;
        for (const QString& query : queryClass.queries) {
            latencies.insert(latencies.end(), byQuery[query].begin(), byQuery[query].end());
        }
        all.insert(all.end(), latencies.begin(), latencies.end());
        printRow(queryClass.name, latencies);
    }
    printRow(QStringLiteral("overall"), all);

    std::printf("\n");
    printHeader("query: statements (ms)");
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        for (const QString& query : queryClass.queries) {
            printRow(query + QStringLiteral(": ") + tiers[query], byQuery[query]);
        }
    }
    return 0;
}
