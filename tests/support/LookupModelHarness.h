#pragma once

#include "lookup/LookupViewModel.h"
#include "tests/support/FakeLookupService.h"
#include "tests/support/FakePasteboard.h"
#include "tests/support/ManualClock.h"

#include <chrono>
#include <memory>

namespace vellumora::test {

// A lookup model wired to a manual clock, a lookup service that answers on demand and a
// clipboard in memory, with a 50 ms debounce as in the application.
class LookupModelHarness {
public:
    static constexpr std::chrono::milliseconds debounceInterval{50};

    LookupModelHarness();

    // Writes the query and lets the search task take its first step.
    void type(const QString& text);
    // Lets the tasks that are ready start their waits, then lets time pass on the manual clock
    // and the resumed tasks run.
    void advance(std::chrono::milliseconds duration);
    // Answers the oldest pending lookup and lets the model apply it.
    void answerOldest(const LookupReply& reply);
    // Types `text`, waits out the debounce and answers with `reply`.
    void search(const QString& text, const LookupReply& reply);

    ManualClock clock;
    FakeLookupService& lookups;
    FakePasteboard& pasteboard;
    LookupViewModel model;

private:
    LookupModelHarness(std::unique_ptr<FakeLookupService> lookupService,
                       std::unique_ptr<FakePasteboard> memoryPasteboard);
};

} // namespace vellumora::test
