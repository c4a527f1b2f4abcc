#pragma once

#include "history/WordHistory.h"

#include <chrono>
#include <functional>
#include <vector>

namespace vellumora::bench {

using Clock = std::chrono::steady_clock;

[[nodiscard]] double millisecondsSince(Clock::time_point start);

// Records `words` lookups, a minute apart over the last month and every fifth one starred, into
// `history`; returns what each record() call cost its caller, in milliseconds. The writes may
// still be queued when it returns.
std::vector<double> fillHistory(WordHistory& history, int words);

// Runs the event loop until `ask`'s completion has run; returns the milliseconds from the call
// on, and the number of entries answered through `count` where given.
double timeAnswer(const std::function<void(WordHistory::EntriesCompletion)>& ask,
                  qsizetype* count = nullptr);

} // namespace vellumora::bench
