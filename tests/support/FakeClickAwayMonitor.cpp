#include "tests/support/FakeClickAwayMonitor.h"

#include <algorithm>
#include <utility>

namespace vellumora::test {

namespace {

class FakeWatch final : public ClickAwayMonitor::Watch {
public:
    explicit FakeWatch(std::shared_ptr<FakeClickAwayMonitor::State> state)
        : m_state(std::move(state))
    {
    }
    FakeWatch(const FakeWatch&) = delete;
    FakeWatch& operator=(const FakeWatch&) = delete;
    ~FakeWatch() override
    {
        --m_state->active;
        m_state->report = nullptr;
    }

private:
    std::shared_ptr<FakeClickAwayMonitor::State> m_state;
};

} // namespace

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
    return std::make_unique<FakeWatch>(m_state);
}

} // namespace vellumora::test
