#include "tests/support/FakeSelectionSource.h"

#include <utility>

namespace vellumora::test {

struct FakeSelectionSource::State {
    Handler onSelection;
    int watches = 0;
};

namespace {

class FakeWatch final : public SelectionSource::Watch {
public:
    explicit FakeWatch(std::weak_ptr<void> state, std::function<void()> stop)
        : m_state(std::move(state))
        , m_stop(std::move(stop))
    {
    }
    ~FakeWatch() override
    {
        if (!m_state.expired()) {
            m_stop();
        }
    }
    FakeWatch(const FakeWatch&) = delete;
    FakeWatch& operator=(const FakeWatch&) = delete;

private:
    std::weak_ptr<void> m_state;
    std::function<void()> m_stop;
};

} // namespace

FakeSelectionSource::FakeSelectionSource()
    : m_state(std::make_shared<State>())
{
}

std::unique_ptr<SelectionSource::Watch> FakeSelectionSource::watch(Handler onSelection)
{
    m_state->onSelection = std::move(onSelection);
    const int number = ++m_state->watches;
    State* const state = m_state.get();
    return std::make_unique<FakeWatch>(m_state, [state, number] {
        if (state->watches == number) {
            state->onSelection = nullptr;
        }
    });
}

void FakeSelectionSource::offer(const SelectedText& selection)
{
    if (m_state->onSelection) {
        // A copy: the handler may end the watch that holds it.
        const Handler handler = m_state->onSelection;
        handler(selection);
    }
}

bool FakeSelectionSource::isWatched() const
{
    return static_cast<bool>(m_state->onSelection);
}

int FakeSelectionSource::watchCount() const
{
    return m_state->watches;
}

} // namespace vellumora::test
