/*
 * Drives a lookup model step by step: each method changes an input and runs the posted work, so
 * the effects are visible on return.
 */
#include "tests/support/LookupModelHarness.h"

#include "tests/support/PostedWork.h"

namespace vellumora::test {

LookupModelHarness::LookupModelHarness()
    : LookupModelHarness(std::make_unique<FakeLookupService>(), std::make_unique<FakePasteboard>())
{
}

// The references are bound before the pointers move into the model. Moving a pointer leaves its
// object where it is, so they stay valid while the model keeps the objects.
LookupModelHarness::LookupModelHarness(std::unique_ptr<FakeLookupService> lookupService,
                                       std::unique_ptr<FakePasteboard> memoryPasteboard)
    : lookups(*lookupService)
    , pasteboard(*memoryPasteboard)
    , model(std::move(lookupService), std::move(memoryPasteboard), debounceInterval,
            clock.sleepOperation())
{
}

void LookupModelHarness::type(const QString& text)
{
    model.setQuery(text);
    runPostedWork();
}

void LookupModelHarness::advance(std::chrono::milliseconds duration)
{
    // Tasks started just before begin their waits at the current time.
    runPostedWork();
    clock.advance(duration);
    runPostedWork();
}

void LookupModelHarness::answerOldest(const LookupReply& reply)
{
    lookups.answer(0, reply);
    runPostedWork();
}

void LookupModelHarness::search(const QString& text, const LookupReply& reply)
{
    type(text);
    advance(debounceInterval);
    // The reply goes to index 0, so no older lookup may be pending when this is called.
    answerOldest(reply);
}

} // namespace vellumora::test
