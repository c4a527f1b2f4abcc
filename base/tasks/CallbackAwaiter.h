#pragma once

#include "base/tasks/Continuation.h"
#include "base/tasks/MainThread.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellumora {

// Turns an operation that reports through a completion callback into something a task can
// co_await. `start` is called when the task suspends; it must call the completion at most once,
// from any thread, and not from inside `start`. The task resumes on the main thread with the
// value. If the completion is dropped uncalled, the suspended task is destroyed.
template <typename T>
class CallbackAwaiter {
public:
    using Completion = std::function<void(T)>;
    using Start = std::function<void(Completion)>;

    explicit CallbackAwaiter(Start start)
        : m_start(std::move(start))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        auto continuation = std::make_shared<Continuation>(handle);
        std::optional<T>* const value = &m_value;
        m_start([value, continuation](T result) {
            runOnMainThreadLater([value, continuation, result = std::move(result)]() mutable {
                value->emplace(std::move(result));
                continuation->resume();
            });
        });
        // Nothing of the awaiter may be touched from here on: the task may already have been
        // resumed or destroyed.
    }

    T await_resume() { return std::move(*m_value); }

private:
    Start m_start;
    std::optional<T> m_value;
};

} // namespace vellumora
