#pragma once

// Before <coroutine>: Qt's moc fails to parse <coroutine> as the first standard header it meets,
// and this header reaches every QObject header that uses tasks.
#include <QtGlobal>
#include <coroutine>

namespace vellumora {

// Owns a suspended coroutine until it is resumed. If it is destroyed without having resumed it
// (the work that would have resumed it was dropped), it destroys the coroutine's frame, so a
// task whose reply never comes is cleaned up instead of leaked.
class Continuation {
public:
    explicit Continuation(std::coroutine_handle<> handle) noexcept
        : m_handle(handle)
    {
    }
    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;
    ~Continuation();

    // Resumes the coroutine; does nothing on a second call.
    void resume();

private:
    std::coroutine_handle<> m_handle;
};

} // namespace vellumora
