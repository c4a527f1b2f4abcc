#pragma once

#include "base/tasks/Cancellation.h"

#include <coroutine>
#include <functional>

namespace vellumora {

class Task;
class TaskHandle;
TaskHandle startTask(const std::function<Task(CancellationToken)>& makeBody);

// The coroutine type of a cancellable task. A function returning `Task` is a task body; it does
// not run until `startTask` starts it. Task bodies take their arguments by value (a reference
// or a lambda capture would dangle once the body suspends), and reach objects that may go away
// while they are suspended through weak references such as QPointer.
//
// Build a lambda that a body passes to an awaited operation in a named local first, never in the
// co_await expression itself: g++ 12 destroys such a temporary lambda twice.
class Task {
public:
    struct promise_type {
        Task get_return_object() noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Task(Task&& other) noexcept;
    Task& operator=(Task&&) = delete;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

private:
    friend TaskHandle startTask(const std::function<Task(CancellationToken)>& makeBody);
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept
        : m_handle(handle)
    {
    }
    std::coroutine_handle<promise_type> m_handle;
};

// What the creator of a task keeps: cancellation, and identity.
class TaskHandle {
public:
    void cancel() const { m_token.cancel(); }
    [[nodiscard]] bool isCancelled() const noexcept { return m_token.isCancelled(); }
    [[nodiscard]] const CancellationToken& token() const noexcept { return m_token; }

    friend bool operator==(const TaskHandle& left, const TaskHandle& right)
    {
        return left.m_token == right.m_token;
    }

private:
    friend TaskHandle startTask(const std::function<Task(CancellationToken)>& makeBody);
    explicit TaskHandle(CancellationToken token)
        : m_token(std::move(token))
    {
    }
    CancellationToken m_token;
};

// Main thread only. Creates the task's cancellation token, builds the body with it and
// schedules the body's first step as a later main-thread unit of work; every later step also
// runs on the main thread.
TaskHandle startTask(const std::function<Task(CancellationToken)>& makeBody);

} // namespace vellumora
