#include "tests/support/FakeHotKeyPlatform.h"

#include <utility>
#include <vector>

namespace vellumora::test {

struct FakeHotKeyPlatform::State {
    std::map<std::uint64_t, PressHandler> handlers;
    std::map<std::uint64_t, HotKey> hotKeys;
    std::uint64_t nextToken = 0;
    Status refusalStatus = 0;
};

FakeHotKeyPlatform::FakeHotKeyPlatform()
    : m_state(std::make_shared<State>())
{
}

FakeHotKeyPlatform::~FakeHotKeyPlatform() = default;

HotKeyPlatform::Registration FakeHotKeyPlatform::installPressHandler(PressHandler handler)
{
    const std::uint64_t token = m_state->nextToken++;
    m_state->handlers.emplace(token, std::move(handler));
    return Registration([state = std::weak_ptr(m_state), token] {
        if (const std::shared_ptr<State> current = state.lock()) {
            current->handlers.erase(token);
        }
    });
}

HotKeyPlatform::RegisterResult
FakeHotKeyPlatform::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id)
{
    if (m_state->refusalStatus != 0) {
        return m_state->refusalStatus;
    }
    const std::uint64_t token = m_state->nextToken++;
    m_state->hotKeys.emplace(token, HotKey{keyCode, modifiers, id});
    return Registration([state = std::weak_ptr(m_state), token] {
        if (const std::shared_ptr<State> current = state.lock()) {
            current->hotKeys.erase(token);
        }
    });
}

QString FakeHotKeyPlatform::describeRefusal(Status status) const
{
    return QStringLiteral("was refused with status %1").arg(status);
}

void FakeHotKeyPlatform::setRefusalStatus(Status status) noexcept
{
    m_state->refusalStatus = status;
}

QList<FakeHotKeyPlatform::HotKey> FakeHotKeyPlatform::registeredHotKeys() const
{
    QList<HotKey> hotKeys;
    for (const auto& [token, hotKey] : m_state->hotKeys) {
        hotKeys.append(hotKey);
    }
    return hotKeys;
}

int FakeHotKeyPlatform::installedHandlerCount() const
{
    return static_cast<int>(m_state->handlers.size());
}

void FakeHotKeyPlatform::press(HotKeyID id) const
{
    std::vector<PressHandler> receivers;
    for (const auto& [token, handler] : m_state->handlers) {
        receivers.push_back(handler);
    }
    for (const PressHandler& handler : receivers) {
        handler(id);
    }
}

} // namespace vellumora::test
