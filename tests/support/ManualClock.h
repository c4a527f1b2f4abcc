#pragma once

#include "base/tasks/Sleep.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace vellumora::test {

// A sleeping operation whose time moves only when the test advances it. Sleeps end in the order
// of their end times; a cancelled sleep ends at once with `cancelled`, unless the clock is told
// to ignore cancellation, in which case it runs its full time like a careless scheduler would.
// Sleeps still pending when the clock goes away are dropped, which ends their tasks.
class ManualClock {
public:
    ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock();

    // Sleeps on this clock. The operation may outlive the clock; it then drops every sleep.
    [[nodiscard]] SleepOperation sleepOperation() const;

    // Moves time forward and ends every sleep that is due by then, earliest first. The tasks
    // resume when the event loop next runs.
    void advance(std::chrono::milliseconds duration);

    // Ends every pending sleep with a failure described by `failure`.
    void failPendingSleeps(const QString& failure);

    void setIgnoresCancellation(bool ignores);

    [[nodiscard]] std::chrono::milliseconds now() const;
    [[nodiscard]] std::size_t pendingSleepCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::test
