#include "bench/LatencyStats.h"
#include "bench/QueryMix.h"
#include "core/DictionaryStore.h"
#include "core/StoreInstrumentation.h"
#include "core/TierStatements.h"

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

// Which statements a lookup ran: "E2 P2 S1" for two exact, two prefix and one substring
// statement of `lookup`; through the search index, "p" for a prefix read in score order, "c"
// for counting a prefix's keys, "s" for a substring found through its trigrams and "x" for
// suggestions.
QString tierSummary(const QStringList& statements)
{
    const std::vector<std::pair<const QString*, const char*>> kinds = {
        {&statements::exact, "E"},
        {&statements::prefix, "P"},
        {&statements::substring, "S"},
        {&statements::prefixDensity, "c"},
        {&statements::rankedPrefix, "p"},
        {&statements::indexedSubstring, "s"},
        {&statements::suggestedEntries, "x"},
    };
    QStringList parts;
    for (const auto& [sql, letter] : kinds) {
        const auto count = statements.count(*sql);
        if (count > 0) {
            parts.append(QString::fromLatin1(letter) + QString::number(count));
        }
    }
    return parts.join(QLatin1Char(' '));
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

int queryCount()
{
    int count = 0;
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        count += int(queryClass.queries.size());
    }
    return count;
}

// One store over the dictionary with the latencies of its lookups and the statements each query
// ran.
class TimedStore {
public:
    TimedStore(const QString& path, SearchIndexUse indexUse)
        : m_store(50, 10, path,
                  {.searchIndexUse = indexUse,
                   .statementObserver = [statements = m_statements](const QString& sql) {
                       statements->append(sql);
                   }})
    {
    }

    // Runs `query` once, recording its statements, and returns its results.
    QList<LookupResult> warmUp(const QString& query)
    {
        QList<LookupResult> results = timedLookup(query).second.results;
        m_tiers[query] = tierSummary(*m_statements);
        return results;
    }

    void measure(const QString& query) { m_latencies[query].push_back(timedLookup(query).first); }

    // Whether the last query looked for suggestions.
    [[nodiscard]] bool ranSuggestions() const
    {
        return m_statements->contains(statements::suggestedEntries);
    }

    [[nodiscard]] std::vector<double> classLatencies(const bench::QueryClass& queryClass) const
    {
        std::vector<double> latencies;
        for (const QString& query : queryClass.queries) {
            const std::vector<double>& measured = m_latencies.at(query);
            latencies.insert(latencies.end(), measured.begin(), measured.end());
        }
        return latencies;
    }

    [[nodiscard]] std::vector<double> allLatencies() const
    {
        std::vector<double> all;
        for (const bench::QueryClass& queryClass : bench::queryMix()) {
            const std::vector<double> latencies = classLatencies(queryClass);
            all.insert(all.end(), latencies.begin(), latencies.end());
        }
        return all;
    }

    void printTables() const
    {
        printHeader("class (ms)");
        for (const bench::QueryClass& queryClass : bench::queryMix()) {
            printRow(queryClass.name, classLatencies(queryClass));
        }
        printRow(QStringLiteral("overall"), allLatencies());

        std::printf("\n");
        printHeader("query: statements (ms)");
        for (const bench::QueryClass& queryClass : bench::queryMix()) {
            for (const QString& query : queryClass.queries) {
                printRow(query + QStringLiteral(": ") + m_tiers.at(query), m_latencies.at(query));
            }
        }
    }

private:
    std::pair<double, LookupReply> timedLookup(const QString& query)
    {
        m_statements->clear();
        std::promise<LookupReply> promise;
        std::future<LookupReply> reply = promise.get_future();
        const auto start = std::chrono::steady_clock::now();
        m_store.lookup(query, CancellationToken(),
                       [&promise](LookupReply value) { promise.set_value(std::move(value)); });
        LookupReply result = reply.get();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        if (result.outcome.kind() == LookupOutcome::Kind::unavailable) {
            std::fprintf(stderr, "%s\n", qPrintable(result.outcome.reason()));
            std::exit(1);
        }
        return {elapsed.count(), std::move(result)};
    }

    // Before the store, whose observer holds it.
    std::shared_ptr<QStringList> m_statements = std::make_shared<QStringList>();
    DictionaryStore m_store;
    std::map<QString, QString> m_tiers;
    std::map<QString, std::vector<double>> m_latencies;
};

void printComparison(const TimedStore& specified, const TimedStore& indexed)
{
    std::printf("| %-28s | %15s | %15s | %15s | %9s |\n", "class (ms)", "median", "p99", "max",
                "p99 ratio");
    std::printf("|------------------------------|----------------:|----------------:|"
                "----------------:|----------:|\n");
    const auto row = [](const QString& name, const std::vector<double>& plain,
                        const std::vector<double>& assisted) {
        const bench::LatencyStats a = bench::summarize(plain);
        const bench::LatencyStats b = bench::summarize(assisted);
        std::printf("| %-28s | %6.2f / %6.2f | %6.2f / %6.2f | %6.2f / %6.2f | %8.1fx |\n",
                    qPrintable(name), a.median, b.median, a.p99, b.p99, a.max, b.max,
                    b.p99 > 0 ? a.p99 / b.p99 : 0.0);
    };
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        row(queryClass.name, specified.classLatencies(queryClass),
            indexed.classLatencies(queryClass));
    }
    row(QStringLiteral("overall"), specified.allLatencies(), indexed.allLatencies());
}

} // namespace

// Measures DictionaryStore::lookup on the full dictionary, as the application constructs it
// (50 results, substring tier below 10), over a fixed query mix, twice side by side: reading
// `lookup` with the plain tier statements only, and through the dictionary's search index.
//
//   vellumora_lookup_benchmark [--repetitions N] [Dictionary.sqlite3]
//
// Without a path it measures the dictionary in the build tree's resources. Every query runs
// once in each store to warm the caches and to check that both give the same results, then N
// times in each, alternating. The tables give, per class and overall and then per query, the
// median, 95th and 99th percentile and maximum of the time from the call until the completion,
// in milliseconds, and for each query the statements it ran. It exits with 1 if the two stores
// disagree on any result list.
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

    TimedStore specified(path, SearchIndexUse::never);
    TimedStore indexed(path, SearchIndexUse::whereAvailable);

    // Suggestions for words that find little come with the index only; the lists of the other
    // queries must not change.
    int differences = 0;
    int suggested = 0;
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        for (const QString& query : queryClass.queries) {
            const QList<LookupResult> plain = specified.warmUp(query);
            const QList<LookupResult> assisted = indexed.warmUp(query);
            if (indexed.ranSuggestions()) {
                ++suggested;
            } else if (plain != assisted) {
                std::fprintf(stderr, "results differ for '%s'\n", qPrintable(query));
                ++differences;
            }
        }
    }
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (const bench::QueryClass& queryClass : bench::queryMix()) {
            for (const QString& query : queryClass.queries) {
                specified.measure(query);
                indexed.measure(query);
            }
        }
    }

    std::printf("%s, %d repetitions\n", qPrintable(QFileInfo(path).canonicalFilePath()),
                repetitions);
    std::printf("\n## Plain statements\n\n");
    specified.printTables();
    std::printf("\n## Through the search index\n\n");
    indexed.printTables();
    std::printf("\n## Side by side (plain / indexed)\n\n");
    printComparison(specified, indexed);
    std::printf("\n%d of %d result lists differ; %d more add suggestions\n", differences,
                queryCount() - suggested, suggested);
    return differences == 0 ? 0 : 1;
}
