/*
 * Sorts a set of latencies once, reads its percentiles and maximum by position, and prints them as
 * Markdown table rows.
 */
#include "bench/LatencyStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vellumora::bench {

namespace {

double nearestRank(const std::vector<double>& sorted, double percentile)
{
    const auto rank =
        static_cast<std::size_t>(std::ceil(percentile / 100.0 * double(sorted.size())));
    // Ranks count from 1, indexes from 0: for 20 values p99 is ceil(19.8) = rank 20, index 19, the
    // maximum. The list must not be empty, or the clamp's upper bound would lie below its lower
    // one.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

LatencyStats summarize(std::vector<double> milliseconds)
{
    // Sorts the function's own copy, so the caller's list keeps its order.
    std::sort(milliseconds.begin(), milliseconds.end());
    return {nearestRank(milliseconds, 50), nearestRank(milliseconds, 95),
            nearestRank(milliseconds, 99), milliseconds.back()};
}

void printMeasureHeader()
{
    // The column widths repeat those in printMeasureRow; change both together or the table no
    // longer lines up.
    std::printf("| %-42s | %6s | %9s | %9s | %9s | %9s |\n", "measure", "n", "median", "p95", "p99",
                "max");
    std::printf("|--------------------------------------------|-------:|----------:|----------:|"
                "----------:|----------:|\n");
}

void printMeasureRow(const char* name, const std::vector<double>& milliseconds)
{
    const LatencyStats stats = summarize(milliseconds);
    std::printf("| %-42s | %6zu | %9.3f | %9.3f | %9.3f | %9.3f |\n", name, milliseconds.size(),
                stats.median, stats.p95, stats.p99, stats.max);
}

} // namespace vellumora::bench
