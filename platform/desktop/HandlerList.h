#pragma once

#include "platform/desktop/HotKeyPlatform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vellumora {

// The handlers a hot-key platform reports to (presses, later outcomes), each installed until the
// registration that `add` returns goes; removing one after the list has gone does nothing.
template <typename Argument>
class HandlerList {
public:
    using Handler = std::function<void(const Argument&)>;

    [[nodiscard]] HotKeyPlatform::Registration add(Handler handler)
    {
        const std::uint64_t token = m_state->nextToken++;
        m_state->handlers.emplace(token, std::move(handler));
        return HotKeyPlatform::Registration([state = std::weak_ptr(m_state), token] {
            if (const std::shared_ptr<State> current = state.lock()) {
                current->handlers.erase(token);
            }
        });
    }

    // Calls each handler with `argument`, from a copy: a handler may add or remove handlers.
    void callEach(const Argument& argument) const
    {
        std::vector<Handler> receivers;
        receivers.reserve(m_state->handlers.size());
        for (const auto& [token, handler] : m_state->handlers) {
            receivers.push_back(handler);
        }
        for (const Handler& handler : receivers) {
            handler(argument);
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return m_state->handlers.size(); }

private:
    struct State {
        std::map<std::uint64_t, Handler> handlers;
        std::uint64_t nextToken = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vellumora
