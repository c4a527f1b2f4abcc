#pragma once

#include "base/tasks/CallbackAwaiter.h"
#include "base/tasks/Cancellation.h"

#include <QString>
#include <chrono>
#include <functional>

namespace vellumora {

struct SleepResult {
    enum class Status { elapsed, cancelled, failed };
    Status status = Status::elapsed;
    QString failure; // what went wrong, for `failed`

    [[nodiscard]] bool isCancelled() const noexcept { return status == Status::cancelled; }
};

// A way to sleep: wait `duration`, then call the completion once. When the token is cancelled
// before or during the wait, the completion is called at once with `cancelled`. Injected where
// code sleeps, so that tests drive time by hand.
using SleepOperation =
    std::function<void(std::chrono::milliseconds duration, CancellationToken token,
                       std::function<void(SleepResult)> completion)>;

// Main thread only. Sleeps on the monotonic clock with a precise timer.
void sleepOnMonotonicClock(std::chrono::milliseconds duration, CancellationToken token,
                           std::function<void(SleepResult)> completion);

// `co_await sleepFor(...)` in a task: suspends it and resumes it on the main thread.
inline CallbackAwaiter<SleepResult>
sleepFor(SleepOperation sleep, std::chrono::milliseconds duration, CancellationToken token)
{
    return CallbackAwaiter<SleepResult>(
        [sleep = std::move(sleep), duration, token = std::move(token)](auto completion) {
            sleep(duration, token, std::move(completion));
        });
}

} // namespace vellumora
