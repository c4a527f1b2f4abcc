#include "bench/LatencyStats.h"

#include <algorithm>
#include <cmath>

namespace vellumora::bench {

namespace {

double nearestRank(const std::vector<double>& sorted, double percentile)
{
    const auto rank =
        static_cast<std::size_t>(std::ceil(percentile / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

LatencyStats summarize(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return {nearestRank(milliseconds, 50), nearestRank(milliseconds, 95),
            nearestRank(milliseconds, 99), milliseconds.back()};
}

} // namespace vellumora::bench
