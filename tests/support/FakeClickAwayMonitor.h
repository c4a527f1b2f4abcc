#pragma once

#include "platform/desktop/ClickAwayMonitor.h"

#include <functional>
#include <memory>

namespace vellumora::test {

// A click-away monitor that reports clicks away when the test says so, and counts the watches
// it hands out.
class FakeClickAwayMonitor final : public ClickAwayMonitor {
public:
    struct State {
        int started = 0;
        int active = 0;
        int mostActive = 0;
        // Reports a click away to the watch in force; empty while none is.
        std::function<void()> report;
    };

    explicit FakeClickAwayMonitor(std::shared_ptr<State> state);

    [[nodiscard]] std::unique_ptr<Watch> watch(std::function<void()> onClickAway) override;

private:
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::test
