/*
 * Implements a cancellation flag that any thread may set, with callbacks that run on the main
 * thread. Token copies share one State, while registrations refer to it weakly and so do not keep
 * it alive. The flag is atomic; the callback map has no lock and relies on being touched from the
 * main thread alone.
 */
#include "base/tasks/Cancellation.h"

#include "base/tasks/MainThread.h"

#include <utility>

namespace vellumora {

struct CancellationToken::State {
    std::atomic<bool> cancelled = false;
    // Touched on the main thread only.
    std::map<std::uint64_t, std::function<void()>> callbacks;
    // Starts at 1, so the 0 of an empty or moved-from registration never names a callback.
    std::uint64_t nextId = 1;

    void runCallbacks()
    {
        // Taken out first: a callback may destroy registrations or register anew.
        auto pending = std::exchange(callbacks, {});
        // The map is ordered by id, so callbacks run in the order they were registered.
        for (auto& [id, callback] : pending) {
            callback();
        }
    }
};

CancellationToken::CancellationToken()
    : m_state(std::make_shared<State>())
{
}

bool CancellationToken::isCancelled() const noexcept
{
    return m_state->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::cancel() const
{
    // The exchange lets only the first caller through, so repeated or simultaneous cancels run the
    // callbacks once.
    if (m_state->cancelled.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    if (isOnMainThread()) {
        m_state->runCallbacks();
    } else {
        // The captured pointer keeps the state alive until the callbacks have run, even if every
        // token is gone by then.
        runOnMainThreadLater([state = m_state] { state->runCallbacks(); });
    }
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const
{
    if (isCancelled()) {
        runOnMainThreadLater(std::move(callback));
        return {};
    }
    // If another thread cancels after the check above, its run of the callbacks is queued for the
    // main thread, so it comes after this call and finds the new entry.
    const std::uint64_t id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return CancellationRegistration(m_state, id);
}

CancellationRegistration::CancellationRegistration(std::weak_ptr<CancellationToken::State> state,
                                                   std::uint64_t id)
    : m_state(std::move(state))
    , m_id(id)
{
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : m_state(std::exchange(other.m_state, {}))
    , m_id(std::exchange(other.m_id, 0))
{
}

CancellationRegistration&
CancellationRegistration::operator=(CancellationRegistration&& other) noexcept
{
    if (this != &other) {
        // Withdraws the callback held so far; overwriting the id first would leave it registered
        // with nothing to remove it.
        release();
        m_state = std::exchange(other.m_state, {});
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration()
{
    release();
}

void CancellationRegistration::release()
{
    // The state may be gone with its last token, and the id may have left the map when the
    // callbacks ran; erasing an absent id does nothing.
    if (const auto state = m_state.lock()) {
        state->callbacks.erase(m_id);
    }
    m_state.reset();
}

} // namespace vellumora
