/*
 * Answers hot-key registrations from settings held in one shared state, and lets a test press keys
 * and change outcomes by hand. A registration becomes a request with its own token, which is
 * either answered at once or parked until the test asks for the answers. A granted request puts
 * its key into the map of registered keys; a refused one only calls its handler. Both maps are
 * keyed by the rising token, so walking them follows the order of registration, and the returned
 * registration withdraws by the same token.
 */
#include "tests/support/FakeHotKeyPlatform.h"

#include "platform/desktop/HandlerList.h"

#include <map>
#include <utility>

namespace vellumora::test {

struct FakeHotKeyPlatform::State {
    struct Request {
        HotKey hotKey;
        Status status = 0;
        QString trigger;
        OutcomeHandler onOutcome;
    };

    // The kind of error follows the flag as it stands when this runs, while the status of a
    // request was fixed when it was made. Status 5 gives the reason "was refused with status 5".
    [[nodiscard]] HotKeyError refusal(Status status) const
    {
        QString reason = QStringLiteral("was refused with status %1").arg(status);
        return refusesEveryCombination
                   ? HotKeyError::shortcutsUnavailable(status, std::move(reason))
                   : HotKeyError::registrationFailed(status, std::move(reason));
    }

    // Binds or refuses the request `token`, and tells its handler.
    void answer(std::uint64_t token, Request request)
    {
        if (request.status == 0) {
            // Recorded before the handler runs, so a handler that lists the registered keys
            // already finds this one.
            hotKeys.emplace(token, request.hotKey);
            request.onOutcome(Bound{request.trigger});
        } else {
            request.onOutcome(refusal(request.status));
        }
    }

    HandlerList<Press> handlers;
    HandlerList<Outcome> outcomeChangeHandlers;
    std::map<std::uint64_t, HotKey> hotKeys;
    std::map<std::uint64_t, Request> pending;
    QList<HotKey> requested;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Status> refusalsByCombination;
    std::uint64_t nextToken = 0;
    Status refusalStatus = 0;
    bool answersLater = false;
    bool refusesEveryCombination = false;
    QString trigger;
};

FakeHotKeyPlatform::FakeHotKeyPlatform()
    : m_state(std::make_shared<State>())
{
}

FakeHotKeyPlatform::~FakeHotKeyPlatform() = default;

HotKeyPlatform::Registration FakeHotKeyPlatform::installPressHandler(PressHandler handler)
{
    return m_state->handlers.add(std::move(handler));
}

HotKeyPlatform::Registration
FakeHotKeyPlatform::installOutcomeChangeHandler(OutcomeChangeHandler handler)
{
    return m_state->outcomeChangeHandlers.add(std::move(handler));
}

HotKeyPlatform::Registration FakeHotKeyPlatform::registerHotKey(std::uint32_t keyCode,
                                                                std::uint32_t modifiers,
                                                                HotKeyID id,
                                                                OutcomeHandler onOutcome)
{
    const std::uint64_t token = m_state->nextToken++;
    // A status set for this exact key and modifiers wins over the general one, even when it is 0:
    // with a general status of 7 and 0 for this pair, the request is granted.
    const auto refusal = m_state->refusalsByCombination.find({keyCode, modifiers});
    const Status status =
        refusal == m_state->refusalsByCombination.end() ? m_state->refusalStatus : refusal->second;
    // Status and trigger are copied into the request, so setting others later does not change
    // those of a parked request.
    State::Request request{HotKey{keyCode, modifiers, id}, status, m_state->trigger,
                           std::move(onOutcome)};
    m_state->requested.append(request.hotKey);
    if (m_state->answersLater) {
        m_state->pending.emplace(token, std::move(request));
    } else {
        // The handler runs here, before the caller has the registration in hand.
        m_state->answer(token, std::move(request));
    }
    // The weak pointer lets a registration outlive the platform; withdrawing then does nothing.
    // Otherwise the token is in one of the two maps, or in neither after a refusal, and erasing an
    // absent key has no effect.
    return Registration([state = std::weak_ptr(m_state), token] {
        if (const std::shared_ptr<State> current = state.lock()) {
            current->pending.erase(token);
            current->hotKeys.erase(token);
        }
    });
}

HotKeyError FakeHotKeyPlatform::refusal(Status status) const
{
    return m_state->refusal(status);
}

void FakeHotKeyPlatform::setRefusesEveryCombination(bool every) noexcept
{
    m_state->refusesEveryCombination = every;
}

void FakeHotKeyPlatform::setTrigger(const QString& trigger)
{
    m_state->trigger = trigger;
}

void FakeHotKeyPlatform::setRefusalStatus(Status status) noexcept
{
    m_state->refusalStatus = status;
}

void FakeHotKeyPlatform::setRefusalStatusFor(std::uint32_t keyCode, std::uint32_t modifiers,
                                             Status status)
{
    m_state->refusalsByCombination[{keyCode, modifiers}] = status;
}

void FakeHotKeyPlatform::setAnswersLater(bool later) noexcept
{
    m_state->answersLater = later;
}

void FakeHotKeyPlatform::answerPendingRequests()
{
    // One at a time: an answer's handler may withdraw or add requests.
    while (!m_state->pending.empty()) {
        auto next = m_state->pending.begin();
        const std::uint64_t token = next->first;
        State::Request request = std::move(next->second);
        // Removed before answering, since the handler may erase or add entries in this map. A
        // request that a handler parks meanwhile is answered by this same loop.
        m_state->pending.erase(next);
        m_state->answer(token, std::move(request));
    }
}

int FakeHotKeyPlatform::pendingRequestCount() const
{
    return static_cast<int>(m_state->pending.size());
}

QList<FakeHotKeyPlatform::HotKey> FakeHotKeyPlatform::registeredHotKeys() const
{
    QList<HotKey> hotKeys;
    for (const auto& [token, hotKey] : m_state->hotKeys) {
        hotKeys.append(hotKey);
    }
    return hotKeys;
}

QList<FakeHotKeyPlatform::HotKey> FakeHotKeyPlatform::requestedHotKeys() const
{
    return m_state->requested;
}

int FakeHotKeyPlatform::installedHandlerCount() const
{
    return static_cast<int>(m_state->handlers.size());
}

void FakeHotKeyPlatform::press(HotKeyID id, const ActivationContext& activation) const
{
    m_state->handlers.callEach(Press{id, activation});
}

void FakeHotKeyPlatform::changeOutcome(const Outcome& outcome) const
{
    m_state->outcomeChangeHandlers.callEach(outcome);
}

} // namespace vellumora::test
