/*
 * Starts coroutine bodies, which stay suspended from their creation on. startTask builds a body
 * with a new token, moves its frame from the Task into a Continuation and queues the first resume
 * on the main thread. Once resumed, the frame is no longer owned by either object and is freed
 * when the body ends.
 */
#include "base/tasks/Task.h"

#include "base/log/Log.h"
#include "base/tasks/Continuation.h"
#include "base/tasks/MainThread.h"

#include <exception>
#include <memory>
#include <utility>

namespace vellumora {

namespace {
const log::Logger logger("Tasks");
}

Task Task::promise_type::get_return_object() noexcept
{
    return Task(std::coroutine_handle<promise_type>::from_promise(*this));
}

void Task::promise_type::unhandled_exception() noexcept
{
    // A task has no one to rethrow to; losing the step is better than ending the process.
    try {
        // Rethrown only to tell by its type whether it carries a message; both handlers keep it
        // inside this noexcept function.
        throw;
    } catch (const std::exception& error) {
        logger.error("Task ended by an exception: %s", error.what());
    } catch (...) {
        logger.error("Task ended by an unknown exception.");
    }
}

Task::Task(Task&& other) noexcept
    : m_handle(std::exchange(other.m_handle, {}))
{
}

Task::~Task()
{
    // Set only if the body was never handed on: a move and startTask both empty the handle.
    if (m_handle) {
        m_handle.destroy();
    }
}

TaskHandle startTask(const std::function<Task(CancellationToken)>& makeBody)
{
    CancellationToken token;
    Task body = makeBody(token);
    // Emptying the body's handle keeps ~Task from destroying the frame the continuation now owns.
    // The continuation is shared because std::function needs a copyable callable and a
    // Continuation cannot be copied.
    auto continuation = std::make_shared<Continuation>(std::exchange(body.m_handle, {}));
    runOnMainThreadLater([continuation] { continuation->resume(); });
    return TaskHandle(std::move(token));
}

} // namespace vellumora
