#pragma once

#include <vector>

namespace vellumora::bench {

// Summary of a set of latencies, in milliseconds.
struct LatencyStats {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

// Percentiles by nearest rank over `milliseconds` (not empty).
LatencyStats summarize(std::vector<double> milliseconds);

// A Markdown table of measures: its header, then one row per measure with its count and summary.
void printMeasureHeader();
void printMeasureRow(const char* name, const std::vector<double>& milliseconds);

} // namespace vellumora::bench
