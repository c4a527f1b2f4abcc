/*
 * Keeps the handler of the latest watch and passes it the selections a test offers.
 */
#include "tests/support/FakeSelectionSource.h"

#include <utility>

namespace vellumora::test {

struct FakeSelectionSource::State {
    Handler onSelection;
    int watches = 0;
};

FakeSelectionSource::FakeSelectionSource()
    : m_state(std::make_shared<State>())
{
}

std::unique_ptr<SelectionSource::Watch> FakeSelectionSource::watch(Handler onSelection)
{
    m_state->onSelection = std::move(onSelection);
    const int number = ++m_state->watches;
    // The state is held weakly, so ending a watch after the source is gone does nothing.
    return std::make_unique<StoppingWatch>([weakState = std::weak_ptr(m_state), number] {
        const std::shared_ptr<State> state = weakState.lock();
        // Only the latest watch may clear the handler. If watch 2 has replaced watch 1, the count
        // is 2, so ending watch 1 leaves the handler of watch 2 in place.
        if (state && state->watches == number) {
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
