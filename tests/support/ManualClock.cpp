/*
 * Runs sleeps against a counter instead of real time. Each started sleep becomes an entry in a
 * state shared with the operation, and it ends through finish(), whether time is advanced, a token
 * is cancelled or the test fails it. Since finish() removes the entry first, a completion is
 * called at most once.
 */
#include "tests/support/ManualClock.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace vellumora::test {

struct ManualClock::State {
    struct PendingSleep {
        std::chrono::milliseconds end;
        std::function<void(SleepResult)> completion;
        CancellationRegistration registration;
    };

    std::chrono::milliseconds now{0};
    bool ignoresCancellation = false;
    std::uint64_t nextId = 1;
    // By id, so sleeps with the same end time end in the order they began.
    std::map<std::uint64_t, PendingSleep> pending;

    // Taken out of the map before completing: a completion may start new sleeps.
    void finish(std::uint64_t id, SleepResult result)
    {
        const auto found = pending.find(id);
        // An id that has already ended is gone from the map, so ending it again does nothing.
        if (found == pending.end()) {
            return;
        }
        auto completion = std::move(found->second.completion);
        pending.erase(found);
        completion(std::move(result));
    }
};

ManualClock::ManualClock()
    : m_state(std::make_shared<State>())
{
}

ManualClock::~ManualClock() = default;

SleepOperation ManualClock::sleepOperation() const
{
    return [weak = std::weak_ptr(m_state)](std::chrono::milliseconds duration,
                                           CancellationToken token,
                                           std::function<void(SleepResult)> completion) {
        const auto state = weak.lock();
        if (!state) {
            return;
        }
        const std::uint64_t id = state->nextId++;
        auto& sleep = state->pending[id];
        sleep.end = state->now + duration;
        sleep.completion = std::move(completion);
        sleep.registration = token.onCancel([weak, id] {
            const auto current = weak.lock();
            if (current && !current->ignoresCancellation) {
                current->finish(id, {SleepResult::Status::cancelled, {}});
            }
        });
    };
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    // Time jumps to the target before any completion runs, so a sleep begun by a completion counts
    // from there: after advance(100) from 0, a new 30 ms sleep ends at 130 and stays pending.
    m_state->now += duration;
    for (;;) {
        // Searched afresh on each round, because a completion may add or remove sleeps. Of equal
        // end times min_element picks the first, which is the lowest id.
        const auto due = std::min_element(
            m_state->pending.begin(), m_state->pending.end(),
            [](const auto& left, const auto& right) { return left.second.end < right.second.end; });
        if (due == m_state->pending.end() || due->second.end > m_state->now) {
            return;
        }
        m_state->finish(due->first, {SleepResult::Status::elapsed, {}});
    }
}

void ManualClock::failPendingSleeps(const QString& failure)
{
    // Also fails sleeps that a completion begins here, so it returns only once none is left.
    while (!m_state->pending.empty()) {
        m_state->finish(m_state->pending.begin()->first, {SleepResult::Status::failed, failure});
    }
}

void ManualClock::setIgnoresCancellation(bool ignores)
{
    m_state->ignoresCancellation = ignores;
}

std::chrono::milliseconds ManualClock::now() const
{
    return m_state->now;
}

std::size_t ManualClock::pendingSleepCount() const
{
    return m_state->pending.size();
}

} // namespace vellumora::test
