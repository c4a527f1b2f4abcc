/*
 * Makes a registration run its undo function at most once: a move hands that duty on and leaves
 * the source with nothing to undo.
 */
#include "platform/desktop/HotKeyPlatform.h"

#include <utility>

namespace vellumora {

HotKeyPlatform::Registration
HotKeyPlatform::installOutcomeChangeHandler(OutcomeChangeHandler /*handler*/)
{
    return Registration({});
}

HotKeyPlatform::Registration::Registration(std::function<void()> undo) noexcept
    : m_undo(std::move(undo))
{
}

HotKeyPlatform::Registration::Registration(Registration&& other) noexcept
    : m_undo(std::exchange(other.m_undo, {}))
{
}

HotKeyPlatform::Registration& HotKeyPlatform::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // Withdraws what this held first; overwriting it would leave that registered with nothing
        // to undo it.
        undo();
        m_undo = std::exchange(other.m_undo, {});
    }
    return *this;
}

HotKeyPlatform::Registration::~Registration()
{
    undo();
}

void HotKeyPlatform::Registration::undo() noexcept
{
    // Emptied before the call, so a nested undo finds nothing to run.
    if (const std::function<void()> pending = std::exchange(m_undo, {})) {
        pending();
    }
}

} // namespace vellumora
