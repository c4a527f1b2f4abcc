#pragma once

#include "platform/desktop/SelectionSource.h"

#include <memory>

namespace vellumora::test {

// A selection that the test offers by hand, as a desktop would while it is watched.
class FakeSelectionSource final : public SelectionSource {
public:
    FakeSelectionSource();

    [[nodiscard]] std::unique_ptr<Watch> watch(Handler onSelection) override;

    // Hands `selection` to the watch that runs; nothing when none does.
    void offer(const SelectedText& selection);
    [[nodiscard]] bool isWatched() const;
    // How many watches have been started.
    [[nodiscard]] int watchCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::test
