/*
 * Resumes a coroutine at most once, or destroys it if it was never resumed.
 */
#include "base/tasks/Continuation.h"

#include <utility>

namespace vellumora {

Continuation::~Continuation()
{
    if (m_handle) {
        m_handle.destroy();
    }
}

void Continuation::resume()
{
    // Emptied before resuming, so that the destructor leaves a resumed coroutine's frame alone.
    if (const auto handle = std::exchange(m_handle, {})) {
        handle.resume();
    }
}

} // namespace vellumora
