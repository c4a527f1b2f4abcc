/*
 * Counts watches and keeps the latest handler in state shared with the test, which fires it.
 */
#include "tests/support/FakeClickAwayMonitor.h"

#include <algorithm>
#include <utility>

namespace vellumora::test {

FakeClickAwayMonitor::FakeClickAwayMonitor(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

std::unique_ptr<ClickAwayMonitor::Watch>
FakeClickAwayMonitor::watch(std::function<void()> onClickAway)
{
    ++m_state->started;
    ++m_state->active;
    m_state->mostActive = std::max(m_state->mostActive, m_state->active);
    m_state->report = std::move(onClickAway);
    // The closure holds its own share of the state, so a watch may outlive the monitor.
    return std::make_unique<StoppingWatch>([state = m_state] {
        --state->active;
        state->report = nullptr;
    });
}

} // namespace vellumora::test
