#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace vellumora {

class CancellationRegistration;

// The cancellation flag of one task, shared by copies of the token. Cancelling only sets the
// flag; the task's own steps and the work it awaits on other threads read it and stop at
// points of their choosing. Once set, the flag stays set.
class CancellationToken {
public:
    CancellationToken();

    // Safe on any thread.
    [[nodiscard]] bool isCancelled() const noexcept;

    // Sets the flag. Safe on any thread; the registered callbacks run on the main thread, at
    // once when cancelled there, otherwise as a later main-thread unit of work.
    void cancel() const;

    // Main thread only. `callback` runs once when the token is cancelled, unless the returned
    // registration is destroyed first. On a token that is already cancelled it runs later on
    // the main thread, never inside this call.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& left, const CancellationToken& right)
    {
        return left.m_state == right.m_state;
    }

private:
    friend class CancellationRegistration;
    struct State;
    std::shared_ptr<State> m_state;
};

// Keeps a cancellation callback registered for as long as it lives.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<CancellationToken::State> state, std::uint64_t id);
    void release();

    std::weak_ptr<CancellationToken::State> m_state;
    std::uint64_t m_id = 0;
};

} // namespace vellumora
